#include "ui/UElastic.h"

#include "elastic/ElasticComparison.h"
#include "elastic/ElasticSolver.h"
#include "numeric/Extended.h"
#include "numeric/NumberText.h"
#include "ui/ComparisonView.h"
#include "ui/ResultsView.h"
#include "ui_UElastic.h"
#include "widgets/HandlerGuard.h"

#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <limits>
#include <optional>

namespace kestrum {

namespace {

// Wide enough to show the text whole beside the caret, inside the frame and margins the style
// draws around it.
int widthToShow(const QLineEdit* edit, const QString& text) {
    constexpr int lineEditMargins = 2 * 2 + 1; // QLineEdit's own margins, and the caret
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QMargins margins = edit->textMargins();
    const QSize contents(edit->fontMetrics().horizontalAdvance(text) + lineEditMargins +
                             margins.left() + margins.right(),
                         edit->fontMetrics().height());
    return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, edit).width();
}

// Shows the number from its first digit, as a long one would otherwise be scrolled to its end.
void setNumber(QLineEdit* edit, double v) {
    edit->setText(QString::fromStdString(FormatNumber(v)));
    edit->setCursorPosition(0);
}

// The field's value; an error names the field, as the window's fields are alike.
double valueOf(const QLineEdit* edit, const char* name) {
    const std::string text = edit->text().toStdString();
    try {
        const Extended parsed = ParseNumber(text);
        const double value = StoreDouble(parsed);
        if (value == 0 && parsed != Extended(0.0))
            throw KestrumError("'" + text + "' is below the smallest positive number, " +
                               FormatNumber(std::numeric_limits<double>::denorm_min()));
        return value;
    } catch (const KestrumError& error) {
        throw KestrumError(std::string(name) + ": " + error.what());
    }
}

} // namespace

TfrmElastic::TfrmElastic(QWidget* parent)
    : ModalDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      ui(new Ui::TfrmElastic), table_(new ComparisonItemModel(this)) {
    ui->setupUi(this);
    ShowResultsIn(ui->sgCompare, table_);
    ui->sgCompare->setToolTip(ui->lblSigns->text());
    // Room for the summary's lines, so that the window keeps its layout while a value is bad.
    ui->lblSummary->setMinimumHeight(fontMetrics().lineSpacing() * RatioKindCount + 4);

    showSections(ElasticSections{});
    setNumber(ui->edBeamWidth, DefaultBeamWidth);
    setNumber(ui->edBeamDepth, DefaultBeamDepth);
    setNumber(ui->edColumnWidth, DefaultColumnWidth);
    setNumber(ui->edColumnDepth, DefaultColumnDepth);
    // Every section field as wide as the longest default, so that none is cut at any scale.
    const QList<QLineEdit*> sectionFields = {ui->edE, ui->edBeamA, ui->edBeamI, ui->edColumnA,
                                             ui->edColumnI};
    int fieldWidth = 0;
    for (const QLineEdit* edit : sectionFields)
        fieldWidth = std::max(fieldWidth, widthToShow(edit, edit->text()));
    for (QLineEdit* edit : sectionFields)
        edit->setMinimumWidth(fieldWidth);

    for (QLineEdit* edit : {ui->edE, ui->edBeamA, ui->edBeamI, ui->edColumnA, ui->edColumnI}) {
        connect(edit, &QLineEdit::textChanged, this, Guarded(this, &TfrmElastic::SectionsChange));
        connect(edit, &QLineEdit::returnPressed, this, Guarded(this, &TfrmElastic::SectionReturn));
    }
    connect(ui->chkAxial, &QCheckBox::toggled, this, Guarded(this, &TfrmElastic::SectionsChange));
    connect(ui->btnBeamRect, &QPushButton::clicked, this,
            Guarded(this, &TfrmElastic::btnBeamRectClick));
    connect(ui->btnColumnRect, &QPushButton::clicked, this,
            Guarded(this, &TfrmElastic::btnColumnRectClick));
    connect(ui->btnSave, &QPushButton::clicked, this, Guarded(this, &TfrmElastic::btnSaveClick));
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmElastic::~TfrmElastic() = default;

void TfrmElastic::SetFrame(const FrameModel& analysed, const ElasticSections& sections) {
    CheckElasticDomain(analysed, ElasticSections{}); // the frame's part; sections are checked below
    frame_ = analysed;
    showSections(sections);
    try {
        showResults(readSections());
    } catch (const KestrumError& error) {
        showProblem(error.what());
    }
}

void TfrmElastic::showSections(const ElasticSections& sections) {
    filling_ = true;
    setNumber(ui->edE, sections.E);
    setNumber(ui->edBeamA, sections.BeamArea);
    setNumber(ui->edBeamI, sections.BeamInertia);
    setNumber(ui->edColumnA, sections.ColumnArea);
    setNumber(ui->edColumnI, sections.ColumnInertia);
    ui->chkAxial->setChecked(sections.AxialDeformation);
    filling_ = false;
}

ElasticSections TfrmElastic::readSections() const {
    ElasticSections s;
    s.E = valueOf(ui->edE, "E");
    s.BeamArea = valueOf(ui->edBeamA, "Beam A");
    s.BeamInertia = valueOf(ui->edBeamI, "Beam I");
    s.ColumnArea = valueOf(ui->edColumnA, "Column A");
    s.ColumnInertia = valueOf(ui->edColumnI, "Column I");
    s.AxialDeformation = ui->chkAxial->isChecked();
    CheckElasticDomain(frame_, s);
    return s;
}

// Every keystroke re-solves; a value still being typed is not a failure, so its problem is shown
// in the window until the text is good again (Return, or saving, reports it in the error box).
void TfrmElastic::SectionsChange() {
    if (frame_.AxisCount == 0 || filling_)
        return; // no frame yet, or more fields to come
    std::optional<ElasticSections> sections;
    try {
        sections = readSections();
        showResults(*sections);
    } catch (const KestrumError& error) {
        showProblem(error.what());
    }
    if (sections)
        emit sectionsEdited(*sections);
}

void TfrmElastic::SectionReturn() {
    readSections();
}

void TfrmElastic::showResults(const ElasticSections& sections) {
    const ElasticResults elastic = solver_.Solve(frame_, sections);
    const ElasticComparison comparison = CompareWithApproximate(frame_, elastic);
    table_->SetRows(nullptr);
    rows_ = ComparisonRows(comparison, elastic);
    table_->SetRows(&rows_);
    ui->lblSummary->setText(WorstRatioSummary<RatioKind>(comparison, RatioKindCount));
    ui->lblStatus->clear();
}

void TfrmElastic::showProblem(const std::string& message) {
    table_->SetRows(nullptr);
    rows_.clear();
    ui->lblSummary->clear();
    ui->lblStatus->setText(ProblemText(message));
}

// Both values change at once, so one solve and one report follow.
void TfrmElastic::fillRectangle(const char* member, QLineEdit* width, QLineEdit* depth,
                                QLineEdit* area, QLineEdit* inertia) {
    const double w = valueOf(width, (std::string(member) + " width").c_str());
    const double d = valueOf(depth, (std::string(member) + " depth").c_str());
    if (!(w > 0 && d > 0))
        throw ElasticDomainError(
            "Elastic check: a rectangle's width and depth must be greater than 0.");
    const RectangleSection r = RectangleOf(w, d);
    filling_ = true;
    setNumber(area, r.Area);
    setNumber(inertia, r.Inertia);
    filling_ = false;
    SectionsChange();
}

void TfrmElastic::btnBeamRectClick() {
    fillRectangle("Beam", ui->edBeamWidth, ui->edBeamDepth, ui->edBeamA, ui->edBeamI);
}

void TfrmElastic::btnColumnRectClick() {
    fillRectangle("Column", ui->edColumnWidth, ui->edColumnDepth, ui->edColumnA, ui->edColumnI);
}

void TfrmElastic::btnSaveClick() {
    readSections(); // a bad value is reported, not saved around
    const std::string text = ComparisonCsv(rows_);
    SaveCsvText(this, SaveDialog1, "Save Elastic Check", fileName_, text);
}

} // namespace kestrum
