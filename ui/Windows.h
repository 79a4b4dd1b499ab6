#pragma once

#include "framefile/FrameDocument.h"
#include "ui/UAnalys.h"
#include "ui/UGrid.h"
#include "ui/UMain.h"
#include "ui/UW.h"

namespace kestrum {

// The program's four windows, created once in this order: the main window first, so that it is
// the application's main window, then the load editor, the span editor and the results window,
// hidden until shown modally. Destroyed together, in the reverse order.
struct Windows {
    explicit Windows(kestrum::FrameDocument& document)
        : frmMain(document), frmW(&frmMain), frmGrid(&frmMain), frmAnalys(&frmMain) {
        frmMain.SetDialogs(&frmW, &frmGrid, &frmAnalys);
        frmAnalys.SetDocument(document);
    }

    TfrmMain frmMain;
    TfrmW frmW;
    TfrmGrid frmGrid;
    TfrmAnalys frmAnalys;
};

} // namespace kestrum
