// Drives the uniform load editor through the main window's "Uniform W..." button: what its grid
// and list show, GO, what OK, Cancel and a bad cell leave in the model, its keys, place and size.

#include "gui/GuiTestSupport.h"
#include "ui/UW.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>

using namespace kestrum;

// Tests the editor as a user meets it: a test prepares the shared model, opens the editor through
// edit, types and clicks inside the callback, and compares the grid's texts there. Once edit has
// returned, it reads the form's result and the model to see what the closing stored. The same form
// object serves every opening within a test, so several tests open it twice to see what is read
// afresh from the model and what the form remembers. The _data methods supply the rows that the
// test of the same name fetches.
class LoadEditorTest : public QObject, private MainWindowFixture {
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and again for each data row, so the widget
    // pointers are looked up anew after each showWindows.
    void init();
    void cleanup();

    void gridShowsTheModel_data();
    void gridShowsTheModel();
    void okStoresEveryTextAgainWithoutRedrawing();
    void okStoresTypedTexts_data();
    void okStoresTypedTexts();
    void closingOtherwiseChangesNothing_data();
    void closingOtherwiseChangesNothing();
    void badCellKeepsTheEditorOpen_data();
    void badCellKeepsTheEditorOpen();
    void goFillsCells_data();
    void goFillsCells();
    void goRejectsABadText_data();
    void goRejectsABadText();
    void keys();
    void focusBackSelectsTheCurrentCellsText_data();
    void focusBackSelectsTheCurrentCellsText();
    void removedLoadsComeBack();
    void settingsPlaceAndSize();

private:
    // Presses "Uniform W..." and runs action on the open editor, which must close it.
    void edit(const std::function<void(TfrmW*)>& action) { openDialog("btnW", frmW, action); }
    // Types the value into edW, picks the list's item with the arrow keys and clicks GO.
    void go(const QString& value, int item);

    // Points to a member of windows, so it is not owned here and must not be deleted.
    TfrmW* frmW = nullptr;
    // This and the next two are found by object name and type. findChild returns null when nothing
    // matches, so a widget renamed in the form must be renamed in init too.
    StringGrid* sgW = nullptr;
    QComboBox* cbW = nullptr;
    QLineEdit* edW = nullptr;
};

void LoadEditorTest::init() {
    showWindows();
    frmW = &windows->frmW;
    sgW = frmW->findChild<StringGrid*>("sgW");
    cbW = frmW->findChild<QComboBox*>("cbW");
    edW = frmW->findChild<QLineEdit*>("edW");
}

void LoadEditorTest::cleanup() {
    closeWindows();
}

// The item is an index into the list: 0 is "All" and k is "Row = k", so go("250", 2) fills storey
// 2 in every span.
void LoadEditorTest::go(const QString& value, int item) {
    fillWithGo(edW, cbW, frmW->findChild<QPushButton*>("btnGo"), value, item);
}

void LoadEditorTest::gridShowsTheModel_data() {
    QTest::addColumn<int>("axes");
    QTest::addColumn<int>("storeys");
    QTest::newRow("smallest frame") << 2 << 1;
    QTest::newRow("start-up frame") << 4 << 5;
    QTest::newRow("largest frame") << 20 << 20;
}

// Each cell gets a value that names its place: span 2, storey 3 holds 203.5, while swapped indices
// would show 302.5. Storeys stop at 20, so no two cells share a value.
void LoadEditorTest::gridShowsTheModel() {
    QFETCH(int, axes);
    QFETCH(int, storeys);
    setCounts(axes, storeys);
    for (int j = 1; j < axes; ++j) {
        for (int k = 1; k <= storeys; ++k)
            model.BeamLoad[j][k] = 100 * j + k + 0.5;
    }
    edit([&](TfrmW* dialog) {
        // One heading column plus axes - 1 spans, and one heading row plus the storeys: 4 axes and
        // 5 storeys make 4 columns and 6 rows.
        QCOMPARE(sgW->colCount(), axes);
        QCOMPARE(sgW->rowCount(), storeys + 1);
        QCOMPARE(cellText(sgW, 0, 0), QString());
        for (int j = 1; j < axes; ++j)
            QCOMPARE(cellText(sgW, j, 0), QString("%1 to %2").arg(j).arg(j + 1));
        for (int k = 1; k <= storeys; ++k) {
            QCOMPARE(cellText(sgW, 0, k), QString::number(k));
            for (int j = 1; j < axes; ++j)
                QCOMPARE(cellText(sgW, j, k), QString::number(100 * j + k + 0.5));
        }
        QStringList items{"All"};
        for (int k = 1; k <= storeys; ++k)
            items << QString("Row = %1").arg(k);
        QCOMPARE(cbW->count(), items.size());
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(cbW->itemText(i), items[i]);
        QCOMPARE(cbW->currentIndex(), 0);
        // Only the largest frame has more cells than the grid can show.
        QCOMPARE(sgW->horizontalScrollBar()->maximum() > 0, axes == 20);
        QCOMPARE(sgW->verticalScrollBar()->maximum() > 0, storeys == 20);
        dialog->close();
    });
}

// OK reads the shown cells back from their texts, even when nothing was typed. A load with more
// digits than its text therefore changes slightly, while loads outside the grid keep their values.
void LoadEditorTest::okStoresEveryTextAgainWithoutRedrawing() {
    // This double needs more than 15 digits, so the value read back differs from it. That
    // difference is what shows that OK stored the text.
    model.BeamLoad[2][3] = 1000.0 / 3;
    // With 4 axes and 5 storeys the grid covers spans 1 to 3 and storeys 1 to 5, so this load and
    // the next each lie just one step outside.
    model.BeamLoad[4][1] = 5; // beyond the counts: neither shown nor changed
    model.BeamLoad[1][6] = 5;
    edit([&](TfrmW* dialog) {
        QCOMPARE(cellText(sgW, 2, 3), QString("333.333333333333"));
        auto* ok = dialog->findChild<QPushButton*>("Button2");
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Return);
    });
    // The result outlives the closed dialog and is read afterwards: 1 after OK, 2 after the other
    // ways of closing tried in closingOtherwiseChangesNothing.
    QCOMPARE(frmW->result(), 1);
    QCOMPARE(paints, 0);
    QCOMPARE(model.BeamLoad[2][3], 333.333333333333); // through its 15-digit text
    QCOMPARE(model.BeamLoad[3][5], 1000.0);
    QCOMPARE(model.BeamLoad[4][1], 5.0);
    QCOMPARE(model.BeamLoad[1][6], 5.0);
}

// shownNext is the text at the next opening. It is made from the stored number, not kept as typed,
// so "4.50" returns as "4.5" and "1e3" as "1000".
void LoadEditorTest::okStoresTypedTexts_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shownNext");
    QTest::newRow("trailing zeros") << "4.50" << 4.5 << "4.5";
    QTest::newRow("exponent") << "1e3" << 1000.0 << "1000";
    QTest::newRow("large exponent") << "2.5E20" << 2.5e20 << "2.5E20";
    QTest::newRow("negative") << "-750" << -750.0 << "-750";
    QTest::newRow("zero") << "0" << 0.0 << "0";
}

// Two cells are typed so that both paths are covered: one whose editor has moved on to another
// cell, and one whose text must be taken from the editor still open at OK.
void LoadEditorTest::okStoresTypedTexts() {
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(QString, shownNext);
    edit([&](TfrmW* dialog) {
        typeInCell(sgW, 2, 3, typed);
        typeInCell(sgW, 3, 5, typed); // its editor is still open when OK is clicked
        QTest::mouseClick(dialog->findChild<QPushButton*>("Button2"), Qt::LeftButton);
    });
    QCOMPARE(frmW->result(), 1);
    QCOMPARE(model.BeamLoad[2][3], stored);
    QCOMPARE(model.BeamLoad[3][5], stored);
    // The neighbour below the first typed cell still has the default load, so the text went into
    // that cell alone.
    QCOMPARE(model.BeamLoad[2][4], 1000.0);

    edit([&](TfrmW* dialog) {
        QCOMPARE(cellText(sgW, 2, 3), shownNext);
        QCOMPARE(cellText(sgW, 3, 5), shownNext);
        dialog->close();
    });
}

void LoadEditorTest::closingOtherwiseChangesNothing_data() {
    QTest::addColumn<QString>("how"); // as closeWithoutOk takes it
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("Esc in edW") << "edW";
    QTest::newRow("Esc on GO") << "btnGo";
    QTest::newRow("close box") << "close box";
}

// Cells typed and filled by GO, then abandoned: the next opening shows the model again, while
// edW keeps its text and the list is back at "All".
void LoadEditorTest::closingOtherwiseChangesNothing() {
    QFETCH(QString, how);
    // A copy of the whole model, taken before the editor opens, to compare with after it closes.
    const FrameModel before = model;
    edit([&](TfrmW* dialog) {
        typeInCell(sgW, 1, 1, "9");
        go("250", 2);
        QCOMPARE(cellText(sgW, 3, 2), QString("250"));
        closeWithoutOk(dialog, how);
    });
    QCOMPARE(frmW->result(), 2);
    QCOMPARE(paints, 0);
    QCOMPARE(model.BeamLoad, before.BeamLoad);

    edit([&](TfrmW* dialog) {
        QCOMPARE(cellText(sgW, 1, 1), QString("1000"));
        QCOMPARE(cellText(sgW, 3, 2), QString("1000"));
        QCOMPARE(edW->text(), QString("250"));
        QCOMPARE(cbW->currentIndex(), 0);
        // "All" and five storeys. The list is filled for the second time here, and entries left
        // from the first opening would raise the count.
        QCOMPARE(cbW->count(), 6);
        dialog->close();
    });
}

// Every row names a cell that comes before span 3, storey 5 in column order, because the test
// expects OK to stop at this cell first and at that one second.
void LoadEditorTest::badCellKeepsTheEditorOpen_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("first cell") << 1 << 1 << "abc"
                                << "'abc' is not a valid floating point value.";
    QTest::newRow("emptied last cell of span 2") << 2 << 5 << ""
                                                 << "'' is not a valid floating point value.";
    QTest::newRow("beyond doubles") << 3 << 2 << "1e400"
                                    << "Floating point overflow.";
}

// GO fills every cell, the one under test is bad and the last one too: OK stops at each in turn,
// column by column, with the grid kept and the model untouched until every cell reads.
void LoadEditorTest::badCellKeepsTheEditorOpen() {
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    CaughtErrorBoxes boxes;
    edit([&](TfrmW* dialog) {
        // Gives every cell a readable text first, so that only the two cells typed next can stop
        // OK.
        go("5", 0);
        typeInCell(sgW, 3, 5, "x");
        typeInCell(sgW, col, row, typed);
        okIsRefusedAt(dialog, boxes, sgW, col, row, message);
        // Typing must replace the bad text, so it has to be selected after the refusal; otherwise
        // "abc" would become something like "abc5" and OK would stop here again.
        QTest::keyClicks(editorOf(sgW), "5");
        okIsRefusedAt(dialog, boxes, sgW, 3, 5, "'x' is not a valid floating point value.");
        // By now the cells ahead of the last one read as 5, yet the model still holds 1000: values
        // are not stored one by one as they are read.
        QCOMPARE(model.BeamLoad[1][1], 1000.0);
        QTest::keyClicks(editorOf(sgW), "5");
        QTest::mouseClick(dialog->findChild<QPushButton*>("Button2"), Qt::LeftButton);
    });
    QCOMPARE(frmW->result(), 1);
    for (int j = 1; j <= 3; ++j) {
        for (int k = 1; k <= 5; ++k)
            QCOMPARE(model.BeamLoad[j][k], 5.0);
    }
}

// written is the text GO puts in the cells, which is the typed number in the grid's own form and
// not a copy of the typing. "1e400" passes GO because it is a well-formed number, though no double
// can hold it.
void LoadEditorTest::goFillsCells_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("All") << 0 << "1.50"
                         << "1.5";
    QTest::newRow("storey 3") << 3 << "1e3"
                              << "1000";
    QTest::newRow("last storey") << 5 << "-2"
                                 << "-2";
    QTest::newRow("beyond doubles") << 0 << "1e400"
                                    << "1E400"; // fails only at OK
}

void LoadEditorTest::goFillsCells() {
    QFETCH(int, item);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    for (int j = 1; j <= 3; ++j) {
        for (int k = 1; k <= 5; ++k)
            model.BeamLoad[j][k] = 100 * j + k;
    }
    edit([&](TfrmW* dialog) {
        go(typed, item);
        QVERIFY(dialog->isVisible());
        QCOMPARE(cellText(sgW, 0, 0), QString());
        for (int j = 1; j <= 3; ++j)
            QCOMPARE(cellText(sgW, j, 0), QString("%1 to %2").arg(j).arg(j + 1));
        for (int k = 1; k <= 5; ++k) {
            QCOMPARE(cellText(sgW, 0, k), QString::number(k));
            for (int j = 1; j <= 3; ++j) {
                // With item 3, cell (2, 3) turns from 203 into "1000" while (2, 4) stays "204";
                // with item 0 every load cell is filled. The headings checked above must survive
                // both.
                const bool filled = item == 0 || k == item;
                QCOMPARE(cellText(sgW, j, k), filled ? written : QString::number(100 * j + k));
            }
        }
        QCOMPARE(editorOf(sgW)->text(), cellText(sgW, 1, 1)); // the open editor shows it at once
        dialog->close();
    });
    // GO writes to the grid only. Closing without OK leaves the 101 set before the opening.
    QCOMPARE(model.BeamLoad[1][1], 101.0);
}

void LoadEditorTest::goRejectsABadText_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("letters") << "abc";
    QTest::newRow("empty") << "";
    QTest::newRow("comma") << "1,5";
}

void LoadEditorTest::goRejectsABadText() {
    QFETCH(QString, typed);
    CaughtErrorBoxes boxes;
    edit([&](TfrmW* dialog) {
        // One cell differs from the rest, so a refused GO that wrote anything, or reloaded the
        // grid from the model, would be noticed.
        typeInCell(sgW, 2, 2, "7");
        go(typed, 0);
        QCOMPARE(boxes.texts, QStringList{"'" + typed + "' is not a valid floating point value."});
        QVERIFY(dialog->isVisible());
        // After the error box has gone, the editor must again be the modal window that takes
        // input.
        QCOMPARE(QApplication::activeModalWidget(), dialog);
        for (int j = 1; j <= 3; ++j) {
            for (int k = 1; k <= 5; ++k)
                QCOMPARE(cellText(sgW, j, k), QString(j == 2 && k == 2 ? "7" : "1000"));
        }
        dialog->close();
    });
}

// Focus and keys, from the first showing on: a cell's editor keeps Enter and Esc, Tab runs
// through the grid and every control, a focused GO takes Enter, and Enter in edW presses OK.
void LoadEditorTest::keys() {
    edit([&](TfrmW* dialog) {
        // This pointer stays good for the whole test: the tab order below ends at the same editor
        // widget.
        QLineEdit* cell = editorOf(sgW);
        QCOMPARE(QApplication::focusWidget(), cell);
        QCOMPARE(QPoint(sgW->currentCol(), sgW->currentRow()), QPoint(1, 1));
        QCOMPARE(cell->selectedText(), QString("1000"));
        // Enter only drops the selection here. If the key went on to the dialog, the default
        // button would close it, as Esc would by cancelling.
        QTest::keyClick(cell, Qt::Key_Return);
        QVERIFY(!cell->hasSelectedText());
        QTest::keyClick(cell, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());

        auto* btnGo = dialog->findChild<QPushButton*>("btnGo");
        // Starting in the cell, Tab goes to OK, Cancel, the value, the list and GO, then back into
        // the cell.
        const QList<QWidget*> order = {dialog->findChild<QPushButton*>("Button2"),
                                       dialog->findChild<QPushButton*>("Button1"),
                                       edW,
                                       cbW,
                                       btnGo,
                                       cell};
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        QTest::keyClick(cell, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), btnGo);

        edW->setText("77");
        // Shift+Tab has just put the focus on GO, and the list is still at "All", so Enter fills
        // the last cell too instead of pressing OK.
        QTest::keyClick(btnGo, Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        QCOMPARE(cellText(sgW, 3, 5), QString("77"));

        edW->setFocus();
        edW->selectAll();
        // Typed but never sent to the grid by GO, so Enter has to store the earlier 77.
        QTest::keyClicks(edW, "88");
        QTest::keyClick(edW, Qt::Key_Return);
    });
    QCOMPARE(frmW->result(), 1);
    QCOMPARE(model.BeamLoad[1][1], 77.0); // the grid's texts, not edW's
    QCOMPARE(model.BeamLoad[3][5], 77.0);
}

void LoadEditorTest::focusBackSelectsTheCurrentCellsText_data() {
    QTest::addColumn<bool>("mouse"); // else the keyboard
    QTest::newRow("click edW, click back on the cell") << true;
    QTest::newRow("Tab to OK, Shift+Tab back") << false;
}

// The cell left with its caret placed and its last digit selected comes back with its whole text
// selected, so that typing replaces it.
void LoadEditorTest::focusBackSelectsTheCurrentCellsText() {
    QFETCH(bool, mouse);
    edit([&](TfrmW* dialog) {
        QLineEdit* cell = editorOf(sgW);
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        // Leaves just the last "0" of "1000" selected, so a full selection later can only come
        // from the return of the focus.
        pressKeys("End Shift+Left");
        QCOMPARE(cell->selectedText(), QString("0"));
        if (mouse) {
            QTest::mouseClick(edW, Qt::LeftButton);
            QVERIFY(edW->hasFocus());
            QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        } else {
            pressKeys("Tab");
            QCOMPARE(focusPlace(), QString("Button2"));
            pressKeys("Shift+Tab");
        }
        QCOMPARE(focusPlace(), QString("sgW 1 1"));
        QCOMPARE(cell->selectedText(), QString("1000"));
        // Replaces the whole text, giving 2. Had the old partial selection survived, the cell
        // would read "1002".
        QTest::keyClick(cell, '2');
        QTest::mouseClick(dialog->findChild<QPushButton*>("Button2"), Qt::LeftButton);
    });
    QCOMPARE(frmW->result(), 1);
    QCOMPARE(model.BeamLoad[1][1], 2.0);
}

// Lowering the counts hides loads but does not clear them, and OK on the smaller grid writes just
// the cells it shows. Span 3, storey 5 therefore still holds 7 when the counts go back up.
void LoadEditorTest::removedLoadsComeBack() {
    edit([&](TfrmW* dialog) {
        typeInCell(sgW, 3, 5, "7");
        QTest::mouseClick(dialog->findChild<QPushButton*>("Button2"), Qt::LeftButton);
    });
    setCounts(3, 4);
    edit([&](TfrmW* dialog) {
        QCOMPARE(sgW->colCount(), 3);
        QCOMPARE(sgW->rowCount(), 5);
        QTest::mouseClick(dialog->findChild<QPushButton*>("Button2"), Qt::LeftButton);
    });
    setCounts(4, 5);
    edit([&](TfrmW* dialog) {
        QCOMPARE(cellText(sgW, 3, 5), QString("7"));
        QCOMPARE(cellText(sgW, 3, 4), QString("1000"));
        dialog->close();
    });
}

void LoadEditorTest::settingsPlaceAndSize() {
    // Exactly 100 wider and 100 higher than the first size of 503 by 375, which makes the shifts
    // at the second opening easy to work out.
    const QRect placed(40, 30, 603, 475);
    edit([&](TfrmW* dialog) {
        QCOMPARE(dialog->windowTitle(), QString("W (Define uniform loading)"));
        QCOMPARE(dialog->size(), QSize(503, 375));
        QCOMPARE(dialog->minimumSize(), QSize(384, 264));
        QVERIFY(dialog->maximumWidth() > 503 && dialog->maximumHeight() > 375);
        QCOMPARE(dialog->findChild<QLabel*>("Label1")->text(), QString("kg/m Set to"));
        QCOMPARE(dialog->findChild<QLabel*>("Label2")->text(),
                 QString("The UNIT of loading = Kg/m"));
        auto* ok = dialog->findChild<QPushButton*>("Button2");
        QCOMPARE(ok->text(), QString("OK"));
        QVERIFY(ok->isDefault());
        QCOMPARE(dialog->findChild<QPushButton*>("Button1")->text(), QString("Cancel"));
        QCOMPARE(dialog->findChild<QPushButton*>("btnGo")->text(), QString("GO"));
        QVERIFY(!cbW->isEditable());
        QCOMPARE(cbW->view()->sizeHintForRow(0), 16);
        const QRect desktop = dialog->screen()->virtualGeometry();
        // Centred on the whole desktop at first; the one pixel of slack covers the rounding of
        // integer centres.
        QVERIFY((dialog->frameGeometry().center() - desktop.center()).manhattanLength() <= 1);
        dialog->setGeometry(placed);
        dialog->close();
    });
    edit([&](TfrmW* dialog) {
        // The second opening must keep the place and size set by hand and not centre the editor
        // again.
        QCOMPARE(dialog->geometry(), placed);
        // The grid keeps its distances to all four edges, the label to the left and bottom,
        // the buttons to the right and bottom.
        QCOMPARE(sgW->geometry(), QRect(16, 56, 573, 366));
        QCOMPARE(dialog->findChild<QLabel*>("Label2")->pos(), QPoint(24, 444));
        // The right gap is 603 - 425 - 75 = 103 and the bottom gap 475 - 437 - 25 = 13. At the
        // first size the same gaps put the button at (325, 337).
        QCOMPARE(dialog->findChild<QPushButton*>("Button2")->geometry(), QRect(425, 437, 75, 25));
        QCOMPARE(dialog->findChild<QPushButton*>("Button1")->geometry(), QRect(513, 437, 75, 25));
        QCOMPARE(edW->geometry(), QRect(16, 18, 49, 21));
        dialog->close();
    });
}

// Supplies main with a QApplication. The moc include after it is needed because the Q_OBJECT class
// is defined in a source file and not in a header.
QTEST_MAIN(LoadEditorTest)
#include "LoadEditorTest.moc"
