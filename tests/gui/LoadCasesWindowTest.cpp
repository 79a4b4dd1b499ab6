// The load cases editor: its edits reach the document as they are typed, GO's fill of the imposed
// loads, the presets and the rows of the combinations, the grids' spreadsheet keys, Cancel putting
// the document back, and OK
// refusing a bad cell or a bad combination with the cell made current.

#include "gui/GuiTestSupport.h"
#include "numeric/Errors.h"
#include "numeric/Extended.h"
#include "numeric/NumberText.h"
#include "ui/ULoadCases.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

using namespace kestrum;

// The tests act on the editor inside openAnd, where it is still open, and check what must outlast
// it once openAnd has returned. The model and document read there are the main window's own, so a
// value found in them before OK shows that the edit went through at once.
class LoadCasesWindowTest : public QObject, private MainWindowFixture {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each data row too, so a row starts with new windows
    // and sees nothing of the edits of the row before.
    void init() { showWindows(); }
    void cleanup() { closeWindows(); }

    void editsReachTheDocumentAsTheyAreTyped();
    void keysMoveAsInASpreadsheet_data();
    void keysMoveAsInASpreadsheet();
    void aClickBackOnTheCurrentCellSelectsItsText();
    void goSetsTheImposedLoads_data();
    void goSetsTheImposedLoads();
    void goRefusesABadValue_data();
    void goRefusesABadValue();
    void cancelPutsTheDocumentBack();
    void okRefusesABadCell_data();
    void okRefusesABadCell();

private:
    // Opens the editor from the Loads menu by its shortcut and runs action on it.
    void openAnd(const std::function<void(TfrmLoadCases*)>& action) {
        QCOMPARE(child<QAction>("LoadCases1")->text(), QString("Load &cases..."));
        // Set up before the key press, because the modal editor holds that press until it closes;
        // the action has to run from within.
        const WhenModal<TfrmLoadCases> opened([&](TfrmLoadCases* editor) {
            QCOMPARE(editor->windowTitle(), QString("Load cases"));
            action(editor);
            if (editor->isVisible()) { // a failed check left it open
                // A failed check returns only from the action, so control still comes here. The
                // editor is rejected before QFAIL, which returns at once; left open, it would keep
                // the key press below from ever returning.
                editor->reject();
                QFAIL("the editor was left open");
            }
        });
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        QTest::keyClick(main, Qt::Key_K, Qt::ControlModifier);
        // Without this, a shortcut that opened nothing would pass unnoticed, since none of the
        // action's checks would have run.
        QVERIFY(opened.acted());
    }
    static void click(TfrmLoadCases* editor, const char* button) {
        QTest::mouseClick(editor->findChild<QPushButton*>(button), Qt::LeftButton);
    }
    // GO with the value typed into edQ, the target picked in cbQ.
    static void go(TfrmLoadCases* editor, const QString& value, int target) {
        fillWithGo(editor->findChild<QLineEdit*>("edQ"), editor->findChild<QComboBox*>("cbQ"),
                   editor->findChild<QPushButton*>("btnQGo"), value, target);
    }
    // Imposed loads told apart by span and storey.
    void setDistinctImposedLoads() {
        // Four axes bound three spans, hence j stops below AxisCount. Span 2, storey 3 gets 203
        // and span 3, storey 2 gets 302, so swapped indexes or a fill of the wrong storey show up.
        for (int j = 1; j < model.AxisCount; ++j)
            for (int k = 1; k <= model.StoreyCount; ++k)
                model.ImposedLoad[j][k] = 100 * j + k;
    }
};

void LoadCasesWindowTest::editsReachTheDocumentAsTheyAreTyped() {
    int changes = 0;
    document.SetChangeListener([&] { ++changes; });
    openAnd([&](TfrmLoadCases* editor) {
        StringGrid* q = &editor->sgQ();
        // The headings name the units: kg/m for the loads, kg for the forces, none for factors.
        QCOMPARE(cellText(q, 0, 0), QString("Q (kg/m)"));
        QCOMPARE(cellText(&editor->sgF(), 1, 0), QString("F (kg)"));
        QCOMPARE(cellText(&editor->sgCombinations(), 2, 0), QString::fromUtf8("\u03b3G"));
        QCOMPARE(cellText(q, 2, 1), QString("0")); // span 2, storey 1
        // A cell is given as column, then row; in sgQ these are the span and the storey, in the
        // order of ImposedLoad's indexes. Row 0 and column 0 hold the headings.
        typeInCell(q, 2, 1, "250");
        QCOMPARE(model.ImposedLoad[2][1], 250.0);
        typeInCell(&editor->sgF(), 1, 3, "1500"); // level 3
        QCOMPARE(model.LateralLoad[3], 1500.0);
        StringGrid* list = &editor->sgCombinations();
        QCOMPARE(cellText(list, 1, 1), QString("1.35G + 1.5Q"));
        typeInCell(list, 4, 1, "0.5"); // γW
        // The list's rows count from 1 and Combinations() from 0, so row 1 is element 0. Columns 1
        // to 4 are the name and the factors of G, Q and W.
        QCOMPARE(document.Combinations()[0].W, 0.5);
        typeInCell(list, 1, 1, "Mine");
        QCOMPARE(document.Combinations()[0].Name, std::string("Mine"));
        click(editor, "btnAsce7");
        // A preset replaces the whole list, so the name and the factor typed above are gone.
        QCOMPARE(document.Combinations(), Asce7Combinations());
        click(editor, "btnAdd");
        QCOMPARE(document.Combinations().size(), Asce7Combinations().size() + 1);
        // The new row goes to the end and starts with values OK would accept: a name that is not
        // empty and factors that are not negative.
        QCOMPARE(document.Combinations().back(), (LoadCombination{"Combination 7", 1, 0, 0}));
        // Remove takes the row of the current cell. With the first one gone, the second of the
        // preset comes to the front.
        list->setCurrentCell(1, 1);
        click(editor, "btnRemove");
        QCOMPARE(document.Combinations().front().Name, std::string("1.2D + 1.6L"));
        click(editor, "btnEn1990");
        QCOMPARE(document.Combinations(), En1990Combinations());
        // Setting the index from code sends currentIndexChanged but not activated, so the editor
        // has to follow the former for the document to change here.
        editor->cbMethod().setCurrentIndex(1);
        QCOMPARE(document.ChosenLateralMethod(), LateralMethod::Cantilever);
        click(editor, "Button2");
        QVERIFY(!editor->isVisible());
    });
    // Only asks that the listener was told at all; how many calls the typing makes is left open.
    QVERIFY(changes > 0);
    QCOMPARE(model.ImposedLoad[2][1], 250.0);
    QCOMPARE(document.ChosenLateralMethod(), LateralMethod::Cantilever);
}

// The default frame: sgQ has spans 1 to 3 by storeys 1 to 5, sgF levels 1 to 5, and the list
// the seven EN 1990 combinations, a name and three factors each.
void LoadCasesWindowTest::keysMoveAsInASpreadsheet_data() {
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QPoint>("from"); // the cell current when the keys start
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("cells"); // as compareCells takes them
    QTest::addColumn<QString>("focus");     // as focusPlace tells it
    // The last column checks that sgF is still 0: the third number ends the row of spans and
    // nothing spills into the next grid.
    QTest::newRow("Tab along a row")
        << "sgQ" << QPoint(1, 1) << "500 Tab 600 Tab 700"
        << QStringList{"sgQ 1 1 500", "sgQ 2 1 600", "sgQ 3 1 700", "sgF 1 1 0"} << "sgQ 3 1";
    // From the last span of storey 1, Tab goes on to the first span of storey 2.
    QTest::newRow("Tab wraps to the next row")
        << "sgQ" << QPoint(3, 1) << "Tab 5" << QStringList{"sgQ 3 1 0", "sgQ 1 2 5"} << "sgQ 1 2";
    // Cell 3 5 is the corner of the grid, so Tab goes to the next control. The 9 lands in sgF,
    // which shows that its cell is ready for typing on arrival.
    QTest::newRow("Tab leaves from the last cell")
        << "sgQ" << QPoint(3, 5) << "Tab 9" << QStringList{"sgQ 3 5 0", "sgF 1 1 9"} << "sgF 1 1";
    QTest::newRow("Shift+Tab back along a row")
        << "sgQ" << QPoint(2, 1) << "Shift+Tab 4" << QStringList{"sgQ 1 1 4"} << "sgQ 1 1";
    QTest::newRow("Shift+Tab wraps to the row above")
        << "sgQ" << QPoint(1, 2) << "Shift+Tab" << QStringList{} << "sgQ 3 1";
    // Going back enters sgQ at cell 1 1, not at its last cell.
    QTest::newRow("Shift+Tab leaves from the first cell")
        << "sgF" << QPoint(1, 1) << "Shift+Tab" << QStringList{} << "sgQ 1 1";
    QTest::newRow("Enter moves down") << "sgQ" << QPoint(1, 1) << "500 Return 600"
                                      << QStringList{"sgQ 1 1 500", "sgQ 1 2 600"} << "sgQ 1 2";
    // Enter runs down a column where Tab runs along a row: below storey 5 of span 1 comes storey 1
    // of span 2.
    QTest::newRow("Enter wraps to the next column")
        << "sgQ" << QPoint(1, 5) << "Return" << QStringList{} << "sgQ 2 1";
    QTest::newRow("Shift+Enter moves up")
        << "sgQ" << QPoint(2, 3) << "Shift+Return" << QStringList{} << "sgQ 2 2";
    QTest::newRow("Shift+Enter wraps to the column before")
        << "sgQ" << QPoint(2, 1) << "Shift+Return" << QStringList{} << "sgQ 1 5";
    // The test also checks that the editor is still visible, so Enter here must move the focus and
    // not press OK.
    QTest::newRow("Enter leaves from the last cell, OK untouched")
        << "sgQ" << QPoint(3, 5) << "Return" << QStringList{} << "sgF 1 1";
    // Left takes 1200 to cell 1 1 and Right comes back to 2 1, where 30 replaces the earlier 1200
    // instead of being added to it. Down fills 2 2 with 40 and Up returns, so 2 1 ends as 30.
    QTest::newRow("arrows move once the text was typed over")
        << "sgQ" << QPoint(2, 1) << "1200 Left 1200 Right 30 Down 40 Up"
        << QStringList{"sgQ 1 1 1200", "sgQ 2 1 30", "sgQ 2 2 40"} << "sgQ 2 1";
    QTest::newRow("arrows move from a cell just reached")
        << "sgQ" << QPoint(2, 2) << "Right Left Left" << QStringList{} << "sgQ 1 2";
    // F2 leaves the caret after 123. Two Lefts put it after the 1, and 9 makes 1923; Right passes
    // the 2, and 5 makes 19253. The focus stays in the cell throughout.
    QTest::newRow("after F2 Left and Right move the caret")
        << "sgQ" << QPoint(1, 1) << "123 F2 Left Left 9 Right 5" << QStringList{"sgQ 1 1 19253"}
        << "sgQ 1 1";
    // The 2 replaces the whole name of the second combination, since a cell reached by Tab has its
    // text selected.
    QTest::newRow("Tab from a combination's last factor to the next name")
        << "sgCombinations" << QPoint(4, 1) << "Tab 2"
        << QStringList{"sgCombinations 4 1 0", "sgCombinations 1 2 2"} << "sgCombinations 1 2";
    QTest::newRow("Tab leaves the list from its last cell")
        << "sgCombinations" << QPoint(4, 7) << "Tab" << QStringList{} << "btnEn1990";
}

// Keys typed as a person would, from a cell made current: the cells they fill, the document
// following at once, and where the focus ends, with the whole text of a cell arrived at selected.
void LoadCasesWindowTest::keysMoveAsInASpreadsheet() {
    QFETCH(QString, grid);
    QFETCH(QPoint, from);
    QFETCH(QString, keys);
    QFETCH(QStringList, cells);
    QFETCH(QString, focus);
    openAnd([&](TfrmLoadCases* editor) {
        // The point's x is the column and its y the row, as editCell takes them.
        editor->findChild<StringGrid*>(grid)->editCell(from.x(), from.y());
        pressKeys(keys);
        QVERIFY(editor->isVisible());
        compareCells(editor, cells);
        QCOMPARE(focusPlace(), focus);
        // When the keys end in a digit the text has just been typed and is not selected. Otherwise
        // the last key was a move, and the cell it reached must have all its text selected; a
        // button with the focus gives a null cell and passes.
        if (!keys.back().isDigit()) {
            auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(!cell || cell->selectedText() == cell->text());
        }
        for (const QString& cell : cells) {
            // An entry reads grid, column, row, text: "sgQ 2 1 600" asks for 600 in
            // ImposedLoad[2][1]. Only sgQ is looked up in the model here; the other grids are
            // checked by their cells alone.
            const QStringList part = cell.split(' ');
            if (part[0] == "sgQ")
                QCOMPARE(model.ImposedLoad[part[1].toInt()][part[2].toInt()], part[3].toDouble());
        }
        closeWithoutOk(editor, "Cancel");
    });
}

// Back from another control, a click on the current cell selects its whole text, so that typing
// replaces it; the next click places the caret.
void LoadCasesWindowTest::aClickBackOnTheCurrentCellSelectsItsText() {
    openAnd([&](TfrmLoadCases* editor) {
        StringGrid* q = &editor->sgQ();
        typeInCell(q, 2, 1, "750");
        // Typing in the other grid takes the focus away from sgQ, whose current cell stays 2 1.
        // The click that follows is therefore one that comes back.
        typeInCell(&editor->sgF(), 1, 2, "20");
        QLineEdit* cell = editorOf(q);
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        QVERIFY(cell->hasFocus());
        QCOMPARE(cell->selectedText(), QString("750"));
        QTest::keyClick(cell, '1');
        // The 1 replaces 750 because the text was selected; with just a caret in it the cell would
        // hold four digits.
        QCOMPARE(cellText(q, 2, 1), QString("1"));
        QCOMPARE(model.ImposedLoad[2][1], 1.0);
        // With the caret placed, Left moves it in the text rather than to the cell before.
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        QVERIFY(!cell->hasSelectedText());
        // The cell holds "1", so after Left the caret stands before it whichever side the click
        // chose, and 5 gives "51". Had Left moved to another cell, the focus check would fail.
        pressKeys("Left 5");
        QCOMPARE(focusPlace(), QString("sgQ 2 1"));
        QCOMPARE(cellText(q, 2, 1), QString("51"));
        closeWithoutOk(editor, "Cancel");
    });
}

// target: 0 every beam, k the beams of storey k.
void LoadCasesWindowTest::goSetsTheImposedLoads_data() {
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<double>("stored");
    // The cell shows the number written anew, not the text as typed: 2.50 becomes 2.5, and 1e3 in
    // the next row becomes 1000.
    QTest::newRow("All") << 0 << "2.50"
                         << "2.5" << 2.5;
    QTest::newRow("storey 2") << 2 << "1e3"
                              << "1000" << 1000.0;
    // A negative load is accepted, unlike a negative factor in a combination.
    QTest::newRow("last storey") << 5 << "-300"
                                 << "-300" << -300.0;
}

void LoadCasesWindowTest::goSetsTheImposedLoads() {
    QFETCH(int, target);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(double, stored);
    setDistinctImposedLoads();
    int changes = 0;
    document.SetChangeListener([&] { ++changes; });
    openAnd([&](TfrmLoadCases* editor) {
        auto* targets = editor->findChild<QComboBox*>("cbQ");
        QVERIFY(targets);
        QStringList items{"All"};
        for (int k = 1; k <= 5; ++k)
            items << QString("Row = %1").arg(k);
        QCOMPARE(targets->count(), items.size());
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(targets->itemText(i), items[i]);
        go(editor, typed, target);
        // Filling all fifteen cells counts as one change, not one per cell. As the listener was
        // set before the editor opened, this also shows that opening it and typing the value
        // report none.
        QCOMPARE(changes, 1);
        StringGrid* q = &editor->sgQ();
        for (int k = 1; k <= 5; ++k) {
            QCOMPARE(cellText(q, 0, k), QString::number(k));
            for (int j = 1; j <= 3; ++j) {
                // With target 2, cells 1 2, 2 2 and 3 2 take the new value while 1 1 keeps 101 and
                // 3 3 keeps 303; with target 0 no cell keeps its number.
                const bool set = target == 0 || k == target;
                QCOMPARE(cellText(q, j, k), set ? written : QString::number(100 * j + k));
                QCOMPARE(model.ImposedLoad[j][k], set ? stored : 100 * j + k);
            }
        }
        click(editor, "Button2");
        QVERIFY(!editor->isVisible());
    });
    // Looks once more after OK has closed the editor, at a beam the fill covered: storey 1 for
    // All, otherwise the target storey.
    QCOMPARE(model.ImposedLoad[3][target == 0 ? 1 : target], stored);
}

void LoadCasesWindowTest::goRefusesABadValue_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("not a number") << "4x"
                                  << "'4x' is not a valid floating point value.";
    // An empty value is an error and is not read as 0, which would wipe the loads.
    QTest::newRow("empty") << ""
                           << "'' is not a valid floating point value.";
    QTest::newRow("beyond doubles") << "1e400"
                                    << "Floating point overflow.";
}

void LoadCasesWindowTest::goRefusesABadValue() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    setDistinctImposedLoads();
    // Taken after the distinct loads are set, so it holds them and any load GO overwrote would
    // show in the comparison.
    const std::string before = document.FileText();
    openAnd([&](TfrmLoadCases* editor) {
        CaughtErrorBoxes boxes;
        // Target 0 aims at all beams, so even a partial fill before the refusal would be seen in
        // the cells below.
        go(editor, typed, 0);
        QCOMPARE(boxes.texts, QStringList{message});
        QVERIFY(editor->isVisible());
        for (int j = 1; j <= 3; ++j)
            for (int k = 1; k <= 5; ++k)
                QCOMPARE(cellText(&editor->sgQ(), j, k), QString::number(100 * j + k));
        QCOMPARE(document.FileText(), before);
        closeWithoutOk(editor, "Cancel");
    });
}

void LoadCasesWindowTest::cancelPutsTheDocumentBack() {
    const std::string before = document.FileText();
    // The passes share one main window, so each starts from what the one before put back.
    for (const QString how : {"Cancel", "close box", "sgQ"}) {
        openAnd([&](TfrmLoadCases* editor) {
            typeInCell(&editor->sgQ(), 1, 1, "300");
            click(editor, "btnAsce7");
            editor->cbMethod().setCurrentIndex(1);
            // Proves that the edit had reached the model; without it, a document that never
            // changed would also pass the comparison after closing.
            QCOMPARE(model.ImposedLoad[1][1], 300.0);
            closeWithoutOk(editor, how);
        });
        QCOMPARE(document.FileText(), before);
        QCOMPARE(document.Combinations(), En1990Combinations());
    }
}

// grid: 0 the imposed loads, 1 the forces, 2 the combinations.
void LoadCasesWindowTest::okRefusesABadCell_data() {
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Takes the expected message from the same reading and the same wording as the editor, so the
    // rows do not repeat them. A text that reads without error gives an empty string.
    const auto parseError = [](const char* text) {
        try {
            StoreDouble(ParseNumber(text)); // as a cell is read
        } catch (const KestrumError& error) {
            return QString::fromStdString(ErrorBoxText(error.what()));
        }
        return QString();
    };
    QTest::newRow("imposed load") << 0 << 3 << 2 << "4x" << parseError("4x");
    QTest::newRow("force") << 1 << 1 << 5 << "1e999" << parseError("1e999");
    QTest::newRow("missing factor") << 2 << 3 << 2 << "" << parseError("");
    // Row 3 is combination 3 in the message: both count from 1. A factor of 0 is allowed; only one
    // below it is refused.
    QTest::newRow("negative G") << 2 << 2 << 3 << "-0.1"
                                << "combination 3, G: must be 0 or more.";
    QTest::newRow("negative Q") << 2 << 3 << 4 << "-1"
                                << "combination 4, Q: must be 0 or more.";
    QTest::newRow("empty name") << 2 << 1 << 2 << ""
                                << "combination 2, name: must not be empty.";
    // The fifth combination takes the second one's name. The later of the two is the one refused
    // and made current, and the message points back to the earlier.
    QTest::newRow("repeated name") << 2 << 1 << 5 << "1.35G + 1.5Q + 0.9W"
                                   << "combination 5, name: is also the name of combination 2.";
}

void LoadCasesWindowTest::okRefusesABadCell() {
    QFETCH(int, grid);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(QString, message);
    const std::string before = document.FileText();
    openAnd([&](TfrmLoadCases* editor) {
        // In the order of the data's grid column: 0, 1, 2.
        StringGrid* grids[] = {&editor->sgQ(), &editor->sgF(), &editor->sgCombinations()};
        typeInCell(grids[grid], col, row, text);
        // Made after the typing, so it catches just what OK puts up.
        CaughtErrorBoxes boxes;
        okIsRefusedAt(editor, boxes, grids[grid], col, row, message);
        closeWithoutOk(editor, "Cancel");
    });
    // What the typing put in on the way, a number that read, is taken back.
    QCOMPARE(document.FileText(), before);
}

QTEST_MAIN(LoadCasesWindowTest)
#include "LoadCasesWindowTest.moc"
