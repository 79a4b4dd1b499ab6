// Drives the span and storey-height editor through the main window's "Edit Grid..." button:
// what its grids show, what OK, Cancel and a bad cell leave in the model, its keys and its place.

#include "gui/GuiTestSupport.h"
#include "ui/UGrid.h"

#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <cfloat>

using namespace kestrum;

// Tests prepare the model, open the editor through edit() and then judge what is left in
// frmGrid->result(), the paints count and the model. Those that set nothing rely on the start-up
// frame of 4 axes and 5 storeys, where the checked spans are 4 and the checked storeys 3. Spans
// and storeys count from 1, the same number as their grid row, since row 0 holds the headings;
// column 1 holds the values.
class SpanEditorTest : public QObject, private MainWindowFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void gridsShowTheModel_data();
    void gridsShowTheModel();
    void okStoresEveryTextAgainAndRedraws();
    void okStoresTypedTexts_data();
    void okStoresTypedTexts();
    void closingOtherwiseChangesNothing_data();
    void closingOtherwiseChangesNothing();
    void badCellKeepsTheEditorOpen_data();
    void badCellKeepsTheEditorOpen();
    void largestDoubleOverflowsUnedited();
    void keys();
    void tabOrderFromTheFirstOpening_data();
    void tabOrderFromTheFirstOpening();
    void settingsAndPlace();

private:
    // Presses "Edit Grid..." and runs action on the open editor, which must close it.
    void edit(const std::function<void(TfrmGrid*)>& action) {
        openDialog("btnGrid", frmGrid, action);
    }

    TfrmGrid* frmGrid = nullptr;
    StringGrid* sgL = nullptr;
    StringGrid* sgH = nullptr;
};

// Qt Test calls this before every test function and data row, and cleanup() after it, so the
// pointers are looked up anew each time. The windows must be open before they are taken.
void SpanEditorTest::init() {
    showWindows();
    frmGrid = &windows->frmGrid;
    sgL = frmGrid->findChild<StringGrid*>("sgL");
    sgH = frmGrid->findChild<StringGrid*>("sgH");
}

void SpanEditorTest::cleanup() {
    closeWindows();
}

void SpanEditorTest::gridsShowTheModel_data() {
    QTest::addColumn<int>("axes");
    QTest::addColumn<int>("storeys");
    QTest::newRow("smallest frame") << 2 << 1;
    QTest::newRow("start-up frame") << 4 << 5;
    QTest::newRow("largest frame") << 20 << 20;
}

void SpanEditorTest::gridsShowTheModel() {
    QFETCH(int, axes);
    QFETCH(int, storeys);
    setCounts(axes, storeys);
    // Each row gets its own number, so a value shown one row off is caught: span 3 is 1.5, storey
    // 5 is 3.25. Halves and quarters are exact in binary, which keeps the expected texts short.
    for (int j = 1; j < axes; ++j)
        model.SpanLength[j] = j * 0.5;
    for (int k = 1; k <= storeys; ++k)
        model.StoreyHeight[k] = 2 + k * 0.25;
    edit([&](TfrmGrid* dialog) {
        QCOMPARE(sgL->colCount(), 2);
        // An axis count of n means n - 1 spans. With the heading, 4 axes give 4 rows here, while 5
        // storeys give 6 rows in sgH.
        QCOMPARE(sgL->rowCount(), axes);
        QCOMPARE(sgH->colCount(), 2);
        QCOMPARE(sgH->rowCount(), storeys + 1);
        for (StringGrid* grid : {sgL, sgH}) {
            QCOMPARE(cellText(grid, 0, 0), QString("between"));
            QCOMPARE(cellText(grid, 1, 0), QString("Value (m)"));
        }
        for (int j = 1; j < axes; ++j) {
            QCOMPARE(cellText(sgL, 0, j), QString("%1 to %2").arg(j).arg(j + 1));
            QCOMPARE(cellText(sgL, 1, j), QString::number(j * 0.5));
        }
        for (int k = 1; k <= storeys; ++k) {
            QCOMPARE(cellText(sgH, 0, k), QString("%1 to %2").arg(k).arg(k + 1));
            QCOMPARE(cellText(sgH, 1, k), QString::number(2 + k * 0.25));
        }
        // Only the largest frame has more rows than the grids can show.
        QCOMPARE(sgH->verticalScrollBar()->maximum() > 0, storeys == 20);
        dialog->close();
    });
}

// The editor covers spans 1 to 3 and storeys 1 to 5 here, so span 4 and storey 6 are the first
// entries that OK must leave alone. Nothing is typed, yet OK still stores and redraws.
void SpanEditorTest::okStoresEveryTextAgainAndRedraws() {
    model.SpanLength[2] = 1.0 / 3;
    model.StoreyHeight[5] = 2.0 / 3;
    model.SpanLength[4] = 99; // beyond the counts: neither shown nor changed
    model.StoreyHeight[6] = 99;
    edit([&](TfrmGrid* dialog) {
        QCOMPARE(cellText(sgL, 1, 2), QString("0.333333333333333"));
        auto* ok = dialog->findChild<QPushButton*>("Button2");
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Return);
    });
    QCOMPARE(frmGrid->result(), 1);
    QVERIFY(paints > 0);
    // Each value went through its 15-digit text.
    QCOMPARE(model.SpanLength[2], 0.333333333333333);
    QCOMPARE(model.StoreyHeight[5], 0.666666666666667);
    QCOMPARE(model.SpanLength[1], 4.0);
    QCOMPARE(model.StoreyHeight[1], 3.0);
    QCOMPARE(model.SpanLength[4], 99.0);
    QCOMPARE(model.StoreyHeight[6], 99.0);
}

// shownNext is the text made afresh from the stored number at the next opening, not the text
// typed: 4.50 comes back as 4.5, and 2.5e-5 with a capital E.
void SpanEditorTest::okStoresTypedTexts_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shownNext");
    QTest::newRow("trailing zeros") << "4.50" << 4.5 << "4.5";
    QTest::newRow("exponent") << "1e3" << 1000.0 << "1000";
    QTest::newRow("small exponent") << "2.5e-5" << 2.5e-5 << "2.5E-5";
    QTest::newRow("negative") << "-2" << -2.0 << "-2";
    QTest::newRow("spaces around") << " 7 " << 7.0 << "7";
}

void SpanEditorTest::okStoresTypedTexts() {
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(QString, shownNext);
    edit([&](TfrmGrid* dialog) {
        typeInCell(sgL, 1, 2, typed);
        typeInCell(sgH, 1, 4, typed); // its editor is still open when OK is clicked
        QTest::mouseClick(dialog->findChild<QPushButton*>("Button2"), Qt::LeftButton);
    });
    QCOMPARE(frmGrid->result(), 1);
    QCOMPARE(model.SpanLength[2], stored);
    QCOMPARE(model.StoreyHeight[4], stored);
    QCOMPARE(model.SpanLength[3], 4.0);
    QCOMPARE(model.StoreyHeight[5], 3.0);

    edit([&](TfrmGrid* dialog) {
        QCOMPARE(cellText(sgL, 1, 2), shownNext);
        QCOMPARE(cellText(sgH, 1, 4), shownNext);
        dialog->close();
    });
}

void SpanEditorTest::closingOtherwiseChangesNothing_data() {
    QTest::addColumn<QString>("how"); // as closeWithoutOk takes it
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("Esc on OK") << "Button2";
    QTest::newRow("close box") << "close box";
}

void SpanEditorTest::closingOtherwiseChangesNothing() {
    QFETCH(QString, how);
    // A full copy, so that the comparison below also covers entries beyond the counts, which the
    // grids do not show.
    const FrameModel before = model;
    edit([&](TfrmGrid* dialog) {
        typeInCell(sgL, 1, 1, "9");
        typeInCell(sgH, 1, 5, "8");
        closeWithoutOk(dialog, how);
    });
    // The editor reports 2 for each of these ways out, unlike QDialog::Rejected, which is 0.
    QCOMPARE(frmGrid->result(), 2);
    QCOMPARE(paints, 0);
    QCOMPARE(model.SpanLength, before.SpanLength);
    QCOMPARE(model.StoreyHeight, before.StoreyHeight);

    // The typed 9 and 8 must not linger in the grids either: the next opening starts from the
    // model.
    edit([&](TfrmGrid* dialog) {
        QCOMPARE(cellText(sgL, 1, 1), QString("4"));
        QCOMPARE(cellText(sgH, 1, 5), QString("3"));
        QCOMPARE(editorOf(sgL)->text(), QString("4"));
        dialog->close();
    });
}

// There are two kinds of refusal: a text that does not read as a number is quoted in the message,
// and one that reads but does not fit a double gives an overflow. 1e400 exceeds the double limit
// of about 1.8E308 yet fits an extended, whose limit is near 1.2E4932; 1E4999 is beyond both and
// so counts as unreadable.
void SpanEditorTest::badCellKeepsTheEditorOpen_data() {
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("first span") << "sgL" << 1 << "abc"
                                << "'abc' is not a valid floating point value.";
    QTest::newRow("emptied later span") << "sgL" << 3 << ""
                                        << "'' is not a valid floating point value.";
    QTest::newRow("beyond the extended range") << "sgL" << 2 << "1E4999"
                                               << "'1E4999' is not a valid floating point value.";
    QTest::newRow("first storey") << "sgH" << 1 << "4,5"
                                  << "'4,5' is not a valid floating point value.";
    QTest::newRow("later storey beyond doubles") << "sgH" << 4 << "1e400"
                                                 << "Floating point overflow.";
}

// Every cell typed anew, the one under test bad and the last storey bad too: OK stops at each
// in turn, in reading order, with the typed cells kept and the model untouched until all read.
void SpanEditorTest::badCellKeepsTheEditorOpen() {
    QFETCH(QString, grid);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    StringGrid* bad = grid == "sgL" ? sgL : sgH;
    CaughtErrorBoxes boxes;
    edit([&](TfrmGrid* dialog) {
        for (int j = 1; j <= 3; ++j)
            typeInCell(sgL, 1, j, "5");
        for (int k = 1; k <= 4; ++k)
            typeInCell(sgH, 1, k, "2");
        typeInCell(sgH, 1, 5, "x");
        typeInCell(bad, 1, row, typed);
        okIsRefusedAt(dialog, boxes, bad, 1, row, message);
        // Typed without clearing the cell first, so the refused text must be selected by now: an
        // append to abc would give abc5, and OK would stop here again instead of going on to
        // storey 5.
        QTest::keyClicks(editorOf(bad), bad == sgL ? "5" : "2");
        okIsRefusedAt(dialog, boxes, sgH, 1, 5, "'x' is not a valid floating point value.");
        // Span 1 and storey 1 now hold 5 and 2 in the grids and OK has read past both, yet the
        // model keeps 4 and 3: storing begins after the last cell has been read.
        QCOMPARE(model.SpanLength[1], 4.0);
        QCOMPARE(model.StoreyHeight[1], 3.0);
        QTest::keyClicks(editorOf(sgH), "2");
        QTest::mouseClick(dialog->findChild<QPushButton*>("Button2"), Qt::LeftButton);
    });
    QCOMPARE(frmGrid->result(), 1);
    QVERIFY(paints > 0);
    for (int j = 1; j <= 3; ++j)
        QCOMPARE(model.SpanLength[j], 5.0);
    for (int k = 1; k <= 5; ++k)
        QCOMPARE(model.StoreyHeight[k], 2.0);
}

// The cell overflows without being typed in: DBL_MAX is about 1.7976931348623157E308, and its
// 15-digit text rounds up to 1.79769313486232E308, which is more than a double can hold when read
// back.
void SpanEditorTest::largestDoubleOverflowsUnedited() {
    model.StoreyHeight[2] = DBL_MAX;
    CaughtErrorBoxes boxes;
    edit([&](TfrmGrid* dialog) {
        QCOMPARE(cellText(sgH, 1, 2), QString("1.79769313486232E308"));
        // A good change in the row above, which OK reads first; the refusal below it must keep it
        // out of the model, where storey 1 stays 3.
        typeInCell(sgH, 1, 1, "6");
        okIsRefusedAt(dialog, boxes, sgH, 1, 2, "Floating point overflow.");
        dialog->reject();
    });
    QCOMPARE(model.StoreyHeight[1], 3.0);
    QCOMPARE(model.StoreyHeight[2], DBL_MAX);
}

// Focus and keys at the first showing: a cell's editor keeps Enter and Esc, a focused button
// takes Enter.
void SpanEditorTest::keys() {
    edit([&](TfrmGrid* dialog) {
        QLineEdit* cellL = editorOf(sgL);
        QCOMPARE(QApplication::focusWidget(), cellL);
        QCOMPARE(QPoint(sgL->currentCol(), sgL->currentRow()), QPoint(1, 1));
        QCOMPARE(cellL->selectedText(), QString("4"));

        // Enter in a cell toggles the selection, off at the first press and back on at the second,
        // and does not press the default OK button.
        QTest::keyClick(cellL, Qt::Key_Return);
        QVERIFY(!cellL->hasSelectedText());
        QTest::keyClick(cellL, Qt::Key_Return);
        QCOMPARE(cellL->selectedText(), QString("4"));
        QTest::keyClick(cellL, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());

        auto* cancel = dialog->findChild<QPushButton*>("Button1");
        // OK is the default button, so ending with 2 shows that Enter goes to the focused button
        // instead.
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Return);
    });
    QCOMPARE(frmGrid->result(), 2);
}

// Each list is one full round, ending at sgL again, and the second is the first walked backwards.
// Qt reports Shift+Tab as Key_Backtab.
void SpanEditorTest::tabOrderFromTheFirstOpening_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("order"); // from sgL's first cell, where the focus starts
    QTest::newRow("Tab") << int(Qt::Key_Tab) << QStringList{"sgH", "Button2", "Button1", "sgL"};
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab)
                               << QStringList{"Button1", "Button2", "sgH", "sgL"};
}

// A cell's editor stands for its grid.
void SpanEditorTest::tabOrderFromTheFirstOpening() {
    QFETCH(int, key);
    QFETCH(QStringList, order);
    QStringList visited;
    edit([&](TfrmGrid* dialog) {
        QCOMPARE(QApplication::focusWidget(), editorOf(sgL));
        for (int i = 0; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            QWidget* focus = QApplication::focusWidget();
            // A cell's editor sits in the grid's viewport, so the grid is two parents up. From a
            // button the cast yields null and the button's own name is noted.
            auto* grid = qobject_cast<StringGrid*>(focus->parentWidget()->parentWidget());
            visited << (grid && focus == editorOf(grid) ? grid : focus)->objectName();
        }
        dialog->close();
    });
    // Compared out here because a QCOMPARE that fails inside the lambda returns from it before
    // dialog->close().
    QCOMPARE(visited, order);
}

void SpanEditorTest::settingsAndPlace() {
    const QPoint moved(30, 40);
    edit([&](TfrmGrid* dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Custom grid data"));
        QCOMPARE(dialog->size(), QSize(299, 411));
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        QCOMPARE(dialog->findChild<QLabel*>("Label1")->text(), QString("L: Space"));
        QCOMPARE(dialog->findChild<QLabel*>("Label2")->text(), QString("H: Space"));
        auto* ok = dialog->findChild<QPushButton*>("Button2");
        QCOMPARE(ok->text(), QString("OK"));
        QVERIFY(ok->isDefault());
        QCOMPARE(dialog->findChild<QPushButton*>("Button1")->text(), QString("Cancel"));
        // The first opening is centred on the whole desktop, all screens together; one pixel is
        // allowed for the rounding of odd sizes such as the width of 299.
        const QRect desktop = dialog->screen()->virtualGeometry();
        QVERIFY((dialog->frameGeometry().center() - desktop.center()).manhattanLength() <= 1);
        dialog->move(moved);
        dialog->close();
    });
    edit([&](TfrmGrid* dialog) {
        QCOMPARE(dialog->pos(), moved);
        dialog->close();
    });
}

QTEST_MAIN(SpanEditorTest)
#include "SpanEditorTest.moc"
