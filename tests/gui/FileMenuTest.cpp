// File > New and File > Open Recent, and the settings they keep.

#include "framefile/FrameFile.h"
#include "gui/FileDialogs.h"
#include "gui/GuiTestSupport.h"
#include "support/Files.h"
#include "widgets/SaveFileDialog.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QTemporaryDir>

using namespace kestrum;

namespace {

// Three column lines and two storeys, so two span lengths; the single storey height and load stand
// for the whole frame. The counts differ from the start-up frame's 4 and 5, so a test can tell
// from them which frame it has.
const std::string SmallFrame = R"({"columnLines": 3, "storeys": 2, "spanLengths": [5, 6.5],
    "storeyHeights": 3.2, "loads": 1500, "sections": {"E": 2.5e9}})";

} // namespace

// Qt Test runs the private slots in order of declaration, with init and cleanup around each test
// and each data row. The windows are therefore new for every row, while the object itself, and the
// folder it holds, lasts for the whole run.
class FileMenuTest : public QObject, private MainWindowFixture {
    Q_OBJECT

private slots:
    // Closing the main window is part of a test; the test goes on after it.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() { showWindows(); }
    void cleanup() { closeWindows(); }

    void newAsksAboutUnsavedChangesFirst_data();
    void newAsksAboutUnsavedChangesFirst();
    void newNeedsNoQuestionForAFrameWithoutChanges();
    void recentFilesAreTheLastEightNewestFirstEachOnce();
    void everyOpeningAndSavingPutsTheFileFirst_data();
    void everyOpeningAndSavingPutsTheFileFirst();
    void aRecentFileGoneIsDroppedAndNothingElseChanges();
    void clearEmptiesTheListAndGreysTheMenu();
    void aRunThatOpensAndSavesNoFileWritesNoSettings();

private:
    // A frame file in the test's folder.
    QString frameFile(const QString& name) {
        // The folder outlives a single test, so a name several tests use, such as office.json, is
        // written afresh on every call and does not keep what an earlier test saved in it.
        const QString path = folder.filePath(name);
        WriteFile(path.toStdString(), SmallFrame);
        return path;
    }
    // The Open Recent entries as the File menu shows them when it opens.
    QStringList recentEntries() {
        auto* file = child<QMenu>("File1");
        // Unlike exec(), popup() returns at once, so the entries can be read while the menu is
        // open and the menu hidden afterwards.
        file->popup(main->mapToGlobal(QPoint(0, 0)));
        QStringList texts;
        for (QAction* entry : child<QMenu>("OpenRecent1")->actions()) {
            // Only the actions ahead of the first separator count as files. An empty list comes
            // back when the submenu starts with a separator or has no actions.
            if (entry->isSeparator())
                break;
            // Text and tool tip are joined so that one comparison covers both, as in "&1 kept.json
            // | " followed by the full path.
            texts << entry->text() + " | " + entry->toolTip();
        }
        file->hide();
        return texts;
    }
    // As the user chooses it: Alt+F, R, the entry's number.
    void chooseRecent(int number) {
        // The number counts from 1, as the entries' own mnemonics do. Each menu must be visible
        // before it is sent the next key, hence the waiting between the steps.
        press(QKeySequence("Alt+F"));
        auto* file = child<QMenu>("File1");
        QTRY_VERIFY(file->isVisible());
        QTest::keyClick(file, Qt::Key_R);
        auto* recent = child<QMenu>("OpenRecent1");
        QTRY_VERIFY(recent->isVisible());
        // The digit keys have consecutive codes, so 2 gives Qt::Key_2. This holds for 0 to 9,
        // enough for a list of eight.
        QTest::keyClick(recent, Qt::Key(Qt::Key_0 + number));
        QTRY_VERIFY(!file->isVisible());
    }
    // The title as handed to the window system, in which a trailing * stands for unsaved changes.
    // It needs the native window, which exists once main has been shown.
    QString caption() const { return main->windowHandle()->title(); }
    QString status() { return child<QStatusBar>("StatusBar1")->currentMessage(); }

    QTemporaryDir folder;
};

// The file starts with 3 column lines and the edit makes them 6. Cancel and Discard must leave 3
// in the file, and only Save writes 6. Cancel is also the one answer that keeps the edited frame.
void FileMenuTest::newAsksAboutUnsavedChangesFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("renewed");
    QTest::addColumn<int>("savedAxes"); // the file's column lines after the answer
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false << 3;
    QTest::newRow("Discard") << int(QMessageBox::Discard) << true << 3;
    QTest::newRow("Save") << int(QMessageBox::Save) << true << 6;
}

void FileMenuTest::newAsksAboutUnsavedChangesFirst() {
    QFETCH(int, answer);
    QFETCH(bool, renewed);
    QFETCH(int, savedAxes);
    const QString path = frameFile("office.json");
    main->OpenFile(path);
    setCounts(6, 2);
    // A document nobody has touched is the yardstick for what New must produce.
    const FrameDocument fresh;
    const std::string changed = document.FileText();

    // Set up before the key press, because the question appears and is answered while the press is
    // still being handled.
    const WhenModal<QMessageBox> question([&](QMessageBox* box) {
        QCOMPARE(box->text(), QString("Save changes to the frame?"));
        box->button(QMessageBox::StandardButton(answer))->click();
    });
    const int paintsBefore = paintsSoFar;
    press(QKeySequence::New);
    QVERIFY(question.acted());
    // Read back from disk, so this checks what the answer did to the file and not what the window
    // holds.
    QCOMPARE(ReadFrameFile(ReadFile(path.toStdString()), "").Frame.AxisCount, savedAxes);
    // After Cancel the edit, the file name and the mark must all still be there; the checks
    // further down are for a renewed frame only.
    if (!renewed) {
        QCOMPARE(document.FileText(), changed);
        QCOMPARE(caption(), QString("Kestrum Project - office.json*"));
        return;
    }
    QCOMPARE(document.FileText(), fresh.FileText());
    QCOMPARE(document.FilePath(), std::string());
    // office.json brings its own E, so a modulus left over from the old frame would show here.
    QCOMPARE(document.Sections().E, fresh.Sections().E);
    QCOMPARE(child<SpinEdit>("seX")->value(), 4);
    QCOMPARE(child<SpinEdit>("seY")->value(), 5);
    QCOMPARE(child<QLineEdit>("edX")->text(), QString("4"));
    QCOMPARE(child<QLineEdit>("edY")->text(), QString("3"));
    QCOMPARE(caption(), QString("Kestrum Project"));
    // The picture has to be drawn again as well; any number of paints will do.
    QVERIFY(paintsSoFar > paintsBefore);
}

void FileMenuTest::newNeedsNoQuestionForAFrameWithoutChanges() {
    main->OpenFile(frameFile("office.json"));
    press(QKeySequence::New);
    // The file has 3 column lines and 2 storeys, so 4 and 5 can only come from the new frame.
    QCOMPARE(model.AxisCount, 4);
    QCOMPARE(model.StoreyCount, 5);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void FileMenuTest::recentFilesAreTheLastEightNewestFirstEachOnce() {
    QCOMPARE(recentEntries(), QStringList());
    // With nothing to offer, the submenu's own entry in the File menu is greyed.
    QVERIFY(!child<QMenu>("OpenRecent1")->menuAction()->isEnabled());
    for (int i = 1; i <= 9; ++i)
        main->OpenFile(frameFile(QString("frame%1.json").arg(i)));
    // Nine openings leave 9 down to 2, as frame1 falls off the end of a list of eight. Opening 5
    // again takes it from the middle to the top, giving 5, 9, 8, 7, 6, 4, 3, 2.
    main->OpenFile(folder.filePath("frame5.json")); // again: moves up, not in twice
    QStringList expected;
    int number = 0;
    // Each arg() fills the lowest placeholder left, so the first entry reads "&1 frame5.json | "
    // and its path.
    for (int i : {5, 9, 8, 7, 6, 4, 3, 2})
        expected << QString("&%1 frame%2.json | %3")
                        .arg(++number)
                        .arg(i)
                        .arg(folder.filePath(QString("frame%1.json").arg(i)));
    QCOMPARE(recentEntries(), expected);
    QVERIFY(child<QMenu>("OpenRecent1")->menuAction()->isEnabled());

    // The name is shown as it is, an ampersand and all.
    main->OpenFile(frameFile("R&D.json"));
    // In a menu text a single & marks the mnemonic, so the name's own is doubled; the tool tip
    // shows the path unchanged. value(0) gives an empty string for an empty list, which fails the
    // comparison instead of reading out of range.
    QCOMPARE(recentEntries().value(0), "&1 R&&D.json | " + folder.filePath("R&D.json"));
}

void FileMenuTest::everyOpeningAndSavingPutsTheFileFirst_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("list"); // after first.json and second.json were opened
    const QStringList firstOnTop{"first.json", "second.json"};
    QTest::newRow("the open dialog") << "dialog" << firstOnTop;
    QTest::newRow("a drop") << "drop" << firstOnTop;
    QTest::newRow("the program's argument") << "argument" << firstOnTop;
    QTest::newRow("the recent files") << "recent" << firstOnTop;
    QTest::newRow("Save, after the list was cleared") << "save" << QStringList{"second.json"};
    QTest::newRow("Save As") << "save as" << QStringList{"third.json", "second.json", "first.json"};
}

void FileMenuTest::everyOpeningAndSavingPutsTheFileFirst() {
    QFETCH(QString, how);
    QFETCH(QStringList, list);
    const QString first = frameFile("first.json"), second = frameFile("second.json");
    // The file just opened or saved heads the list, so the expected list also tells which path the
    // document must have.
    const QString file = folder.filePath(list.front()); // the frame's file after it
    main->OpenFile(first);
    main->OpenFile(second);
    if (how == "dialog") {
        const WhenModal<QFileDialog> open([&](QFileDialog* dialog) { chooseFile(dialog, first); });
        press(QKeySequence::Open);
        QVERIFY(open.acted());
    } else if (how == "drop") {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(first)});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(main, &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(main, &drop);
        // Waits with the event loop running, so the file may also be opened after the drop event
        // itself has been handled.
        QTRY_COMPARE(QString::fromStdString(document.FilePath()), first);
    } else if (how == "argument") {
        main->OpenFile(first);
    } else if (how == "recent") {
        // second.json was opened last and is entry 1, which makes first.json entry 2.
        chooseRecent(2);
    } else if (how == "save") {
        main->findChild<QAction*>("ClearRecent1")->trigger();
        // An edit gives Save something to write; it goes to second.json, still the frame's file
        // although the list is empty.
        setCounts(5, 2);
        press(QKeySequence::Save);
    } else {
        const WhenModal<SaveFileDialog> save(
            [&](SaveFileDialog* dialog) { chooseFile(dialog, file); });
        press(QKeySequence("Ctrl+Shift+S"));
        QVERIFY(save.acted());
    }
    QCOMPARE(QString::fromStdString(document.FilePath()), file);
    QStringList entries;
    // The size is taken before the entry is appended, so numbering starts at 1. Name and path are
    // filled in by one arg() call, so a % in either is not taken for a placeholder.
    for (const QString& name : list)
        entries << QString("&%1 %2 | %3").arg(entries.size() + 1).arg(name, folder.filePath(name));
    QCOMPARE(recentEntries(), entries);
}

// Only the list and the status bar change: no question about the unsaved changes, no other frame.
void FileMenuTest::aRecentFileGoneIsDroppedAndNothingElseChanges() {
    const QString gone = frameFile("gone.json"), kept = frameFile("kept.json");
    main->OpenFile(gone);
    main->OpenFile(kept);
    // Leaves unsaved changes, so a question would be due if the program went on to replace the
    // frame.
    setCounts(6, 3);
    const std::string before = document.FileText();
    QVERIFY(QFile::remove(gone));

    CaughtErrorBoxes boxes;
    // Here only to show that no question comes; if one did, rejecting it would let the test run on
    // to the check below.
    const WhenModal<QMessageBox> question([](QMessageBox* box) { box->reject(); });
    // kept.json was opened last and is entry 1, so entry 2 is the deleted file.
    chooseRecent(2);
    QVERIFY(!question.acted());
    QCOMPARE(boxes.texts,
             QStringList{gone + "\nThe file no longer exists; it is taken off the recent files."});
    QCOMPARE(recentEntries(), QStringList{"&1 kept.json | " + kept});
    QCOMPARE(document.FileText(), before);
    QCOMPARE(caption(), QString("Kestrum Project - kept.json*"));
    QCOMPARE(status(), QString("Could not open gone.json"));
}

void FileMenuTest::clearEmptiesTheListAndGreysTheMenu() {
    main->OpenFile(frameFile("office.json"));
    QCOMPARE(recentEntries().size(), 1);
    // Triggered directly, without opening the menu; recentEntries() then opens it to see the list
    // as a user would.
    main->findChild<QAction*>("ClearRecent1")->trigger();
    QCOMPARE(recentEntries(), QStringList());
    QVERIFY(!child<QMenu>("OpenRecent1")->menuAction()->isEnabled());
    QCOMPARE(document.FilePath(), folder.filePath("office.json").toStdString()); // the frame stays
}

// The File menu reads the settings; only opening or saving a frame writes them.
void FileMenuTest::aRunThatOpensAndSavesNoFileWritesNoSettings() {
    recentEntries();
    press(QKeySequence::New);
    // Other counts than the start-up 4 and 5, so closing has to ask, and the answer is Discard to
    // keep any file from being written.
    setCounts(5, 6);
    openResultsAnd([](TfrmAnalys* results) { results->close(); });
    const WhenModal<QMessageBox> discard(
        [](QMessageBox* box) { box->button(QMessageBox::Discard)->click(); });
    QVERIFY(main->close());
    QVERIFY(discard.acted());
    // Without NoDotAndDotDot the list would hold "." and ".." even for an empty folder.
    QCOMPARE(QDir(settingsFolder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());

    main->show();
    QVERIFY(QTest::qWaitForWindowActive(main));
    setCounts(4, 5); // the start-up frame again: nothing to ask about
    // The counter-check: opening a file does leave something in this folder, so its being empty
    // above means that nothing was written.
    main->OpenFile(frameFile("office.json"));
    QVERIFY(!QDir(settingsFolder->path()).isEmpty());
}

// Supplies main() with a QApplication. The class is declared in a .cpp file, so the moc output has
// to be included after it.
QTEST_MAIN(FileMenuTest)
#include "FileMenuTest.moc"
