// The program's start-up as ui/main.cpp does it, ending once the preview has first been painted.

#include "framefile/FrameDocument.h"
#include "numeric/DecimalMark.h"
#include "ui/Windows.h"
#include "widgets/PaintBox.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QTimer>

int main(int, char* argv[]) {
    int argc = 1;
    QApplication app(argc, argv);
    kestrum::DecimalMark = kestrum::ReadDecimalMark();

    kestrum::FrameDocument document;
    kestrum::Windows windows(document);
    kestrum::PlaceForFirstShowing(&windows.frmMain);
    auto* preview = windows.frmMain.findChild<kestrum::PaintBox*>("pbPreview");
    QObject::connect(preview, &kestrum::PaintBox::paint, &app,
                     [&app] { QTimer::singleShot(0, &app, &QApplication::quit); });
    windows.frmMain.show();
    return app.exec();
}
