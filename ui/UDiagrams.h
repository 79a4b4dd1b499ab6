#pragma once

#include "diagrams/DiagramCurves.h"
#include "diagrams/DrawDiagram.h"
#include "model/ElasticSections.h"
#include "model/FrameModel.h"
#include "model/LoadCases.h"

#include <QDialog>
#include <QScopedPointer>
#include <QString>
#include <string>
#include <vector>

namespace kestrum {

namespace Ui {
class TfrmDiagrams;
}
class SaveFileDialog;

// The diagrams window: the frame of the last analysis with the diagram of the load case (the
// beam loads, the lateral loads with the method chosen in the approximate role, one of the
// frame's combinations or the envelope of all of them), quantity and analysis chosen, fitted to the
// window and redrawn as it is resized, zoomable about the point in view, and exported as PNG (at
// the screen's resolution, twice it, or 300 dpi) or SVG. It only reads the model, the sections and
// the combinations, which outlive it and stay fixed while the results window that opens it is
// shown, and closes with that window.
class TfrmDiagrams : public QDialog {
    Q_OBJECT
public:
    TfrmDiagrams(const kestrum::FrameModel& model, const kestrum::ElasticSections& sections,
                 const std::vector<LoadCombination>& combinations, QWidget* parent = nullptr);
    // A frame without combinations.
    TfrmDiagrams(const kestrum::FrameModel& model, const kestrum::ElasticSections& sections,
                 QWidget* parent = nullptr);
    ~TfrmDiagrams() override;

    // Computes the diagrams and shows the window fitted to its size, or throws as
    // CheckDiagramFrame without showing it.
    void Open();
    // Computes the diagrams again from the frame and the sections, after either changed.
    void Recompute();

    // 1 fits the drawing to the window; each zoom step in or out multiplies or divides by 1.25.
    double Zoom() const { return zoom_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pbDiagramPaint();
    void btnZoomInClick();
    void btnZoomOutClick();
    void btnFitClick();
    void btnPngClick();
    void btnSvgClick();

    DiagramQuantity quantity() const;
    // The load case list: the beam loads, the lateral loads, each combination by name and, with
    // any, their envelope; kept in step with the combinations.
    void listCases();
    DiagramScale layout(QSize size) const;
    void sizeBox();
    // Changes the zoom, keeping the drawing's point at anchor (in the visible area) in place.
    void zoomAbout(double zoom, QPoint anchor);
    QPoint centreOfView() const;
    // The file name the user confirms, or an empty one.
    QString askFileName(const QString& title, const QStringList& filters, const QString& suffix);

    QScopedPointer<Ui::TfrmDiagrams> ui;
    const kestrum::FrameModel& model_;
    const kestrum::ElasticSections& sections_;
    const std::vector<LoadCombination>& combinations_;
    std::vector<MemberDiagram> diagrams_; // computed for shownQuantity_
    std::vector<std::string> caseLines_;  // the legend's naming of a combination
    DiagramQuantity shownQuantity_ = DiagramQuantity::Moment;
    SaveFileDialog* saveDialog_ = nullptr;
    QString fileName_ = "Kestrum-Diagram";
    bool placed_ = false; // fitted to the screen on its first showing
    double zoom_ = 1;
};

} // namespace kestrum
