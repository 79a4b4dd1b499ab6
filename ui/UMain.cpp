#include "ui/UMain.h"

#include "files/SafeTextFile.h"
#include "framefile/FrameFile.h"
#include "model/Analysis.h"
#include "model/NumberText.h"
#include "results/EditorTables.h"
#include "results/ResultsTable.h"
#include "results/UAnalys.h"
#include "ui/UGrid.h"
#include "ui/UW.h"
#include "ui_UMain.h"
#include "widgets/Anchors.h"
#include "widgets/FramePreview.h"
#include "widgets/HandlerGuard.h"
#include "widgets/SaveFileDialog.h"
#include "widgets/StringGrid.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTimer>

namespace kestrum {

namespace {

const QString FrameFileFilter = QStringLiteral("Frame files (*.json)");

// The file's text, read no further than shows it longer than the reader takes.
std::string ReadFrameFileText(const QString& path) {
    QFile file(path);
    QByteArray text;
    if (file.open(QIODevice::ReadOnly))
        text = file.read(qint64(MaxFrameFileSize) + 1);
    if (file.error() != QFileDevice::NoError)
        throw KestrumError((path + ": " + file.errorString()).toStdString());
    return text.toStdString();
}

// A uniform spacing box's text: the common value when all entries are equal, else the first
// entry's, so the first either way, written as the box shows a value.
std::string UniformText(const EntryArray& entries) {
    return FormatNumber(entries[1]);
}

// The one local .json file a drag carries, or none.
QString DroppedFrameFile(const QMimeData* data) {
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return {};
    const QString path = urls.front().toLocalFile();
    return path.endsWith(".json", Qt::CaseInsensitive) ? path : QString();
}

} // namespace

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

    // Shortcuts of the window and the preview's context menu; the window shows no menu bar.
    ui->pbPreview->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (QAction* action :
         {addFileAction("Open1", "&Open...", QKeySequence::Open, &TfrmMain::Open1Click),
          addFileAction("Save1", "&Save", QKeySequence::Save, &TfrmMain::Save1Click),
          addFileAction("SaveAs1", "Save &As...", QKeySequence("Ctrl+Shift+S"),
                        &TfrmMain::SaveAs1Click)})
        ui->pbPreview->addAction(action);
    setAcceptDrops(true);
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

QAction* TfrmMain::addFileAction(const char* name, const QString& text,
                                 const QKeySequence& shortcut, void (TfrmMain::*handler)()) {
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, Guarded(this, handler));
    addAction(action);
    return action;
}

void TfrmMain::Open1Click() {
    if (!openDialog_) {
        openDialog_ = new QFileDialog(this, "Open Frame");
        openDialog_->setOption(QFileDialog::DontUseNativeDialog);
        openDialog_->setFileMode(QFileDialog::ExistingFile);
        openDialog_->setNameFilter(FrameFileFilter);
    }
    if (openDialog_->exec() == QDialog::Accepted)
        OpenFile(openDialog_->selectedFiles().value(0));
}

void TfrmMain::Save1Click() {
    SaveFrame(false);
}

void TfrmMain::SaveAs1Click() {
    SaveFrame(true);
}

void TfrmMain::OpenFile(const QString& path) {
    if (!MayLoseChanges())
        return;
    const FrameFileContent content = ReadFrameFile(ReadFrameFileText(path), path.toStdString());
    ShowFrame(content.Frame);
    sections_ = content.Sections;
    fileName_ = QFileInfo(path).absoluteFilePath();
    savedText_ = FrameFileText(model_);
    UpdateCaption();
    RedrawPreview();
}

void TfrmMain::ShowFrame(const FrameModel& frame) {
    {
        const QSignalBlocker blockX(ui->seX), blockY(ui->seY), blockSpan(ui->edX),
            blockHeight(ui->edY);
        ui->seX->setValue(frame.AxisCount);
        ui->seY->setValue(frame.StoreyCount);
        ui->edX->setText(QString::fromStdString(UniformText(frame.SpanLength)));
        ui->edY->setText(QString::fromStdString(UniformText(frame.StoreyHeight)));
    }
    model_ = frame;
}

bool TfrmMain::SaveFrame(bool askName) {
    QString path = fileName_;
    if (askName || path.isEmpty()) {
        if (!saveDialog_) {
            saveDialog_ = new SaveFileDialog(this);
            saveDialog_->setWindowTitle("Save Frame");
            saveDialog_->setDefaultSuffix("json");
            saveDialog_->setNameFilter(FrameFileFilter);
        }
        if (!path.isEmpty())
            saveDialog_->selectFile(path);
        if (saveDialog_->exec() != QDialog::Accepted)
            return false;
        path = saveDialog_->selectedFiles().value(0);
    }
    WriteFrame(path);
    return true;
}

void TfrmMain::WriteFrame(const QString& path) {
    const std::string inputs = FrameFileText(model_);
    WriteTextFileSafely(path.toStdString(), FrameFileText(model_, sections_));
    fileName_ = QFileInfo(path).absoluteFilePath();
    savedText_ = inputs;
    UpdateCaption();
}

bool TfrmMain::IsModified() const {
    return !fileName_.isEmpty() && FrameFileText(model_) != savedText_;
}

bool TfrmMain::MayLoseChanges() {
    if (!IsModified())
        return true;
    QMessageBox question(QMessageBox::Question, windowTitle(),
                         "Save the changes to " + QFileInfo(fileName_).fileName() + "?",
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    question.setTextFormat(Qt::PlainText);
    question.setDefaultButton(QMessageBox::Save);
    switch (question.exec()) {
    case QMessageBox::Save:
        return SaveFrame(false);
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void TfrmMain::UpdateCaption() {
    setWindowTitle(fileName_.isEmpty() ? "Kestrum Project"
                                       : "Kestrum Project - " + QFileInfo(fileName_).fileName());
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    bool close = false;
    RunGuarded([&] { close = MayLoseChanges(); });
    event->setAccepted(close);
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFrameFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event) {
    const QString path = DroppedFrameFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop is over: the question or the error box must not hold the drag.
    QTimer::singleShot(0, this, [this, path] { RunGuarded([&] { OpenFile(path); }); });
}

void TfrmMain::pbPreviewPaint() {
    ui->pbPreview->PaintFrame();
}

void TfrmMain::RedrawPreview() {
    ui->pbPreview->Redraw();
}

} // namespace kestrum
