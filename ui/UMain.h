#pragma once

// Kestrum's windows and how data flows between them.
//
// FrameModel is the one record of the frame; it is owned by the program's entry and handed to
// the main window, which keeps it in step with its inputs: every change of a count ("Dir X",
// "Dir Y") or of a uniform spacing ("Space X", "Space Y") rewrites the counts and spacings and
// redraws the preview. "Edit Grid..." and "Uniform W..." copy the model into the editors' grids
// as text, show them modally and parse the texts back on OK. "Start Analys..." computes the
// results in the model, lays them out in the results window's table and shows it modally; its
// File menu saves that table. Every handler runs through one guard that reports a failure in the
// standard error box, so the program carries on; what a handler wrote before failing stays.
//
// Frames are opened from and saved to frame files (Ctrl+O, Ctrl+S, Ctrl+Shift+S, the preview's
// context menu, a dropped .json file, the program's argument). Once the frame is in a file, the
// caption names the file and losing changes to it is asked about first; a frame never in a file
// closes without a question.

#include "elastic/ElasticSections.h"
#include "model/FrameModel.h"

#include <QScopedPointer>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>

class QAction;
class QFileDialog;

namespace kestrum {

namespace Ui {
class TfrmMain;
}
class SaveFileDialog;
class SpinEdit;
class TfrmAnalys;
class TfrmGrid;
class TfrmW;

class TfrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(kestrum::FrameModel& model, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The windows the buttons open; they are created after the main window.
    void SetDialogs(TfrmW* frmW, TfrmGrid* frmGrid, TfrmAnalys* frmAnalys);

    // Opens the frame file at path, after asking about unsaved changes; a file the reader refuses
    // throws its message and leaves the frame as it was.
    void OpenFile(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();

    QAction* addFileAction(const char* name, const QString& text, const QKeySequence& shortcut,
                           void (TfrmMain::*handler)());
    // Sets the inputs and the model from a frame read whole, without the inputs' handlers.
    void ShowFrame(const FrameModel& frame);
    // Saves under fileName_, asking for a name first when there is none or askName; false when
    // the name was not given.
    bool SaveFrame(bool askName);
    void WriteFrame(const QString& path);
    // True when nothing unsaved would be lost: no changes, or the user saved or discarded them.
    bool MayLoseChanges();
    bool IsModified() const;
    void UpdateCaption();

    void FormCreate();
    void XChange();
    void YChange();
    void seExit(SpinEdit* sender);
    void btnGridClick();
    void btnWClick();
    void btnAnalysClick();
    void pbPreviewPaint();

    // Redraws the preview at once; a failure of the drawing is this caller's failure.
    void RedrawPreview();

    QScopedPointer<Ui::TfrmMain> ui;
    kestrum::FrameModel& model_;
    TfrmW* frmW_ = nullptr;
    TfrmGrid* frmGrid_ = nullptr;
    TfrmAnalys* frmAnalys_ = nullptr;

    QFileDialog* openDialog_ = nullptr;
    SaveFileDialog* saveDialog_ = nullptr;
    QString fileName_;                        // empty while the frame was never in a file
    std::string savedText_;                   // the inputs as last opened or saved
    std::optional<ElasticSections> sections_; // from the file, written back when saving
};

} // namespace kestrum
