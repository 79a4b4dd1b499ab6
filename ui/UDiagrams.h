#pragma once

#include "diagrams/DiagramCurves.h"
#include "model/FrameModel.h"

#include <QDialog>
#include <QScopedPointer>
#include <QString>
#include <vector>

namespace kestrum {

namespace Ui {
class TfrmDiagrams;
}
class SaveFileDialog;

// The diagrams window: the frame of the last analysis with the diagram of the quantity and
// analysis chosen, fitted to the window and redrawn as it is resized, zoomable, and exported as
// PNG or SVG. It only reads the model, whose results stay fixed while the results window that
// opens it is shown, and closes with that window.
class TfrmDiagrams : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDiagrams(const kestrum::FrameModel& model, QWidget* parent = nullptr);
    ~TfrmDiagrams() override;

    // Shows the window fitted to its size, or throws as CheckDiagramFrame without showing it.
    void Open();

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
    std::vector<MemberDiagram> diagrams() const;
    void sizeBox();
    // The file name the user confirms, or an empty one.
    QString askFileName(const QString& title, const QString& filter, const QString& suffix);

    QScopedPointer<Ui::TfrmDiagrams> ui;
    const kestrum::FrameModel& model_;
    SaveFileDialog* saveDialog_ = nullptr;
    QString fileName_ = "Kestrum-Diagram";
    double zoom_ = 1;
};

} // namespace kestrum
