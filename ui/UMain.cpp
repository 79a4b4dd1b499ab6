/*
 * Turns the main window's inputs, menu commands and dropped files into work on one shared
 * FrameDocument. The handlers for the inputs and the modal editors pass document_.Edit a step name
 * and a function that changes model_, a reference to the document's own model, so each edit can be
 * undone. Changes come back by two routes: the document's change listener refreshes the caption
 * and the combinations window, and the history's restored signal refills the inputs and the
 * preview. New, Open and closing first pass through MayLoseChanges. SetDialogs must have run
 * before the grid, load, analysis, export or print commands are used.
 */
#include "ui/UMain.h"

#include "files/SafeTextFile.h"
#include "framefile/FrameFile.h"
#include "model/Analysis.h"
#include "numeric/NumberText.h"
#include "results/EditorTables.h"
#include "results/ResultsTable.h"
#include "ui/FrameHistory.h"
#include "ui/RecentFiles.h"
#include "ui/RecentFilesMenu.h"
#include "ui/StatusMessages.h"
#include "ui/UAnalys.h"
#include "ui/UCombinations.h"
#include "ui/UF.h"
#include "ui/UGrid.h"
#include "ui/ULateral.h"
#include "ui/ULoadCases.h"
#include "ui/UW.h"
#include "ui/UserGuide.h"
#include "ui_UMain.h"
#include "widgets/Anchors.h"
#include "widgets/FileDialogCompletion.h"
#include "widgets/FramePreview.h"
#include "widgets/HandlerGuard.h"
#include "widgets/SaveFileDialog.h"
#include "widgets/StatusBar.h"
#include "widgets/StringGrid.h"
#include "widgets/WindowPlacement.h"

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
    // A failed open leaves text empty and sets the file's error, so this one test covers opening
    // and reading alike.
    if (file.error() != QFileDevice::NoError)
        throw KestrumError((path + ": " + file.errorString()).toStdString());
    return text.toStdString();
}

// A uniform spacing box's text: the common value when all entries are equal, else the first
// entry's, so the first either way, written as the box shows a value.
std::string UniformText(const EntryArray& entries) {
    // The entries in use start at index 1, so that is the first span or storey height.
    return FormatNumber(entries[1]);
}

// The name of the step a count or spacing box makes: "Dir X 4 → 5" when the count changed, else
// "Space X 4 → 4.5".
std::string CountOrSpacingStep(const char* countName, int countBefore, int count,
                               const char* spacingName, double spacingBefore,
                               const QString& spacing) {
    // The count is looked at first: if it differs from the model's, the step is named after it and
    // the spacing is left out. The old spacing is formatted from the model's number, but the new
    // one is the text as typed, so the name can be built before that text has been parsed.
    const bool counted = count != countBefore;
    std::string name = counted ? countName : spacingName;
    name += ' ';
    name += counted ? FormatInteger(countBefore) : FormatNumber(spacingBefore);
    name += " \u2192 ";
    name += counted ? FormatInteger(count) : spacing.toStdString();
    return name;
}

// Typing into a spacing box is one step however many keys it takes.
std::string SpacingMergeKey(int countBefore, int count, const char* spacingName) {
    return count == countBefore ? spacingName : "";
}

// The one local .json file a drag carries, or none.
QString DroppedFrameFile(const QMimeData* data) {
    // Two files, a web link or another extension give an empty string, which the callers take as
    // nothing to open. The extension's case is ignored, so FRAME.JSON passes. The file's content
    // is not looked at until OpenFile reads it.
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return {};
    const QString path = urls.front().toLocalFile();
    return path.endsWith(".json", Qt::CaseInsensitive) ? path : QString();
}

} // namespace

TfrmMain::TfrmMain(FrameDocument& document, QWidget* parent)
    : QWidget(parent), ui(new Ui::TfrmMain), document_(document),
      history_(new FrameHistory(document, this)), model_(document.Model()) {
    ui->setupUi(this);
    // The menu bar stands above the designed client area and the status bar below it; the area
    // keeps its size.
    const QSize client = size();
    statusBar_ = new StatusBar(this);
    statusBar_->setObjectName("StatusBar1");
    // The window grows by the height of both bars: with a designed area of 600 by 400 and bars of
    // 22 and 20, it becomes 600 by 442. The minimum height grows by the same 42, so shrinking the
    // window does not take the bars' space out of the designed area.
    const int barsHeight = ui->MainMenu1->sizeHint().height() + statusBar_->sizeHint().height();
    ui->verticalLayout->setMenuBar(ui->MainMenu1);
    ui->verticalLayout->addWidget(statusBar_);
    ui->verticalLayout->setStretchFactor(ui->ClientArea, 1);
    ui->ClientArea->resize(client);
    setMinimumSize(minimumWidth(), minimumHeight() + barsHeight);
    resize(client.width(), client.height() + barsHeight);
    for (QWidget* label :
         {ui->Label1, ui->Label2, ui->Label3, ui->Label4, ui->Label5, ui->Label6, ui->Label7})
        label->adjustSize();
    Anchors::Apply(ui->GroupBox3, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    Anchors::Apply(ui->pbPreview, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    Anchors::Apply(ui->Label7, Qt::LeftEdge | Qt::BottomEdge);

    ui->pbPreview->SetModel(model_);
    // Runs before the inputs are connected and writes to the model directly, not through
    // document_.Edit, so the start-up values do not become an edit made by the user.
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
    // Connected without Guarded, unlike the button and menu handlers around it, so that a failure
    // while drawing reaches the code that asked for the redraw instead of being reported here.
    connect(ui->pbPreview, &FramePreview::paint, this, &TfrmMain::pbPreviewPaint);

    connect(ui->New1, &QAction::triggered, this, Guarded(this, &TfrmMain::New1Click));
    connect(ui->Open1, &QAction::triggered, this, Guarded(this, &TfrmMain::Open1Click));
    new RecentFilesMenu(*ui->File1, *ui->OpenRecent1, *ui->ClearRecent1,
                        [this](const QString& path) { RecentFileClick(path); });
    connect(ui->Save1, &QAction::triggered, this, Guarded(this, &TfrmMain::Save1Click));
    connect(ui->SaveAs1, &QAction::triggered, this, Guarded(this, &TfrmMain::SaveAs1Click));
    connect(ui->ExportReport1, &QAction::triggered, this,
            Guarded(this, &TfrmMain::ExportReport1Click));
    connect(ui->Print1, &QAction::triggered, this, Guarded(this, &TfrmMain::Print1Click));
    // Quitting goes through close(), so closeEvent asks about unsaved changes just as it does for
    // the close box.
    connect(ui->Quit1, &QAction::triggered, this, &QWidget::close);
    connect(ui->UserGuide1, &QAction::triggered, this, Guarded(this, &TfrmMain::UserGuide1Click));
    connect(ui->About1, &QAction::triggered, this, Guarded(this, &TfrmMain::About1Click));
    connect(ui->LateralLoads1, &QAction::triggered, this,
            Guarded(this, &TfrmMain::LateralLoads1Click));
    connect(ui->LateralAnalysis1, &QAction::triggered, this,
            Guarded(this, &TfrmMain::LateralAnalysis1Click));
    connect(ui->LoadCases1, &QAction::triggered, this, Guarded(this, &TfrmMain::LoadCases1Click));
    connect(ui->Combinations1, &QAction::triggered, this,
            Guarded(this, &TfrmMain::Combinations1Click));
    // The file commands are on the preview's context menu too.
    ui->pbPreview->setContextMenuPolicy(Qt::ActionsContextMenu);
    // These are the same QAction objects as in the File menu, so the connections made above serve
    // both places.
    ui->pbPreview->addActions({ui->Open1, ui->Save1, ui->SaveAs1});
    setAcceptDrops(true);
    AddUndoActions();
    // Undo and redo change the model behind the inputs, so the inputs have to be filled again.
    // ShowFrame blocks their signals; otherwise restoring a step would itself be recorded as a new
    // edit.
    connect(history_, &FrameHistory::restored, this, [this] {
        ShowFrame();
        RedrawPreview();
    });
    // Set once the widgets that DocumentChanged updates are in place. The listener has not run for
    // the start-up frame, hence the direct call to UpdateCaption after it.
    document_.SetChangeListener([this] { DocumentChanged(); });
    UpdateCaption();
}

// The actions come from the undo stack itself, which keeps their text and enabled state in step
// with what can be undone or redone. Redo is given two shortcuts, Ctrl+Shift+Z and Ctrl+Y,
// whatever the platform's own standard is.
void TfrmMain::AddUndoActions() {
    QAction* undo = history_->Stack().createUndoAction(this);
    undo->setObjectName("Undo1");
    undo->setShortcut(QKeySequence::Undo);
    undo->setStatusTip("Takes the last edit of the frame back");
    QAction* redo = history_->Stack().createRedoAction(this);
    redo->setObjectName("Redo1");
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redo->setStatusTip("Makes the edit last taken back again");
    ui->Edit1->addActions({undo, redo});
}

// Defined here, where ui_UMain.h makes Ui::TfrmMain a complete type; QScopedPointer needs that to
// delete it.
TfrmMain::~TfrmMain() = default;

// Keeps plain pointers and takes no ownership. They are null until this call, and the handlers
// that use them do not test for that.
void TfrmMain::SetDialogs(TfrmW* frmW, TfrmGrid* frmGrid, TfrmAnalys* frmAnalys) {
    frmW_ = frmW;
    frmGrid_ = frmGrid;
    frmAnalys_ = frmAnalys;
}

// Builds the start-up frame from the values designed into the form, so model and inputs agree from
// the start. The limits are set before the counts are read.
void TfrmMain::FormCreate() {
    ui->seX->setMaxValue(MaxCount);
    ui->seY->setMaxValue(MaxCount);
    ApplyDefaults(model_, ui->seX->value(), ui->seY->value(), ui->edX->text().toStdString(),
                  ui->edY->text().toStdString());
}

// Serves both the count and the spacing box, and finds out which one changed by comparing with the
// model. The step's name and merge key are arguments, so they are worked out before Edit runs and
// still see the old values. Going from 4 to 5 axes gives "Dir X 4 → 5" and an empty key; typing
// 4.5 over 4 gives "Space X 4 → 4.5" under the key "Space X". If the edit throws, the preview is
// not redrawn.
void TfrmMain::XChange() {
    const int count = ui->seX->value();
    const QString spacing = ui->edX->text();
    document_.Edit(
        CountOrSpacingStep("Dir X", model_.AxisCount, count, "Space X", model_.SpanLength[1],
                           spacing),
        [&] { SetAxes(model_, count, spacing.toStdString()); },
        SpacingMergeKey(model_.AxisCount, count, "Space X"));
    RedrawPreview();
}

// Works as XChange does, for storeys and their heights. Its own key, "Space Y", keeps typing here
// apart from typing in the other spacing box.
void TfrmMain::YChange() {
    const int count = ui->seY->value();
    const QString spacing = ui->edY->text();
    document_.Edit(
        CountOrSpacingStep("Dir Y", model_.StoreyCount, count, "Space Y", model_.StoreyHeight[1],
                           spacing),
        [&] { SetStoreys(model_, count, spacing.toStdString()); },
        SpacingMergeKey(model_.StoreyCount, count, "Space Y"));
    RedrawPreview();
}

// Looks like it does nothing, but it passes the number that value() reads back through setValue
// when the user leaves the box.
void TfrmMain::seExit(SpinEdit* sender) {
    sender->setValue(sender->value());
}

void TfrmMain::btnGridClick() {
    StringGrid& spans = frmGrid_->sgL();
    StringGrid& heights = frmGrid_->sgH();
    FillSpanTables(model_, spans.table(), heights.table());
    // The tables were filled behind the grids' backs, so each grid has to be told that its
    // contents changed.
    spans.tableChanged();
    heights.tableChanged();
    if (frmGrid_->ShowModal() != ModalDialog::mrOk)
        return;
    // The texts are parsed inside Edit, which makes the whole dialog one undo step. Until OK just
    // the grids' tables have been changed, so Cancel has nothing to put back.
    document_.Edit("Edit Grid", [&] { ReadSpanTables(spans.table(), heights.table(), model_); });
    RedrawPreview();
}

void TfrmMain::btnWClick() {
    StringGrid& loads = frmW_->sgW();
    FillLoadTable(model_, loads.table());
    loads.tableChanged();
    // Rebuilt at each opening because the targets are derived from the model, which may have
    // changed since. Without the clear, the targets of the last opening would still be listed.
    frmW_->cbW().clear();
    for (const std::string& target : LoadTargets(model_))
        frmW_->cbW().addItem(QString::fromStdString(target));
    frmW_->cbW().setCurrentIndex(0);
    if (frmW_->ShowModal() != ModalDialog::mrOk)
        return;
    document_.Edit("Uniform W", [&] { ReadLoadTable(loads.table(), model_); });
}

void TfrmMain::LateralLoads1Click() {
    if (!frmF_)
        frmF_ = new TfrmF(this);
    StringGrid& forces = frmF_->sgF();
    FillLateralLoadTable(model_, forces.table());
    forces.tableChanged();
    if (frmF_->ShowModal() != ModalDialog::mrOk)
        return;
    document_.Edit("Lateral loads", [&] { ReadLateralLoadTable(forces.table(), model_); });
}

void TfrmMain::LateralAnalysis1Click() {
    if (!frmLateral_)
        frmLateral_ = new TfrmLateral(this);
    // Handed over at each opening, not just when the window is made, so that it shows the frame
    // and sections as they are now.
    frmLateral_->SetFrame(model_, document_.Sections());
    frmLateral_->ShowModal();
}

void TfrmMain::LoadCases1Click() {
    if (!frmLoadCases_)
        frmLoadCases_ = new TfrmLoadCases(document_, this);
    // The window writes to the document as the user types: all of it is one step.
    const FrameDocument::Content before = document_.Snapshot();
    frmLoadCases_->Edit();
    // Runs after Cancel too. By then the window has put the document back as it was at the
    // opening, so the document matches the snapshot again.
    document_.Record("Load cases", before);
}

void TfrmMain::Combinations1Click() {
    if (!frmCombinations_) {
        frmCombinations_ = new TfrmCombinations(document_, this);
        PlaceForFirstShowing(frmCombinations_);
    }
    // While the window is hidden, DocumentChanged passes it by, so it has to catch up here before
    // it is shown. It is not modal: if it is already open, the calls below bring it to the front.
    frmCombinations_->DocumentChanged();
    frmCombinations_->show();
    frmCombinations_->raise();
    frmCombinations_->activateWindow();
}

void TfrmMain::DocumentChanged() {
    UpdateCaption();
    // The window may not have been made yet, or may be closed; a closed one is refreshed when
    // Combinations1Click shows it again.
    if (frmCombinations_ && frmCombinations_->isVisible())
        frmCombinations_->DocumentChanged();
}

void TfrmMain::btnAnalysClick() {
    Analyse();
    // Set before ShowModal, which does not return until the results window is closed. If Analyse
    // throws, neither the message nor the window appears.
    statusBar_->SetMessage(AnalysedMessage(model_.AxisCount, model_.StoreyCount));
    frmAnalys_->ShowModal();
}

// Shared by showing, exporting and printing, so each works from results computed at that moment.
// The results go into the model directly, outside document_.Edit, and the table is filled last
// because it is laid out from them.
void TfrmMain::Analyse() {
    ComputeBeamResults(model_);
    ComputeColumnResults(model_);
    FillResultsTable(model_, frmAnalys_->Table());
}

void TfrmMain::ExportReport1Click() {
    Analyse();
    const QString path = frmAnalys_->ExportReport();
    // An empty path means no report was saved, and the status bar keeps its earlier message.
    if (!path.isEmpty())
        statusBar_->SetMessage(ExportedMessage(QFileInfo(path).fileName()));
}

void TfrmMain::Print1Click() {
    Analyse();
    if (frmAnalys_->PrintReport())
        statusBar_->SetMessage(PrintedMessage());
}

void TfrmMain::UserGuide1Click() {
    OpenUserGuide();
}

void TfrmMain::About1Click() {
    QMessageBox::about(this, "About Kestrum",
                       QString("<p><b>Kestrum %1</b></p>"
                               "<p>Approximate and elastic analysis of plane multi-storey "
                               "building frames.</p>"
                               "<p>Released under the MIT licence.</p>")
                           .arg(KESTRUM_VERSION));
}

void TfrmMain::New1Click() {
    if (!MayLoseChanges())
        return;
    document_.New();
    ShowFrame();
    RedrawPreview();
    statusBar_->SetMessage(NewFrameMessage());
}

void TfrmMain::Open1Click() {
    // Made on first use and kept, so the dialog comes back in the folder it was last used in.
    if (!openDialog_) {
        openDialog_ = new QFileDialog(this, "Open Frame");
        openDialog_->setOption(QFileDialog::DontUseNativeDialog);
        openDialog_->setFileMode(QFileDialog::ExistingFile);
        openDialog_->setNameFilter(FrameFileFilter);
        CloseCompletionWithDialog(*openDialog_);
    }
    if (openDialog_->exec() == QDialog::Accepted)
        OpenFile(openDialog_->selectedFiles().value(0));
}

void TfrmMain::RecentFileClick(const QString& path) {
    if (!QFileInfo::exists(path)) {
        // The list and the status bar are updated before the throw, since nothing after it runs.
        RemoveRecentFile(path);
        statusBar_->SetMessage(NotOpenedMessage(QFileInfo(path).fileName()));
        throw KestrumError(MissingRecentFileText(path));
    }
    OpenFile(path);
}

void TfrmMain::Save1Click() {
    SaveFrame(false);
}

void TfrmMain::SaveAs1Click() {
    SaveFrame(true);
}

// The file is read before the question, so that a file that cannot be opened asks nothing.
void TfrmMain::OpenFile(const QString& path) {
    const FrameFileContent content = ReadFrameFile(ReadFrameFileText(path), path.toStdString());
    if (!MayLoseChanges())
        return;
    // The path is stored in absolute form, so a later Save reaches the same file even if the
    // working folder has changed. The status message comes after this because fileName() reads the
    // document's path.
    document_.Open(content, QFileInfo(path).absoluteFilePath().toStdString());
    ShowFrame();
    RedrawPreview();
    AddRecentFile(path);
    statusBar_->SetMessage(OpenedMessage(fileName()));
}

void TfrmMain::ShowFrame() {
    // Without the blockers, setting the count would run XChange while edX still holds the previous
    // frame's spacing, and that would be written into the new model. They also protect uneven
    // frames: spans of 4, 6 and 5 show as 4 in the box, while the model keeps all three.
    const QSignalBlocker blockX(ui->seX), blockY(ui->seY), blockSpan(ui->edX), blockHeight(ui->edY);
    ui->seX->setValue(model_.AxisCount);
    ui->seY->setValue(model_.StoreyCount);
    ui->edX->setText(QString::fromStdString(UniformText(model_.SpanLength)));
    ui->edY->setText(QString::fromStdString(UniformText(model_.StoreyHeight)));
}

// There are three outcomes: true once the file is written, false when the user cancels the file
// dialog, and an exception when writing fails. MayLoseChanges relies on this, as neither of the
// last two lets its caller go on to drop the frame.
bool TfrmMain::SaveFrame(bool askName) {
    QString path = QString::fromStdString(document_.FilePath());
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
    std::string text = document_.FileText();
    // Written before MarkSaved, so a failed write leaves the document with its old path and its
    // changes still unsaved. The text is moved into the document afterwards, so what counts as
    // saved is the very text that was written.
    WriteTextFileSafely(path.toStdString(), text);
    document_.MarkSaved(QFileInfo(path).absoluteFilePath().toStdString(), std::move(text));
    AddRecentFile(path);
    statusBar_->SetMessage(SavedMessage(fileName()));
}

bool TfrmMain::MayLoseChanges() {
    if (!document_.HasUnsavedChanges())
        return true;
    QMessageBox question(QMessageBox::Question, windowTitle(), "Save changes to the frame?",
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    question.setTextFormat(Qt::PlainText);
    question.setDefaultButton(QMessageBox::Save);
    switch (question.exec()) {
    case QMessageBox::Save:
        // Cancelling the file dialog here counts as cancelling the whole command, so the frame is
        // not lost because no name was given.
        return SaveFrame(false);
    case QMessageBox::Discard:
        return true;
    // Cancel, which is also what Esc gives.
    default:
        return false;
    }
}

QString TfrmMain::fileName() const {
    return QFileInfo(QString::fromStdString(document_.FilePath())).fileName();
}

// Qt puts the unsaved-changes mark where the caption holds "[*]".
void TfrmMain::UpdateCaption() {
    // A saved /home/user/hall.json shows as "Kestrum Project - hall.json"; a frame with no file
    // shows just "Kestrum Project".
    setWindowTitle(document_.FilePath().empty() ? "Kestrum Project[*]"
                                                : "Kestrum Project - " + fileName() + "[*]");
    setWindowModified(document_.HasUnsavedChanges());
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // Starts as false so that a save that throws, which RunGuarded reports, leaves the window open
    // with the frame still in it.
    bool close = false;
    RunGuarded([&] { close = MayLoseChanges(); });
    event->setAccepted(close);
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
    // An event that is not accepted shows the user that the drop will not be taken.
    if (!DroppedFrameFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event) {
    const QString path = DroppedFrameFile(event->mimeData());
    if (path.isEmpty())
        return;
    // The path is copied into the timer's function because the event and its data are gone by the
    // time it runs. That function needs its own guard, as it is called from the event loop and not
    // from this method.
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
