#include "ui/UMain.h"

#include "model/Analysis.h"
#include "model/NumberText.h"
#include "preview/DrawPreview.h"
#include "preview/NullCanvas.h"
#include "results/ResultsTable.h"
#include "results/UAnalys.h"
#include "ui/UGrid.h"
#include "ui/UW.h"
#include "ui_UMain.h"
#include "widgets/Anchors.h"
#include "widgets/HandlerGuard.h"
#include "widgets/StringGrid.h"

#include <QComboBox>

namespace kestrum {

TfrmMain::TfrmMain(FrameModel& model, QWidget* parent)
    : QWidget(parent), ui(new Ui::TfrmMain), model_(model) {
    ui->setupUi(this);
    for (QWidget* label :
         {ui->Label1, ui->Label2, ui->Label3, ui->Label4, ui->Label5, ui->Label6, ui->Label7})
        label->adjustSize();
    Anchors::Apply(ui->GroupBox3, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    Anchors::Apply(ui->pbPreview, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    Anchors::Apply(ui->Label7, Qt::LeftEdge | Qt::BottomEdge);

    RunGuarded([this] { FormCreate(); });

    // Attached only now, so that nothing runs while the window is built.
    connect(ui->seX, &SpinEdit::changed, this, Guarded(this, &TfrmMain::XChange));
    connect(ui->edX, &QLineEdit::textChanged, this, Guarded(this, &TfrmMain::XChange));
    connect(ui->seY, &SpinEdit::changed, this, Guarded(this, &TfrmMain::YChange));
    connect(ui->edY, &QLineEdit::textChanged, this, Guarded(this, &TfrmMain::YChange));
    connect(ui->seX, &SpinEdit::exited, this, [this] { RunGuarded([this] { seExit(ui->seX); }); });
    connect(ui->seY, &SpinEdit::exited, this, [this] { RunGuarded([this] { seExit(ui->seY); }); });
    connect(ui->btnGrid, &QPushButton::clicked, this, Guarded(this, &TfrmMain::btnGridClick));
    connect(ui->btnW, &QPushButton::clicked, this, Guarded(this, &TfrmMain::btnWClick));
    connect(ui->btnAnalys, &QPushButton::clicked, this, Guarded(this, &TfrmMain::btnAnalysClick));
    connect(ui->pbPreview, &PaintBox::paint, this, &TfrmMain::pbPreviewPaint);
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::SetDialogs(TfrmW* frmW, TfrmGrid* frmGrid, TfrmAnalys* frmAnalys) {
    frmW_ = frmW;
    frmGrid_ = frmGrid;
    frmAnalys_ = frmAnalys;
}

void TfrmMain::FormCreate() {
    ui->seX->setMaxValue(MaxCount);
    ui->seY->setMaxValue(MaxCount);
    ApplyDefaults(model_, ui->seX->value(), ui->seY->value(), ui->edX->text().toStdString(),
                  ui->edY->text().toStdString());
}

void TfrmMain::XChange() {
    SetAxes(model_, ui->seX->value(), ui->edX->text().toStdString());
    RedrawPreview();
}

void TfrmMain::YChange() {
    SetStoreys(model_, ui->seY->value(), ui->edY->text().toStdString());
    RedrawPreview();
}

void TfrmMain::seExit(SpinEdit* sender) {
    sender->setValue(sender->value());
}

namespace {
std::string between(int from) {
    return FormatInteger(from) + " to " + FormatInteger(from + 1);
}
} // namespace

void TfrmMain::btnGridClick() {
    TextTable& spans = frmGrid_->sgL().table();
    TextTable& heights = frmGrid_->sgH().table();
    spans.SetRowCount(model_.AxisCount);
    heights.SetRowCount(model_.StoreyCount + 1);
    for (TextTable* grid : {&spans, &heights}) {
        grid->SetCell(0, 0, "between");
        grid->SetCell(1, 0, "Value (m)");
    }
    for (int j = 1; j <= model_.AxisCount - 1; ++j) {
        spans.SetCell(0, j, between(j));
        spans.SetCell(1, j, FormatNumber(model_.SpanLength[j]));
    }
    for (int k = 1; k <= model_.StoreyCount; ++k) {
        heights.SetCell(0, k, between(k));
        heights.SetCell(1, k, FormatNumber(model_.StoreyHeight[k]));
    }
    frmGrid_->sgL().tableChanged();
    frmGrid_->sgH().tableChanged();
    if (frmGrid_->ShowModal() != ModalDialog::mrOk)
        return;

    // Each value is stored as soon as it is parsed, so a bad cell leaves the ones before it set.
    for (int j = 1; j <= model_.AxisCount - 1; ++j)
        model_.SpanLength[j] = StoreDouble(ParseNumber(spans.Cell(1, j)));
    for (int k = 1; k <= model_.StoreyCount; ++k)
        model_.StoreyHeight[k] = StoreDouble(ParseNumber(heights.Cell(1, k)));
    RedrawPreview();
}

void TfrmMain::btnWClick() {
    TextTable& loads = frmW_->sgW().table();
    QComboBox& storeys = frmW_->cbW();
    loads.SetColCount(model_.AxisCount);
    loads.SetRowCount(model_.StoreyCount + 1);
    storeys.clear();
    storeys.addItem("All");
    for (int k = 1; k <= model_.StoreyCount; ++k) {
        loads.SetCell(0, k, FormatInteger(k));
        storeys.addItem(QString::fromStdString("Row = " + FormatInteger(k)));
    }
    storeys.setCurrentIndex(0);
    for (int j = 1; j <= model_.AxisCount - 1; ++j)
        loads.SetCell(j, 0, between(j));
    for (int j = 1; j <= model_.AxisCount - 1; ++j)
        for (int k = 1; k <= model_.StoreyCount; ++k)
            loads.SetCell(j, k, FormatNumber(model_.BeamLoad[j][k]));
    frmW_->sgW().tableChanged();
    if (frmW_->ShowModal() != ModalDialog::mrOk)
        return;

    for (int j = 1; j <= model_.AxisCount - 1; ++j)
        for (int k = 1; k <= model_.StoreyCount; ++k)
            model_.BeamLoad[j][k] = StoreDouble(ParseNumber(loads.Cell(j, k)));
}

void TfrmMain::btnAnalysClick() {
    ComputeBeamResults(model_);
    ComputeColumnResults(model_);
    FillResultsTable(model_, frmAnalys_->Table());
    frmAnalys_->ShowModal();
}

void TfrmMain::pbPreviewPaint() {
    PaintBox* box = ui->pbPreview;
    try {
        DrawPreview(model_, box->canvas(), box->width(), box->height());
        lastReportedFailure_.reset();
    } catch (const std::exception& e) {
        // No exception may leave a paint event: a handler's drawing hands it back to the
        // handler, a plain repaint reports it later.
        if (drawingForHandler_)
            handlerDrawingError_ = std::current_exception();
        else
            reportPaintFailure(e.what());
    }
}

void TfrmMain::RedrawPreview() {
    PaintBox* box = ui->pbPreview;
    if (!box->isVisible()) {
        NullCanvas canvas(box->font().pointSize());
        DrawPreview(model_, canvas, box->width(), box->height());
        return;
    }
    drawingForHandler_ = true;
    box->repaint();
    drawingForHandler_ = false;
    if (handlerDrawingError_) {
        const std::exception_ptr error = std::exchange(handlerDrawingError_, nullptr);
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            lastReportedFailure_ = failureOf(e.what());
            throw;
        }
    }
}

// Closing the error box uncovers the preview and repaints it; while the same drawing fails the
// same way, reporting it again would chain error boxes without end.
void TfrmMain::reportPaintFailure(const std::string& message) {
    DrawingFailure failure = failureOf(message);
    if (lastReportedFailure_ == failure)
        return;
    lastReportedFailure_ = std::move(failure);
    ShowErrorBoxLater(message);
}

TfrmMain::DrawingFailure TfrmMain::failureOf(const std::string& message) const {
    DrawingFailure failure{{double(model_.AxisCount), double(model_.StoreyCount)}, message};
    for (int j = 1; j < model_.AxisCount; ++j)
        failure.inputs.push_back(model_.SpanLength[j]);
    for (int k = 1; k <= model_.StoreyCount; ++k)
        failure.inputs.push_back(model_.StoreyHeight[k]);
    return failure;
}

} // namespace kestrum
