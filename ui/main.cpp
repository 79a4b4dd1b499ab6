#include "framefile/FrameDocument.h"
#include "numeric/DecimalMark.h"
#include "ui/Windows.h"
#include "widgets/HandlerGuard.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[]) {
    // The one argument the program takes is a frame file; Qt sees only the program's own name.
    const QString frameFile = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // The names the settings (the recent files) are kept under.
    QApplication::setOrganizationName("Kestrum");
    QApplication::setApplicationName("Kestrum");
    kestrum::DecimalMark = kestrum::ReadDecimalMark();

    kestrum::FrameDocument document;
    kestrum::Windows windows(document);
    kestrum::PlaceForFirstShowing(&windows.frmMain);
    windows.frmMain.show();
    if (!frameFile.isEmpty())
        QTimer::singleShot(0, &windows.frmMain, [&] {
            kestrum::RunGuarded([&] { windows.frmMain.OpenFile(frameFile); });
        });
    return app.exec();
}
