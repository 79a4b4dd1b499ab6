// What start-up builds: the program's windows, and nothing the user has not asked for yet.

#include "framefile/FrameDocument.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QFileDialog>
#include <QTest>

using namespace kestrum;

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void noFileDialogIsBuiltUntilTheFirstSave();
};

void StartupTest::noFileDialogIsBuiltUntilTheFirstSave() {
    FrameDocument document;
    Windows windows(document);
    windows.frmMain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&windows.frmMain));
    for (QWidget* widget : QApplication::allWidgets())
        QVERIFY2(!qobject_cast<QFileDialog*>(widget), "a file dialog exists at start-up");
}

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
