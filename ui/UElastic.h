#pragma once

#include "elastic/ComparisonTable.h"
#include "model/ElasticSections.h"
#include "model/FrameModel.h"
#include "widgets/ModalDialog.h"

#include <QScopedPointer>
#include <vector>

class QLineEdit;

namespace kestrum {

namespace Ui {
class TfrmElastic;
}
class ComparisonItemModel;
class SaveFileDialog;

// The elastic check window: the sections and the axial-deformation switch, re-solved as they
// change, and the approximate results beside the elastic ones with their ratios; saves as CSV.
class TfrmElastic : public ModalDialog {
    Q_OBJECT
public:
    explicit TfrmElastic(QWidget* parent = nullptr);
    ~TfrmElastic() override;

    // Takes the frame with its approximate results and solves it with the sections shown.
    // Throws ElasticDomainError for a frame outside the elastic check's domain, keeping the frame
    // shown before.
    void SetFrame(const FrameModel& analysed);

    // The rows the table shows; none while the sections hold a bad value.
    const std::vector<ComparisonRow>& Rows() const { return rows_; }

private:
    void SectionsChange();
    void SectionReturn();
    void btnBeamRectClick();
    void btnColumnRectClick();
    void btnSaveClick();

    // The sections as typed; throws the conversion error or ElasticDomainError for a bad value.
    ElasticSections readSections() const;
    void fillRectangle(QLineEdit* width, QLineEdit* depth, QLineEdit* area, QLineEdit* inertia);
    void showResults(const ElasticSections& sections);
    void showProblem(const std::string& message);

    QScopedPointer<Ui::TfrmElastic> ui;
    ComparisonItemModel* table_;
    SaveFileDialog* SaveDialog1 = nullptr; // made on the first save
    FrameModel frame_;
    std::vector<ComparisonRow> rows_;
    QString fileName_ = "Kestrum-Elastic.csv"; // the last confirmed save, full path
};

} // namespace kestrum
