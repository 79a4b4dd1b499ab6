#pragma once

// Kestrum's windows and how data flows between them.
//
// FrameDocument is the one record of the frame (its model, its sections, its file); it is owned by
// the program's entry and handed to every window. The main window keeps the model in step with
// its inputs: every change of a count ("Dir X",
// "Dir Y") or of a uniform spacing ("Space X", "Space Y") rewrites the counts and spacings and
// redraws the preview. "Edit Grid..." and "Uniform W..." copy the model into the editors' grids
// as text, show them modally and parse the texts back on OK; "Lateral loads..." (Lateral menu)
// does the same for the levels' lateral forces, and "Lateral analysis..." shows the frame under
// them by the portal or cantilever method beside the elastic frame. The Loads menu edits the load
// cases and combinations ("Load cases...") and shows their results ("Combinations..."), a window
// that stays open and follows every change of the document. "Start Analys..." computes the
// results in the model, lays them out in the results window's table and shows it modally; its
// File menu saves that table. Every handler runs through one guard that reports a failure in the
// standard error box, so the program carries on; what a handler wrote before failing stays.
//
// Frames are opened from and saved to frame files (Ctrl+O, Ctrl+S, Ctrl+Shift+S, the preview's
// context menu, a dropped .json file, the program's argument, File > Open Recent); File > New
// takes the start-up frame again. Once the frame is in a file, the caption names the file. Losing
// changes is asked about first: changes since the file was read or saved or, for a frame never in
// a file, since start-up. Every edit of the document is one step of its undo stack (FrameHistory,
// Edit > Undo and Redo); an undo puts the inputs back on show. The status bar says what the last
// command did.

#include "framefile/FrameDocument.h"

#include <QScopedPointer>
#include <QString>
#include <QWidget>

class QFileDialog;

namespace kestrum {

namespace Ui {
class TfrmMain;
}
class FrameHistory;
class SaveFileDialog;
class SpinEdit;
class StatusBar;
class TfrmAnalys;
class TfrmCombinations;
class TfrmF;
class TfrmGrid;
class TfrmLateral;
class TfrmLoadCases;
class TfrmW;

class TfrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(kestrum::FrameDocument& document, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The windows the buttons open; they are created after the main window.
    void SetDialogs(TfrmW* frmW, TfrmGrid* frmGrid, TfrmAnalys* frmAnalys);

    // Opens the frame file at path, asking about unsaved changes once it has read it; a file the
    // reader refuses throws its message and leaves the frame as it was.
    void OpenFile(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void New1Click();
    void Open1Click();
    // Opens a file of File > Open Recent; one that no longer exists leaves the list.
    void RecentFileClick(const QString& path);
    void Save1Click();
    void SaveAs1Click();
    void ExportReport1Click();
    void Print1Click();
    void UserGuide1Click();
    void About1Click();
    void LateralLoads1Click();
    void LateralAnalysis1Click();
    void LoadCases1Click();
    void Combinations1Click();
    // The caption follows the saved state, the combinations' results the frame.
    void DocumentChanged();

    // Sets the inputs from the document's frame, without the inputs' handlers.
    void ShowFrame();
    // The Edit menu's Undo and Redo, named after the step they undo or redo.
    void AddUndoActions();
    // Saves under the file path, asking for a name first when there is none or askName; false when
    // the name was not given.
    bool SaveFrame(bool askName);
    void WriteFrame(const QString& path);
    // True when nothing unsaved would be lost: no changes, or the user saved or discarded them.
    bool MayLoseChanges();
    void UpdateCaption();
    QString fileName() const; // the frame file's name without its folder

    void FormCreate();
    void XChange();
    void YChange();
    void seExit(SpinEdit* sender);
    void btnGridClick();
    void btnWClick();
    void btnAnalysClick();
    // The approximate analysis, its results laid out in the results window's table.
    void Analyse();
    void pbPreviewPaint();

    // Redraws the preview at once; a failure of the drawing is this caller's failure.
    void RedrawPreview();

    QScopedPointer<Ui::TfrmMain> ui;
    kestrum::FrameDocument& document_;
    FrameHistory* history_;
    kestrum::FrameModel& model_; // the document's
    TfrmW* frmW_ = nullptr;
    TfrmGrid* frmGrid_ = nullptr;
    TfrmAnalys* frmAnalys_ = nullptr;
    TfrmF* frmF_ = nullptr;                       // made on first use
    TfrmLateral* frmLateral_ = nullptr;           // made on first use
    TfrmLoadCases* frmLoadCases_ = nullptr;       // made on first use
    TfrmCombinations* frmCombinations_ = nullptr; // made on first use; stays open beside the rest

    QFileDialog* openDialog_ = nullptr;
    SaveFileDialog* saveDialog_ = nullptr;
    StatusBar* statusBar_ = nullptr;
};

} // namespace kestrum
