/*
 * Shows the results of a frame's load combinations in a table with a summary, and saves them as
 * CSV. DocumentChanged refills the choice box and analyses the frame; success leads to showChosen,
 * a KestrumError to showProblem. Choosing another entry only picks different rows from the stored
 * analysis. The problem text doubles as the state flag: while it is set, a new choice shows
 * nothing and saving throws it.
 */
#include "ui/UCombinations.h"

#include "framefile/FrameDocument.h"
#include "numeric/Errors.h"
#include "numeric/NumberText.h"
#include "ui/CombinationItemModel.h"
#include "ui/ComparisonView.h"
#include "ui/ResultsView.h"
#include "ui_UCombinations.h"
#include "widgets/HandlerGuard.h"

#include <QSignalBlocker>
#include <QStringList>

namespace kestrum {

namespace {

QStringList namesOf(const std::vector<LoadCombination>& combinations) {
    QStringList names;
    for (const LoadCombination& c : combinations)
        names << QString::fromStdString(c.Name);
    return names;
}

} // namespace

TfrmCombinations::TfrmCombinations(const FrameDocument& document, QWidget* parent)
    : ModalDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      ui(new Ui::TfrmCombinations), document_(document), table_(new CombinationItemModel(this)) {
    ui->setupUi(this);
    ShowResultsIn(ui->sgCombinations, table_);
    ui->sgCombinations->setToolTip(ui->lblSigns->text());
    // Room for the summary's lines, so that the window keeps its layout while a frame is refused.
    ui->lblSummary->setMinimumHeight(fontMetrics().lineSpacing() * CombinedKindCount + 4);

    connect(ui->cbCombination, &QComboBox::currentIndexChanged, this,
            Guarded(this, &TfrmCombinations::cbCombinationChange));
    connect(ui->btnSave, &QPushButton::clicked, this,
            Guarded(this, &TfrmCombinations::btnSaveClick));
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmCombinations::~TfrmCombinations() = default;

// Entry 0 of the box is the envelope and gives -1; entry 3 gives 2, the third combination in the
// document's list.
int TfrmCombinations::chosen() const {
    return ui->cbCombination->currentIndex() - 1;
}

void TfrmCombinations::DocumentChanged() {
    fillChoices();
    try {
        // When this throws, analysis_ keeps its earlier value, which no longer matches the
        // document. The problem set by showProblem keeps cbCombinationChange from showing it.
        analysis_ = AnalyseCombinations(solver_, document_.Model(), document_.Sections(),
                                        document_.Combinations(), document_.ChosenLateralMethod());
    } catch (const KestrumError& error) {
        showProblem(error.what());
        return;
    }
    problem_.reset();
    showChosen();
}

// The first choice is the envelope, then the combinations in the list's order.
void TfrmCombinations::fillChoices() {
    // Clearing and refilling the box would otherwise signal index changes, and showChosen would
    // run on the old analysis against the new list.
    const QSignalBlocker block(ui->cbCombination);
    // An empty box has index -1, which counts here as the envelope.
    const int before = std::max(0, ui->cbCombination->currentIndex());
    ui->cbCombination->clear();
    ui->cbCombination->addItem("Envelope of all combinations");
    ui->cbCombination->addItems(namesOf(document_.Combinations()));
    // The place is kept, not the name. With the fourth entry chosen, before is 3; if only three
    // entries remain, the choice falls back to the envelope.
    ui->cbCombination->setCurrentIndex(before < ui->cbCombination->count() ? before : 0);
}

void TfrmCombinations::cbCombinationChange() {
    if (!problem_)
        showChosen();
}

void TfrmCombinations::showChosen() {
    // The model is given the address of rows_, so it lets go of the rows before they are replaced
    // and gets them back once they are complete.
    table_->SetRows(nullptr, {});
    rows_ = CombinationRows(analysis_, chosen());
    table_->SetRows(&rows_, namesOf(document_.Combinations()));
    QStringList lines;
    for (const auto& [text, unsafe] :
         CombinationWorstRatios(analysis_, document_.Combinations(), chosen(), DecimalMark)) {
        // The label receives HTML for the colour and the line breaks, so characters such as "<" in
        // a combination's name must be escaped before the tags are added.
        const QString line = QString::fromStdString(text).toHtmlEscaped();
        lines << (unsafe ? "<span style=\"color:#b00000\">" + line + "</span>" : line);
    }
    ui->lblSummary->setText(lines.join("<br>"));
    ui->lblStatus->setText(document_.Combinations().empty()
                               ? "The frame has no combinations. Add them in Loads > Load cases..."
                               : QString());
}

void TfrmCombinations::showProblem(const std::string& message) {
    problem_ = message;
    // The model drops its pointer before the rows are cleared, in the same order as in showChosen.
    table_->SetRows(nullptr, {});
    rows_.clear();
    ui->lblSummary->clear();
    ui->lblStatus->setText(ProblemText(message));
}

void TfrmCombinations::btnSaveClick() {
    if (problem_)
        throw KestrumError(*problem_); // nothing to save: say why
    SaveCsvText(this, SaveDialog1, "Save Combinations", fileName_,
                CombinationCsv(rows_, document_.Combinations()));
}

} // namespace kestrum
