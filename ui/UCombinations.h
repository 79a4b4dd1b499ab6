#pragma once

#include "combinations/CombinationTable.h"
#include "elastic/ElasticSolver.h"
#include "widgets/ModalDialog.h"

#include <QScopedPointer>
#include <optional>
#include <string>
#include <vector>

namespace kestrum {

namespace Ui {
class TfrmCombinations;
}
class CombinationItemModel;
class FrameDocument;
class SaveFileDialog;

// The load combinations' results: for one combination or the envelope of all, every member's
// approximate value beside the elastic pattern envelope, the ratio and the governing combination,
// the worst ratio of each kind; saves as CSV. It recomputes when told the document changed, so
// that it can stay open beside the editors; a frame the analyses refuse shows why.
class TfrmCombinations : public ModalDialog {
    Q_OBJECT
public:
    explicit TfrmCombinations(const FrameDocument& document, QWidget* parent = nullptr);
    ~TfrmCombinations() override;

    // Analyses the document's frame again and shows the combination chosen, kept by its place in
    // the list where it is still there.
    void DocumentChanged();

    const CombinationAnalysis& Analysis() const { return analysis_; }
    // The rows the table shows; none while the frame is refused.
    const std::vector<CombinationRow>& Rows() const { return rows_; }

private:
    void cbCombinationChange();
    void btnSaveClick();

    int chosen() const; // AllCombinations or an index in the list
    void fillChoices();
    void showChosen();
    void showProblem(const std::string& message);

    QScopedPointer<Ui::TfrmCombinations> ui;
    const FrameDocument& document_;
    CombinationItemModel* table_;
    SaveFileDialog* SaveDialog1 = nullptr; // made on the first save
    ElasticSolver solver_;                 // keeps the frame's factorisation between updates
    CombinationAnalysis analysis_;
    std::vector<CombinationRow> rows_;
    std::optional<std::string> problem_;            // why the frame is refused
    QString fileName_ = "Kestrum-Combinations.csv"; // the last confirmed save, full path
};

} // namespace kestrum
