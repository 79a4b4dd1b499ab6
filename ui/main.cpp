#include "model/DecimalMark.h"
#include "model/FrameModel.h"
#include "ui/Windows.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>

int main(int, char* argv[]) {
    // The program takes no arguments: Qt sees only the program's own name.
    int argc = 1;
    QApplication app(argc, argv);
    kestrum::DecimalMark = kestrum::ReadDecimalMark();

    kestrum::FrameModel model;
    kestrum::Windows windows(model);
    kestrum::PlaceForFirstShowing(&windows.frmMain);
    windows.frmMain.show();
    return app.exec();
}
