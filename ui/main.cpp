#include "model/DecimalMark.h"
#include "model/FrameModel.h"
#include "results/UAnalys.h"
#include "ui/ModalDialog.h"
#include "ui/UGrid.h"
#include "ui/UMain.h"
#include "ui/UW.h"

#include <QApplication>

int main(int, char* argv[]) {
    // The program takes no arguments: Qt sees only the program's own name.
    int argc = 1;
    QApplication app(argc, argv);
    kestrum::DecimalMark = kestrum::ReadDecimalMark();

    kestrum::FrameModel model;
    // The first window created is the main window; the others are created hidden, in this order.
    TfrmMain frmMain(model);
    TfrmW frmW(&frmMain);
    TfrmGrid frmGrid(&frmMain);
    TfrmAnalys frmAnalys(&frmMain);
    frmMain.SetDialogs(&frmW, &frmGrid, &frmAnalys);

    CenterOnDesktop(&frmMain);
    frmMain.show();
    return app.exec();
}
