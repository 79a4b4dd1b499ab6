// Writes PNG images of the program's windows, as a new user first sees them, into the folder
// given as the only argument. Run offscreen: QT_QPA_PLATFORM=offscreen.

#include "framefile/FrameDocument.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

namespace {

bool save(QWidget* window, const QString& path) {
    const bool saved = window->grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

// Presses a button that opens a modal window, photographs that window and closes it.
bool photographModal(QWidget* main, const char* button, const QString& path) {
    bool saved = false;
    QTimer::singleShot(200, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            saved = save(modal, path);
            modal->close();
        }
    });
    main->findChild<QPushButton*>(button)->click();
    return saved;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(argv[1]);
    QDir().mkpath(folder.path());

    kestrum::FrameDocument document;
    kestrum::Windows windows(document);
    kestrum::TfrmMain& frmMain = windows.frmMain;
    frmMain.show();
    QApplication::processEvents();

    const bool all =
        save(&frmMain, folder.filePath("main-window.png")) &&
        photographModal(&frmMain, "btnAnalys", folder.filePath("results-window.png")) &&
        photographModal(&frmMain, "btnGrid", folder.filePath("span-editor.png")) &&
        photographModal(&frmMain, "btnW", folder.filePath("load-editor.png"));
    return all ? 0 : 1;
}
