// The main window's status bar: what each command says it did, and the tips
// shown over it.

#include "framefile/FrameFile.h"
#include "gui/FileDialogs.h"
#include "gui/GuiTestSupport.h"
#include "support/Files.h"
#include "widgets/SaveFileDialog.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>

using namespace kestrum;

// Runs main window commands by shortcut or direct call and compares the text left in the status
// bar. The data table pairs a command's name with its message, and the test uses the row's name to
// choose what to do, so a new row needs a matching branch. A second test lays a menu's status tip
// over such a message and checks that the message returns.
class StatusBarTest : public QObject, private MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { showWindows(); }
    void cleanup() { closeWindows(); }

    void eachCommandSaysWhatItDid_data();
    void eachCommandSaysWhatItDid();
    void aMenusStatusTipShowsOverTheMessageWhilePointedAt();

private:
    QStatusBar* statusBar() { return child<QStatusBar>("StatusBar1"); }
};

void StatusBarTest::eachCommandSaysWhatItDid_data() {
    // After the command the row is named after.
    QTest::addColumn<QString>("message");
    QTest::newRow("open") << "Opened office.json";
    QTest::newRow("save") << "Saved office.json";
    QTest::newRow("save as") << "Saved copy.json";
    QTest::newRow("new") << "New frame";
    QTest::newRow("analyse") << "Analysed 4 x 6 frame";
    QTest::newRow("export") << "Exported Kestrum-Report.pdf";
    // A cancelled export leaves the bar as empty as it was before the command.
    QTest::newRow("export cancelled") << "";
}

void StatusBarTest::eachCommandSaysWhatItDid() {
    QFETCH(QString, message);
    const QString command = QTest::currentDataTag();
    QTemporaryDir dir;
    const QString office = dir.filePath("office.json");
    // The file is written from the fixture's own model, so opening it reads a valid frame.
    WriteFile(office.toStdString(), FrameFileText(model));
    QCOMPARE(statusBar()->currentMessage(), QString()); // nothing done yet

    if (command == "open") {
        main->OpenFile(office);
    } else if (command == "save") {
        main->OpenFile(office);
        // The counts are changed after opening, so that there is something new to save.
        setCounts(5, 2);
        press(QKeySequence::Save);
    } else if (command == "save as") {
        const WhenModal<SaveFileDialog> save(
            [&](SaveFileDialog* dialog) { chooseFile(dialog, dir.filePath("copy")); });
        press(QKeySequence("Ctrl+Shift+S"));
        // Tells a dialog that never came from one that was answered but left the wrong message.
        QVERIFY(save.acted());
    } else if (command == "new") {
        press(QKeySequence::New);
    } else if (command == "analyse") {
        setCounts(4, 6);
        openResultsAnd([](TfrmAnalys* results) { results->close(); });
    } else {
        // Serves both export rows: one confirms a name without its suffix, the other rejects the
        // dialog.
        const WhenModal<SaveFileDialog> exportReport([&](SaveFileDialog* dialog) {
            if (command == "export")
                chooseFile(dialog, dir.filePath("Kestrum-Report"));
            else
                dialog->reject();
        });
        press(QKeySequence("Ctrl+R"));
        QVERIFY(exportReport.acted());
    }
    QCOMPARE(statusBar()->currentMessage(), message);
}

// As in a QMainWindow; the message is back once the menu closes.
void StatusBarTest::aMenusStatusTipShowsOverTheMessageWhilePointedAt() {
    QTemporaryDir dir;
    const QString office = dir.filePath("office.json");
    WriteFile(office.toStdString(), FrameFileText(model));
    main->OpenFile(office);
    auto* help = child<QMenu>("Help1");
    // popup() returns at once, unlike exec(), so the test can go on while the menu is open.
    help->popup(main->mapToGlobal(QPoint(0, 0)));
    QTRY_VERIFY(help->isVisible());
    help->setActiveAction(main->findChild<QAction*>("UserGuide1"));
    QCOMPARE(statusBar()->currentMessage(), QString("Open the user guide"));
    help->hide();
    // Waits, because the message may return only after further events have been handled.
    QTRY_COMPARE(statusBar()->currentMessage(), QString("Opened office.json"));
}

QTEST_MAIN(StatusBarTest)
#include "StatusBarTest.moc"
