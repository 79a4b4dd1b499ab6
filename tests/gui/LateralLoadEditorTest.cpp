// Drives the lateral load editor through the main window's Lateral menu: what its grid shows, what
// OK, Cancel and a bad cell leave in the frame, its spreadsheet keys, and pasting a column of
// forces.

#include "gui/GuiTestSupport.h"
#include "ui/UF.h"

#include <QAction>
#include <QClipboard>
#include <QTemporaryDir>

using namespace kestrum;

class LateralLoadEditorTest : public QObject, private MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { showWindows(); }
    void cleanup() { closeWindows(); }

    void gridShowsALevelAForceFromTheTop();
    void okStoresTheForcesAndMarksTheFrameModified();
    void closingOtherwiseChangesNothing();
    void badCellKeepsTheEditorOpen();
    void keysMoveAsInASpreadsheet_data();
    void keysMoveAsInASpreadsheet();
    void pastesAColumnOfForces();

private:
    // Opens the editor with its shortcut and runs action on it, which must close it.
    void edit(const std::function<void(TfrmF*, StringGrid*)>& action);
};

void LateralLoadEditorTest::edit(const std::function<void(TfrmF*, StringGrid*)>& action) {
    const WhenModal<TfrmF> opened([&](TfrmF* dialog) {
        action(dialog, &dialog->sgF());
        if (dialog->isVisible()) { // a failed check left it open
            dialog->reject();
            QFAIL("the editor was left open");
        }
    });
    // A shortcut reaches only the active window; back from a dialog, the platform may not make
    // the main one active again.
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    QTest::keyClick(main, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(opened.acted());
}

void LateralLoadEditorTest::gridShowsALevelAForceFromTheTop() {
    setCounts(3, 4);
    model.LateralLoad[1] = 1000.0 / 3;
    model.LateralLoad[3] = -250;
    model.LateralLoad[5] = 9; // beyond the storeys
    edit([&](TfrmF* dialog, StringGrid* grid) {
        QCOMPARE(dialog->windowTitle(), QString("F (Define lateral loading)"));
        QCOMPARE(grid->colCount(), 2);
        QCOMPARE(grid->rowCount(), 5);
        QCOMPARE(cellText(grid, 0, 0), QString("Level"));
        QCOMPARE(cellText(grid, 1, 0), QString("F (kg)"));
        const QStringList forces{"333.333333333333", "0", "-250", "0"};
        for (int k = 1; k <= 4; ++k) {
            QCOMPARE(cellText(grid, 0, k), QString::number(k));
            QCOMPARE(cellText(grid, 1, k), forces[k - 1]);
        }
        QCOMPARE(QApplication::focusWidget(), editorOf(grid));
        dialog->close();
    });
    // Reached from the menu too.
    QAction* entry = main->findChild<QAction*>("LateralLoads1");
    QCOMPARE(entry->text(), QString("Lateral &loads..."));
    const WhenModal<TfrmF> opened([](TfrmF* dialog) { dialog->close(); });
    entry->trigger();
    QVERIFY(opened.acted());
}

void LateralLoadEditorTest::okStoresTheForcesAndMarksTheFrameModified() {
    QTemporaryDir dir;
    document.MarkSaved(dir.filePath("frame.json").toStdString(), document.FileText());
    QVERIFY(!main->isWindowModified());
    edit([&](TfrmF* dialog, StringGrid* grid) {
        typeInCell(grid, 1, 2, "1e3");
        typeInCell(grid, 1, 5, "-4.50"); // its editor is still open when OK is clicked
        QTest::mouseClick(dialog->findChild<QPushButton*>("Button2"), Qt::LeftButton);
    });
    QCOMPARE(model.LateralLoad[1], 0.0);
    QCOMPARE(model.LateralLoad[2], 1000.0);
    QCOMPARE(model.LateralLoad[5], -4.5);
    QVERIFY(document.HasUnsavedChanges());
    QVERIFY(main->isWindowModified());
    edit([&](TfrmF* dialog, StringGrid* grid) {
        QCOMPARE(cellText(grid, 1, 5), QString("-4.5"));
        dialog->close();
    });
}

void LateralLoadEditorTest::closingOtherwiseChangesNothing() {
    for (const QString how : {"Cancel", "close box", "sgF"}) {
        edit([&](TfrmF* dialog, StringGrid* grid) {
            typeInCell(grid, 1, 1, "9");
            closeWithoutOk(dialog, how);
        });
        QCOMPARE(model.LateralLoad[1], 0.0);
        edit([&](TfrmF* dialog, StringGrid* grid) {
            QCOMPARE(cellText(grid, 1, 1), QString("0"));
            dialog->close();
        });
    }
}

void LateralLoadEditorTest::badCellKeepsTheEditorOpen() {
    CaughtErrorBoxes boxes;
    edit([&](TfrmF* dialog, StringGrid* grid) {
        typeInCell(grid, 1, 1, "500");
        typeInCell(grid, 1, 3, "abc");
        typeInCell(grid, 1, 5, "1e400");
        okIsRefusedAt(dialog, boxes, grid, 1, 3, "'abc' is not a valid floating point value.");
        QTest::keyClicks(editorOf(grid), "300");
        okIsRefusedAt(dialog, boxes, grid, 1, 5, "Floating point overflow.");
        QCOMPARE(model.LateralLoad[1], 0.0);
        QTest::keyClicks(editorOf(grid), "100");
        QTest::mouseClick(dialog->findChild<QPushButton*>("Button2"), Qt::LeftButton);
    });
    QCOMPARE(model.LateralLoad[1], 500.0);
    QCOMPARE(model.LateralLoad[3], 300.0);
    QCOMPARE(model.LateralLoad[5], 100.0);
}

// The default frame's five levels, in the grid's one column of forces.
void LateralLoadEditorTest::keysMoveAsInASpreadsheet_data() {
    QTest::addColumn<int>("from"); // the level current when the keys start
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("cells"); // as compareCells takes them
    QTest::addColumn<QString>("focus");     // as focusPlace tells it
    QTest::newRow("Tab down the levels")
        << 1 << "500 Tab 600 Tab 700" << QStringList{"sgF 1 1 500", "sgF 1 2 600", "sgF 1 3 700"}
        << "sgF 1 3";
    QTest::newRow("Enter down the levels")
        << 2 << "500 Return 600" << QStringList{"sgF 1 2 500", "sgF 1 3 600"} << "sgF 1 3";
    QTest::newRow("Shift+Tab and Shift+Enter up")
        << 4 << "Shift+Tab 8 Shift+Return 9" << QStringList{"sgF 1 3 8", "sgF 1 2 9"} << "sgF 1 2";
    QTest::newRow("typed-over arrows move")
        << 3 << "7 Up 8 Down Down" << QStringList{"sgF 1 3 7", "sgF 1 2 8"} << "sgF 1 4";
    QTest::newRow("Tab leaves from the last level") << 5 << "Tab" << QStringList{} << "Button2";
    QTest::newRow("Enter leaves from the last level, OK untouched")
        << 5 << "Return" << QStringList{} << "Button2";
    QTest::newRow("Shift+Tab leaves from the first level")
        << 1 << "Shift+Tab" << QStringList{} << "Button1";
}

void LateralLoadEditorTest::keysMoveAsInASpreadsheet() {
    QFETCH(int, from);
    QFETCH(QString, keys);
    QFETCH(QStringList, cells);
    QFETCH(QString, focus);
    edit([&](TfrmF* dialog, StringGrid* grid) {
        grid->editCell(1, from);
        pressKeys(keys);
        QVERIFY(dialog->isVisible());
        compareCells(dialog, cells);
        QCOMPARE(focusPlace(), focus);
        closeWithoutOk(dialog, "Cancel");
    });
    QCOMPARE(model.LateralLoad, FrameModel().LateralLoad);
}

// A column copied from a spreadsheet fills the levels from the current one down.
void LateralLoadEditorTest::pastesAColumnOfForces() {
    edit([&](TfrmF* dialog, StringGrid* grid) {
        typeInCell(grid, 1, 2, "");
        QApplication::clipboard()->setText("1000\n2000\n3000\n");
        QTest::keyClick(editorOf(grid), Qt::Key_V, Qt::ControlModifier);
        QTest::mouseClick(dialog->findChild<QPushButton*>("Button2"), Qt::LeftButton);
    });
    const double expected[] = {0, 0, 1000, 2000, 3000, 0};
    for (int k = 1; k <= 5; ++k)
        QCOMPARE(model.LateralLoad[k], expected[k]);
}

QTEST_MAIN(LateralLoadEditorTest)
#include "LateralLoadEditorTest.moc"
