#pragma once

#include "elastic/ComparisonTable.h"
#include "elastic/ElasticSolver.h"
#include "lateral/LateralComparison.h"
#include "lateral/LateralMethods.h"
#include "model/ElasticSections.h"
#include "model/FrameModel.h"
#include "widgets/ModalDialog.h"

#include <QScopedPointer>
#include <optional>
#include <string>
#include <vector>

namespace kestrum {

namespace Ui {
class TfrmLateral;
}
class ComparisonItemModel;
class SaveFileDialog;

// The lateral analysis window: the frame under its lateral loads by the method chosen in the
// window (portal or cantilever), beside the elastic frame under the same loads with the given
// sections, with their ratios and the worst of each kind; saves as CSV. A frame the analyses
// refuse shows why in place of the results.
class TfrmLateral : public ModalDialog {
    Q_OBJECT
public:
    explicit TfrmLateral(QWidget* parent = nullptr);
    ~TfrmLateral() override;

    // Takes the frame and the sections and shows the results of the method chosen.
    void SetFrame(const FrameModel& frame, const ElasticSections& sections);

    // The rows the table shows; none while the frame is refused.
    const std::vector<ComparisonRow>& Rows() const { return rows_; }

private:
    void cbMethodChange();
    void btnSaveClick();

    LateralMethod method() const;
    void solveAndShow();
    void showProblem(const std::string& message);

    QScopedPointer<Ui::TfrmLateral> ui;
    ComparisonItemModel* table_;
    SaveFileDialog* SaveDialog1 = nullptr; // made on the first save
    FrameModel frame_;
    ElasticSections sections_;
    ElasticSolver solver_; // keeps the frame's factorisation from method to method
    LateralResults quick_;
    ElasticResults elastic_; // the frame's lateral load case
    LateralComparison comparison_;
    std::vector<ComparisonRow> rows_;
    std::optional<std::string> problem_;       // why the frame is refused
    QString fileName_ = "Kestrum-Lateral.csv"; // the last confirmed save, full path
};

} // namespace kestrum
