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

#include "model/FrameModel.h"

#include <QScopedPointer>
#include <QWidget>

namespace kestrum {

namespace Ui {
class TfrmMain;
}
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

private:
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
};

} // namespace kestrum
