/*
 * Feeds one frame to two solvers, the approximate method picked in the combo box and the elastic
 * solver, and sets their results side by side. SetFrame and a change of method both end in
 * solveAndShow, which either stores a matching set of results, rows and summary or hands the
 * message to showProblem. The problem_ kept there is what btnSaveClick looks at first, so the
 * results of a failed solve are not saved.
 */
#include "ui/ULateral.h"

#include "lateral/LateralCsv.h"
#include "lateral/LateralTable.h"
#include "numeric/Errors.h"
#include "ui/ComparisonView.h"
#include "ui/ResultsView.h"
#include "ui_ULateral.h"
#include "widgets/HandlerGuard.h"

#include <algorithm>

namespace kestrum {

namespace {

bool hasLateralLoads(const FrameModel& frame) {
    // Levels count from 1, so with a StoreyCount of 3 this looks at entries 1 to 3 and passes over
    // entry 0 and whatever lies past the top. Forces that cancel out still count as loads.
    return std::any_of(frame.LateralLoad.begin() + 1,
                       frame.LateralLoad.begin() + 1 + frame.StoreyCount,
                       [](double f) { return f != 0; });
}

} // namespace

TfrmLateral::TfrmLateral(QWidget* parent)
    : ModalDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      ui(new Ui::TfrmLateral), table_(new ComparisonItemModel(this)) {
    ui->setupUi(this);
    ShowResultsIn(ui->sgLateral, table_);
    ui->sgLateral->setToolTip(ui->lblSigns->text());
    // Room for the summary's lines, so that the window keeps its layout while a frame is refused.
    ui->lblSummary->setMinimumHeight(fontMetrics().lineSpacing() * LateralKindCount + 4);

    connect(ui->cbMethod, &QComboBox::currentIndexChanged, this,
            Guarded(this, &TfrmLateral::cbMethodChange));
    connect(ui->btnSave, &QPushButton::clicked, this, Guarded(this, &TfrmLateral::btnSaveClick));
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmLateral::~TfrmLateral() = default;

void TfrmLateral::SetFrame(const FrameModel& frame, const ElasticSections& sections) {
    frame_ = frame;
    sections_ = sections;
    solveAndShow();
}

LateralMethod TfrmLateral::method() const {
    // Index 1 is the cantilever method; every other index, including the -1 of an empty choice,
    // gives portal.
    return ui->cbMethod->currentIndex() == 1 ? LateralMethod::Cantilever : LateralMethod::Portal;
}

void TfrmLateral::cbMethodChange() {
    if (frame_.AxisCount != 0)
        solveAndShow();
}

// The elastic case is solved again with the method: the solver keeps the factorisation, and the
// window then never shows one frame's method beside another's elastic results.
void TfrmLateral::solveAndShow() {
    try {
        CheckLateralDomain(frame_);
        // quick_ is already replaced if the elastic solve then throws, so the stored results may
        // not belong together until a later solve succeeds; problem_ marks that state.
        quick_ = SolveLateral(frame_, method());
        const ElasticLoads loads[] = {LateralLoadsOf(frame_)};
        elastic_ = solver_.SolveCases(frame_, sections_, loads).front();
    } catch (const KestrumError& error) {
        showProblem(error.what());
        return;
    }
    problem_.reset();
    comparison_ = CompareLateral(quick_, elastic_);
    // The table is given a pointer to rows_, so it lets go before the vector is replaced and takes
    // it back once the new rows are in place.
    table_->SetRows(nullptr);
    rows_ = LateralRows(quick_, elastic_, comparison_);
    table_->SetRows(&rows_);
    table_->SetApproximateTitle(ui->cbMethod->currentText());
    ui->lblSummary->setText(WorstRatioSummary<LateralKind>(comparison_, LateralKindCount));
    ui->lblStatus->setText(hasLateralLoads(frame_)
                               ? QString()
                               : "The frame has no lateral loads: every result is 0 and there "
                                 "is no ratio. Set them with Lateral > Lateral loads...");
}

void TfrmLateral::showProblem(const std::string& message) {
    problem_ = message;
    table_->SetRows(nullptr);
    rows_.clear();
    ui->lblSummary->clear();
    ui->lblStatus->setText(ProblemText(message));
}

void TfrmLateral::btnSaveClick() {
    if (problem_)
        throw KestrumError(*problem_); // nothing to save: say why
    const std::string text = LateralCsv(method(), quick_, elastic_, comparison_);
    SaveCsvText(this, SaveDialog1, "Save Lateral Analysis", fileName_, text);
}

} // namespace kestrum
