#include "ui/UMain.h"

#include "model/Analysis.h"
#include "results/EditorTables.h"
#include "results/ResultsTable.h"
#include "results/UAnalys.h"
#include "ui/UGrid.h"
#include "ui/UW.h"
#include "ui_UMain.h"
#include "widgets/Anchors.h"
#include "widgets/FramePreview.h"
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

    ui->pbPreview->SetModel(model_);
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
    connect(ui->pbPreview, &FramePreview::paint, this, &TfrmMain::pbPreviewPaint);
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

void TfrmMain::btnGridClick() {
    StringGrid& spans = frmGrid_->sgL();
    StringGrid& heights = frmGrid_->sgH();
    FillSpanTables(model_, spans.table(), heights.table());
    spans.tableChanged();
    heights.tableChanged();
    if (frmGrid_->ShowModal() != ModalDialog::mrOk)
        return;
    ReadSpanTables(spans.table(), heights.table(), model_);
    RedrawPreview();
}

void TfrmMain::btnWClick() {
    StringGrid& loads = frmW_->sgW();
    FillLoadTable(model_, loads.table());
    loads.tableChanged();
    frmW_->cbW().clear();
    for (const std::string& target : LoadTargets(model_))
        frmW_->cbW().addItem(QString::fromStdString(target));
    frmW_->cbW().setCurrentIndex(0);
    if (frmW_->ShowModal() != ModalDialog::mrOk)
        return;
    ReadLoadTable(loads.table(), model_);
}

void TfrmMain::btnAnalysClick() {
    ComputeBeamResults(model_);
    ComputeColumnResults(model_);
    FillResultsTable(model_, frmAnalys_->Table());
    frmAnalys_->ShowModal();
}

void TfrmMain::pbPreviewPaint() {
    ui->pbPreview->PaintFrame();
}

void TfrmMain::RedrawPreview() {
    ui->pbPreview->Redraw();
}

} // namespace kestrum
