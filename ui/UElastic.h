#pragma once

#include "elastic/ComparisonTable.h"
#include "elastic/ElasticSolver.h"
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
// The sections belong to the caller: it gives them with the frame and stores those the user
// edits, as sectionsEdited reports them.
class TfrmElastic : public ModalDialog {
    Q_OBJECT
public:
    explicit TfrmElastic(QWidget* parent = nullptr);
    ~TfrmElastic() override;

    // Takes the frame with its approximate results, shows the sections and solves. Throws
    // ElasticDomainError for a frame outside the elastic check's domain, keeping the frame and
    // the sections shown before.
    void SetFrame(const FrameModel& analysed, const ElasticSections& sections);

    // The rows the table shows; none while the sections hold a bad value.
    const std::vector<ComparisonRow>& Rows() const { return rows_; }

signals:
    // The user changed the sections to a valid set (each value a number above zero); sent after
    // the solve, whether or not it succeeded.
    void sectionsEdited(const kestrum::ElasticSections& sections);

private:
    void SectionsChange();
    void SectionReturn();
    void btnBeamRectClick();
    void btnColumnRectClick();
    void btnSaveClick();

    // The sections as typed; throws the conversion error or ElasticDomainError for a bad value.
    ElasticSections readSections() const;
    void showSections(const ElasticSections& sections);
    void fillRectangle(const char* member, QLineEdit* width, QLineEdit* depth, QLineEdit* area,
                       QLineEdit* inertia);
    void showResults(const ElasticSections& sections);
    void showProblem(const std::string& message);

    QScopedPointer<Ui::TfrmElastic> ui;
    ComparisonItemModel* table_;
    SaveFileDialog* SaveDialog1 = nullptr; // made on the first save
    FrameModel frame_;
    ElasticSolver solver_; // keeps the frame's factorisation from keystroke to keystroke
    bool filling_ = false; // the fields are being set together: no solve for each
    std::vector<ComparisonRow> rows_;
    QString fileName_ = "Kestrum-Elastic.csv"; // the last confirmed save, full path
};

} // namespace kestrum
