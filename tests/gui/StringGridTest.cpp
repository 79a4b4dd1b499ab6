// Drives a real StringGrid offscreen: what it paints, how the mouse and keys move its current
// cell, and how its editor keeps the table and the surrounding dialog in step.

#include "widgets/StringGrid.h"

#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace kestrum;

namespace {

// Drives grids through QTest mouse and key events and compares painted pixels, cell rectangles,
// selection, focus and stored text with expected values. A test makes a grid, gives it texts,
// shows it and waits until it is active, and then acts, since focus and geometry are not settled
// before. Texts written by fill name their own cell, so a wrong column or row shows in the failing
// comparison. Painting is measured with inkBox, and tests that care about OK and Esc put the grid
// in a GridDialog, whose spies record a key that got past the grid.
constexpr int step = StringGrid::defaultColWidth + 1; // a default column and its line
constexpr int rowStep = StringGrid::defaultRowHeight + 1;

// Bounding box of the pixels in area that differ from the background.
QRect inkBox(const QImage& image, const QRect& area, QColor background) {
    // Starts null, and uniting a null rectangle with a pixel gives just that pixel. An area
    // without ink therefore returns an empty box, which callers test with isEmpty.
    QRect box;
    // Clipped to the image so that pixel() is never asked for a point outside it. An empty area
    // gives bottom below top and the loops do not run.
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // An exact comparison, so the faint edge pixels of smoothed glyphs count as ink too.
            if (image.pixel(x, y) != background.rgb())
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Where a text's ink starts when its layout box is at (0, 0): the glyphs' own bearings.
QPoint inkOrigin(const QFont& font, const QString& text, QColor ink, QColor background) {
    // Must be large enough for the whole text. The text is measured with the same font, colours
    // and scan as the grid's own picture, so smoothing shifts both results alike.
    QImage image(300, 40, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignTop, text);
    painter.end();
    return inkBox(image, image.rect(), background).topLeft();
}

// Grabs the viewport rather than the whole widget, so that the rectangles from cellRect can be
// used on the image without an offset for the frame.
QImage shot(StringGrid& grid) {
    return grid.viewport()->grab().toImage();
}

// Gives each cell its own position as text: after fill(grid, 3, 4) the cell in column 2, row 3
// holds "2:3". Heading cells, in row 0 and column 0, are filled the same way.
void fill(StringGrid& grid, int cols, int rows) {
    grid.table().SetColCount(cols);
    grid.table().SetRowCount(rows);
    for (int col = 0; col < cols; ++col) {
        for (int row = 0; row < rows; ++row)
            grid.table().SetCell(col, row, QString("%1:%2").arg(col).arg(row).toStdString());
    }
    // The loops wrote to the table directly, so the grid is told once, after the last cell, to
    // catch up with the new size and texts.
    grid.tableChanged();
}

// Key events and focus checks need an active window, so this waits for the window system instead
// of going on straight after show(). It returns void because QVERIFY leaves with a bare return
// when it fails.
void showAndActivate(QWidget& window) {
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// Tests fetch this pointer once and go on using it after the current cell has moved or scrolled
// away, so they rely on one line edit that the grid moves from cell to cell.
QLineEdit* editorOf(StringGrid& grid) {
    return grid.findChild<QLineEdit*>();
}

// The cell must be in view: cellRect is empty for one that is scrolled out, and its centre would
// then be no point in the cell.
void click(StringGrid& grid, int col, int row) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(col, row).center());
}

// An editable grid of three columns in a dialog, shown and active, with a default OK button and
// a shortcut on Esc, as in the program's editors.
struct GridDialog : QDialog {
    explicit GridDialog(int rows)
        : grid(new StringGrid(this)), ok(new QPushButton("OK", this)), cancel(Qt::Key_Escape, this),
          pressed(ok, &QPushButton::clicked), cancelled(&cancel, &QShortcut::activated) {
        grid->setEditable(true);
        // With a default button, an Enter that the grid lets through would press OK, which the spy
        // on clicked then counts.
        ok->setDefault(true);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(grid);
        layout->addWidget(ok);
        fill(*grid, 3, rows);
        showAndActivate(*this);
    }

    // Neither OK nor Esc took a key from the grid.
    bool keptOpen() const {
        // A rejected dialog also has result 0, so the result alone could not tell that it was
        // closed; isVisible covers that. The two spies catch a key that reached OK or the
        // shortcut.
        return isVisible() && result() == 0 && pressed.count() == 0 && cancelled.count() == 0;
    }

    StringGrid* grid;
    QPushButton* ok;
    QShortcut cancel;
    // Both spies are declared after ok and cancel because members are built in the order of
    // declaration, and a spy needs the object it listens to.
    QSignalSpy pressed;
    QSignalSpy cancelled;
};

} // namespace

// Qt Test runs each private slot, once per table row where a slot of the same name ending in _data
// exists. Each run builds its own grid, so no current cell, width or scroll position carries over.
class StringGridTest : public QObject {
    Q_OBJECT

private slots:
    void textStartsTwoPixelsIntoItsCell_data();
    void textStartsTwoPixelsIntoItsCell();
    void longTextIsCutAtTheCellsRightEdge_data();
    void longTextIsCutAtTheCellsRightEdge();
    void headingsStayInViewWhenScrolledToTheEnd();
    void scrollBarsShowOnlyWhenTheTableDoesNotFit_data();
    void scrollBarsShowOnlyWhenTheTableDoesNotFit();
    void draggingAHeadingLineSizesItsColumn();
    void draggingSelectsABlockOnlyWhenReadOnly_data();
    void draggingSelectsABlockOnlyWhenReadOnly();
    void keysMoveTheCurrentCell_data();
    void keysMoveTheCurrentCell();
    void clickingADataCellEditsItAndEveryKeyReachesTheTable();
    void enterAndEscStayInTheCell();
    void aKeyBringsTheCurrentCellBack_data();
    void aKeyBringsTheCurrentCellBack();
    void scrollingBackToTheCellSelectsItsText();
    void headingCellsAreNeverEdited_data();
    void headingCellsAreNeverEdited();
    void tabLeavesTheGridBothWays();
    void editorArrowKeys_data();
    void editorArrowKeys();
    void shrinkingTheTableKeepsTheCurrentCellInRange();
    void pasteFillsCellsFromTheCurrentOne_data();
    void pasteFillsCellsFromTheCurrentOne();
    void copyGivesTheSelectedBlock();
};

void StringGridTest::textStartsTwoPixelsIntoItsCell_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("heading");
    // The three kinds of heading cell are painted in the button colours and the data cell in the
    // base colours, so the flag picks the palette roles to compare with.
    QTest::newRow("corner") << 0 << 0 << "between" << true;
    QTest::newRow("column heading") << 1 << 0 << "Value (m)" << true;
    QTest::newRow("row heading") << 0 << 2 << "2 to 3" << true;
    QTest::newRow("data cell") << 2 << 2 << "1000" << false;
}

void StringGridTest::textStartsTwoPixelsIntoItsCell() {
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(bool, heading);
    StringGrid grid;
    grid.resize(300, 200);
    grid.setColCount(3);
    grid.setRowCount(4);
    grid.setCell(col, row, text.toStdString());
    showAndActivate(grid);

    const QColor background = grid.palette().color(heading ? QPalette::Button : QPalette::Base);
    const QColor ink = grid.palette().color(heading ? QPalette::ButtonText : QPalette::Text);
    const QRect cell = grid.cellRect(col, row);
    // Glyphs do not start exactly at their layout box, so their own bearings are added to the
    // expected offset. If the ink starts at (1, 4) in the reference image, it must start at (3, 6)
    // within the cell.
    QCOMPARE(inkBox(shot(grid), cell, background).topLeft(),
             cell.topLeft() + QPoint(2, 2) + inkOrigin(grid.font(), text, ink, background));
}

void StringGridTest::longTextIsCutAtTheCellsRightEdge_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("heading");
    QTest::newRow("heading") << 0 << true;
    QTest::newRow("data cell") << 2 << false;
}

void StringGridTest::longTextIsCutAtTheCellsRightEdge() {
    QFETCH(int, row);
    QFETCH(bool, heading);
    StringGrid grid;
    grid.resize(300, 200);
    grid.setColCount(3);
    grid.setRowCount(4);
    // Wide letters and plenty of them, so that the text overruns the column's default width and
    // has to be cut.
    grid.setCell(1, row, "WWWWWWWWWWWWWWWWWWWWWWWW");
    showAndActivate(grid);

    const QColor background = grid.palette().color(heading ? QPalette::Button : QPalette::Base);
    const QImage image = shot(grid);
    const QRect cell = grid.cellRect(1, row);
    const QRect next = grid.cellRect(2, row);
    // The text runs right up to the edge, and neither its line nor the next cell gets any ink.
    QCOMPARE(inkBox(image, cell, background).right(), cell.right());
    // The one-pixel line after the cell is dark between headings but has the plain background
    // between data cells. The heading is therefore checked for the line's colour and the data cell
    // for the absence of ink along its whole height.
    if (heading)
        QCOMPARE(image.pixel(cell.right() + 1, cell.center().y()),
                 grid.palette().color(QPalette::Dark).rgb());
    else
        QVERIFY(inkBox(image, QRect(cell.right() + 1, cell.top(), 1, cell.height()), background)
                    .isEmpty());
    QVERIFY(inkBox(image, next, background).isEmpty());
}

void StringGridTest::headingsStayInViewWhenScrolledToTheEnd() {
    StringGrid grid;
    grid.resize(250, 200);
    fill(grid, 10, 30);
    showAndActivate(grid);
    QScrollBar* across = grid.horizontalScrollBar();
    QScrollBar* down = grid.verticalScrollBar();
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    // Without this, a table that happened to fit would leave nothing scrolled, and the checks on
    // the headings would prove nothing.
    QVERIFY(across->value() > 0 && down->value() > 0);

    // The last cells are in view, yet the heading row and column keep their places at 0.
    QVERIFY(!grid.cellRect(9, 29).isEmpty());
    // The first data cell has left the view, and a cell out of view has an empty rectangle.
    QVERIFY(grid.cellRect(1, 1).isEmpty());
    QCOMPARE(grid.cellRect(0, 0), QRect(0, 0, StringGrid::defaultColWidth, 24));
    // A column heading moves sideways with its column but not down, hence only its top is fixed;
    // for the row heading below it is the left edge.
    QCOMPARE(grid.cellRect(9, 0).top(), 0);
    QCOMPARE(grid.cellRect(0, 29).left(), 0);

    const QImage image = shot(grid);
    const QColor button = grid.palette().color(QPalette::Button);
    const QColor ink = grid.palette().color(QPalette::ButtonText);
    // One heading that has moved along each axis: column 9's in the heading row and row 29's in
    // the heading column. Each must show its own text, not that of the heading that stood there
    // before scrolling.
    for (const auto& [col, row] : {std::pair{9, 0}, std::pair{0, 29}}) {
        const QRect cell = grid.cellRect(col, row);
        const QString text = QString("%1:%2").arg(col).arg(row);
        QCOMPARE(inkBox(image, cell, button).topLeft(),
                 cell.topLeft() + QPoint(2, 2) + inkOrigin(grid.font(), text, ink, button));
    }
    // The last heading is filled up to its right edge over its full height; its short text leaves
    // that edge in the plain button colour.
    for (int y = 0; y < StringGrid::defaultRowHeight; ++y)
        QCOMPARE(image.pixel(grid.cellRect(9, 0).right(), y), button.rgb());
}

void StringGridTest::scrollBarsShowOnlyWhenTheTableDoesNotFit_data() {
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("across");
    QTest::addColumn<bool>("down");
    // The viewport is 4 default columns wide and 6 rows high.
    QTest::newRow("fits") << 4 << 6 << false << false;
    // Only 3 rows, so the horizontal bar can take its height from the view without making the
    // vertical one necessary. The next case keeps to 2 columns for the same reason.
    QTest::newRow("too wide") << 5 << 3 << true << false;
    QTest::newRow("too high") << 2 << 7 << false << true;
    QTest::newRow("both") << 8 << 20 << true << true;
}

void StringGridTest::scrollBarsShowOnlyWhenTheTableDoesNotFit() {
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(bool, across);
    QFETCH(bool, down);
    StringGrid grid;
    // The extra 2 pixels go to the frame and leave room for exactly 4 columns and 6 rows with
    // their lines. A table of 4 by 6 just fits, and one more column or row does not.
    grid.resize(4 * step + 2, 6 * rowStep + 2);
    fill(grid, cols, rows);
    showAndActivate(grid);
    QCOMPARE(grid.horizontalScrollBar()->isVisible(), across);
    QCOMPARE(grid.verticalScrollBar()->isVisible(), down);
}

void StringGridTest::draggingAHeadingLineSizesItsColumn() {
    StringGrid grid;
    grid.resize(400, 200);
    fill(grid, 4, 3);
    showAndActivate(grid);
    // The line is the single pixel after the cell's right edge, which is where the drag has to
    // start.
    const int line = grid.cellRect(1, 0).right() + 1;
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, QPoint(line, 10));
    // The drag is made in two moves, to 15 and then to 30 pixels. The column must end 30 wider,
    // not 45, so the moves must not be added up from the starting point.
    QTest::mouseMove(grid.viewport(), QPoint(line + 15, 10));
    QTest::mouseMove(grid.viewport(), QPoint(line + 30, 10));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, QPoint(line + 30, 10));
    QCOMPARE(grid.colWidth(1), StringGrid::defaultColWidth + 30);
    QCOMPARE(grid.colWidth(2), StringGrid::defaultColWidth);
    // The line itself is now at line + 30, and column 2 begins one pixel after it.
    QCOMPARE(grid.cellRect(2, 1).left(), line + 31);
    // Pressing on a heading line must not count as a click on a cell: the selection is still the
    // first data cell.
    QCOMPARE(grid.selection(), QRect(1, 1, 1, 1));

    // Refilling keeps the user's width; new columns take the default.
    fill(grid, 6, 3);
    QCOMPARE(grid.colWidth(1), StringGrid::defaultColWidth + 30);
    // Column 5 did not exist in the first table, which had columns 0 to 3.
    QCOMPARE(grid.colWidth(5), StringGrid::defaultColWidth);
}

void StringGridTest::draggingSelectsABlockOnlyWhenReadOnly_data() {
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<QPoint>("current");
    // Built from two corners, both included: columns 1 to 3 and rows 2 to 3. The current cell is
    // where the drag ended.
    QTest::newRow("read-only") << false << QRect(QPoint(1, 2), QPoint(3, 3)) << QPoint(3, 3);
    // In an editable grid the press alone decides: the cell pressed stays current and is the whole
    // selection.
    QTest::newRow("editable") << true << QRect(1, 2, 1, 1) << QPoint(1, 2);
}

void StringGridTest::draggingSelectsABlockOnlyWhenReadOnly() {
    QFETCH(bool, editable);
    QFETCH(QRect, selection);
    QFETCH(QPoint, current);
    StringGrid grid;
    grid.setEditable(editable);
    grid.resize(400, 200);
    fill(grid, 5, 5);
    showAndActivate(grid);
    const QPoint from = grid.cellRect(1, 2).center();
    const QPoint to = grid.cellRect(3, 3).center();
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, from);
    // A step through a cell on the way, as in a real drag, so the selection has to follow more
    // than one move.
    QTest::mouseMove(grid.viewport(), grid.cellRect(2, 3).center());
    QTest::mouseMove(grid.viewport(), to);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(grid.selection(), selection);
    QCOMPARE(QPoint(grid.currentCol(), grid.currentRow()), current);
}

void StringGridTest::keysMoveTheCurrentCell_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("selection");
    // 6 columns and 30 rows; the view holds 4 whole data rows.
    const int none = Qt::NoModifier;
    QTest::newRow("right") << QPoint(1, 1) << int(Qt::Key_Right) << none << QPoint(2, 1)
                           << QRect(2, 1, 1, 1);
    QTest::newRow("left stops at the headings")
        << QPoint(1, 1) << int(Qt::Key_Left) << none << QPoint(1, 1) << QRect(1, 1, 1, 1);
    QTest::newRow("up stops at the headings")
        << QPoint(3, 1) << int(Qt::Key_Up) << none << QPoint(3, 1) << QRect(3, 1, 1, 1);
    // Row 4 is the last one in view, so this move also has to scroll.
    QTest::newRow("down past the view")
        << QPoint(2, 4) << int(Qt::Key_Down) << none << QPoint(2, 5) << QRect(2, 5, 1, 1);
    // A page is the 4 whole data rows in view: 1 + 4 = 5, and page up below goes from 10 to 6.
    QTest::newRow("page down") << QPoint(1, 1) << int(Qt::Key_PageDown) << none << QPoint(1, 5)
                               << QRect(1, 5, 1, 1);
    QTest::newRow("page up") << QPoint(1, 10) << int(Qt::Key_PageUp) << none << QPoint(1, 6)
                             << QRect(1, 6, 1, 1);
    // 28 + 4 would be 32, but the last of 30 rows is 29.
    QTest::newRow("page down stops at the last row")
        << QPoint(1, 28) << int(Qt::Key_PageDown) << none << QPoint(1, 29) << QRect(1, 29, 1, 1);
    QTest::newRow("home") << QPoint(4, 7) << int(Qt::Key_Home) << none << QPoint(1, 7)
                          << QRect(1, 7, 1, 1);
    QTest::newRow("end") << QPoint(2, 7) << int(Qt::Key_End) << none << QPoint(5, 7)
                         << QRect(5, 7, 1, 1);
    QTest::newRow("ctrl+home") << QPoint(4, 7) << int(Qt::Key_Home) << int(Qt::ControlModifier)
                               << QPoint(1, 1) << QRect(1, 1, 1, 1);
    QTest::newRow("ctrl+end") << QPoint(2, 7) << int(Qt::Key_End) << int(Qt::ControlModifier)
                              << QPoint(5, 29) << QRect(5, 29, 1, 1);
    // The cell the move started from stays as the fixed corner, so the selection becomes columns 2
    // to 3 of row 3.
    QTest::newRow("shift+right extends")
        << QPoint(2, 3) << int(Qt::Key_Right) << int(Qt::ShiftModifier) << QPoint(3, 3)
        << QRect(2, 3, 2, 1);
    // Extending backwards works too: from (2, 3) to (1, 1) covers columns 1 to 2 and rows 1 to 3,
    // with its top left corner at the new current cell.
    QTest::newRow("shift+ctrl+home extends")
        << QPoint(2, 3) << int(Qt::Key_Home) << int(Qt::ShiftModifier | Qt::ControlModifier)
        << QPoint(1, 1) << QRect(1, 1, 2, 3);
}

void StringGridTest::keysMoveTheCurrentCell() {
    QFETCH(QPoint, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QPoint, to);
    QFETCH(QRect, selection);
    StringGrid grid;
    // Five rows high, one for the headings and 4 for data, plus 2 pixels for the frame. The page
    // cases in the table depend on this height.
    grid.resize(600, 5 * rowStep + 2);
    fill(grid, 6, 30);
    showAndActivate(grid);
    grid.setCurrentCell(from.x(), from.y());
    // Attached after the starting cell is set, so that only the move made by the key is counted.
    QSignalSpy moved(&grid, &StringGrid::currentCellChanged);
    QTest::keyClick(&grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QPoint(grid.currentCol(), grid.currentRow()), to);
    QCOMPARE(grid.selection(), selection);
    // A key that is stopped at an edge leaves the current cell as it was and must not send the
    // signal.
    QCOMPARE(moved.count(), from == to ? 0 : 1);
    // Wherever the key leads, the grid must have scrolled so that the whole cell is in view, not
    // just a part of it.
    const QRect cell = grid.cellRect(to.x(), to.y());
    QVERIFY(!cell.isEmpty() && grid.viewport()->rect().contains(cell));
}

void StringGridTest::clickingADataCellEditsItAndEveryKeyReachesTheTable() {
    StringGrid grid;
    grid.setEditable(true);
    grid.resize(300, 200);
    fill(grid, 3, 4);
    showAndActivate(grid);
    QLineEdit* editor = editorOf(grid);
    QSignalSpy edited(&grid, &StringGrid::cellEdited);

    click(grid, 2, 3);
    QVERIFY(editor->isVisible() && editor->hasFocus());
    QCOMPARE(editor->geometry(), grid.cellRect(2, 3));
    QCOMPARE(editor->selectedText(), QString("2:3"));

    // The click left "2:3" selected, so the first character replaces it. The second is added after
    // it and gives "12", and the table has each state at once, without waiting for Enter.
    QTest::keyClick(editor, '1');
    QCOMPARE(grid.cell(2, 3), "1");
    QTest::keyClick(editor, '2');
    QCOMPARE(grid.cell(2, 3), "12");
    // One signal for each character typed, carrying the column and the row.
    QCOMPARE(edited.count(), 2);
    QCOMPARE(edited.last(), (QList<QVariant>{2, 3}));

    // Enter selects the whole text, and again takes the selection away.
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(editor->selectedText(), QString("12"));
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!editor->hasSelectedText());
    QCOMPARE(editor->text(), QString("12"));
    QCOMPARE(grid.cell(2, 3), "12");
}

void StringGridTest::enterAndEscStayInTheCell() {
    GridDialog dialog(4);
    StringGrid* grid = dialog.grid;
    click(*grid, 1, 2);
    QLineEdit* editor = editorOf(*grid);
    QVERIFY(editor->hasFocus());

    // Return and the keypad's Enter are different key codes, so both are tried. Esc comes first
    // and last, to cover it before and after Enter has changed the selection.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(editor, key);
    QVERIFY(dialog.keptOpen());
    QCOMPARE(grid->cell(1, 2), "1:2");
}

void StringGridTest::aKeyBringsTheCurrentCellBack_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text"); // of the current cell afterwards
    // The whole text is selected again before the key takes effect, so "x" replaces "1:2" and
    // Delete empties the cell.
    QTest::newRow("character") << int(Qt::Key_X) << "x";
    QTest::newRow("Enter") << int(Qt::Key_Return) << "1:2";
    QTest::newRow("Esc") << int(Qt::Key_Escape) << "1:2";
    QTest::newRow("Delete") << int(Qt::Key_Delete) << "";
}

// The current cell scrolled out of view keeps its editor: a key brings it back into view and
// goes to its editor, whose whole text is selected again; Enter and Esc stay in the cell.
void StringGridTest::aKeyBringsTheCurrentCellBack() {
    QFETCH(int, key);
    QFETCH(QString, text);
    GridDialog dialog(40);
    StringGrid* grid = dialog.grid;
    click(*grid, 1, 2);
    QLineEdit* editor = editorOf(*grid);
    // Dropping the selection here is what gives the test its force: if the grid did not select the
    // text again, typing x would give "1:2x" and Delete would change nothing.
    QTest::keyClick(editor, Qt::Key_End); // the caret at the end, nothing selected

    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    QVERIFY(grid->cellRect(1, 2).isEmpty());
    // The editor keeps the focus although its cell is out of view; otherwise the next key would
    // not find its way back to the cell.
    QCOMPARE(QApplication::focusWidget(), editor);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QVERIFY(!grid->cellRect(1, 2).isEmpty());
    QCOMPARE(editor->geometry(), grid->cellRect(1, 2));
    QCOMPARE(QApplication::focusWidget(), editor);
    QCOMPARE(grid->cell(1, 2), text.toStdString());
    QVERIFY(dialog.keptOpen());
}

void StringGridTest::scrollingBackToTheCellSelectsItsText() {
    StringGrid grid;
    grid.setEditable(true);
    grid.resize(300, 200);
    fill(grid, 3, 40);
    showAndActivate(grid);
    click(grid, 2, 3);
    QLineEdit* editor = editorOf(grid);
    QTest::keyClick(editor, Qt::Key_End);
    QVERIFY(!editor->hasSelectedText());
    QScrollBar* bar = grid.verticalScrollBar();
    // Scrolls the cell out and back by the bar alone. With no key pressed in between, the
    // selection checked below can come only from the cell's return into view.
    bar->setValue(bar->maximum());
    bar->setValue(0);
    QCOMPARE(editor->geometry(), grid.cellRect(2, 3));
    QCOMPARE(editor->selectedText(), QString("2:3"));
}

void StringGridTest::headingCellsAreNeverEdited_data() {
    QTest::addColumn<QPoint>("heading");
    QTest::newRow("corner") << QPoint(0, 0);
    QTest::newRow("column heading") << QPoint(2, 0);
    QTest::newRow("row heading") << QPoint(0, 2);
}

void StringGridTest::headingCellsAreNeverEdited() {
    QFETCH(QPoint, heading);
    StringGrid grid;
    grid.setEditable(true);
    grid.resize(300, 200);
    fill(grid, 3, 4);
    showAndActivate(grid);
    grid.setCurrentCell(heading.x(), heading.y()); // clamped into the data cells
    // Both ways to reach a heading are tried, by code and by mouse. Which data cell is current
    // afterwards is left open; it only has to be one.
    click(grid, heading.x(), heading.y());
    QVERIFY(grid.currentCol() >= 1 && grid.currentRow() >= 1);
    QLineEdit* editor = editorOf(grid);
    QVERIFY(!editor->geometry().intersects(grid.cellRect(heading.x(), heading.y())));
    // Typed into whatever has the focus, as a keyboard would. The character must land in the
    // current data cell, replacing its text, while the heading keeps the text from fill.
    QTest::keyClicks(QApplication::focusWidget(), "x");
    QCOMPARE(grid.cell(heading.x(), heading.y()),
             QString("%1:%2").arg(heading.x()).arg(heading.y()).toStdString());
    QCOMPARE(grid.cell(grid.currentCol(), grid.currentRow()), "x");
}

void StringGridTest::tabLeavesTheGridBothWays() {
    QDialog dialog;
    // Qt's tab order follows the order in which the children are created, so the three widgets are
    // made in the sequence the test walks through.
    auto* before = new QLineEdit(&dialog);
    auto* grid = new StringGrid(&dialog);
    grid->setEditable(true);
    auto* after = new QPushButton("OK", &dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(before);
    layout->addWidget(grid);
    layout->addWidget(after);
    fill(*grid, 3, 4);
    showAndActivate(dialog);
    QLineEdit* editor = editorOf(*grid);

    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), editor);
    QCOMPARE(editor->selectedText(), QString("1:1"));
    // A single Tab leaves the grid, without a stop at each cell; Backtab below comes in and goes
    // out with one press each in the same way.
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), editor);
    QTest::keyClick(editor, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), before);
}

void StringGridTest::editorArrowKeys_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<int>("cursor"); // -1: the whole text still selected
    QTest::addColumn<int>("key");
    QTest::addColumn<QPoint>("to");
    // Every text is 3 characters long.
    QTest::newRow("down") << QPoint(1, 1) << -1 << int(Qt::Key_Down) << QPoint(1, 2);
    // Up and Down change the row wherever the caret is; here it stands inside the text.
    QTest::newRow("up") << QPoint(1, 2) << 1 << int(Qt::Key_Up) << QPoint(1, 1);
    QTest::newRow("page down") << QPoint(1, 1) << -1 << int(Qt::Key_PageDown) << QPoint(1, 3);
    // With text selected, Right acts inside the line edit and drops the selection, so the current
    // cell must not move.
    QTest::newRow("right over a selection stays")
        << QPoint(1, 1) << -1 << int(Qt::Key_Right) << QPoint(1, 1);
    QTest::newRow("right inside the text stays")
        << QPoint(1, 1) << 2 << int(Qt::Key_Right) << QPoint(1, 1);
    // In "1:1" position 3 is after the last character, so Right has nowhere to go in the text and
    // moves to the next column. Left does the same from position 0.
    QTest::newRow("right at the end leaves")
        << QPoint(1, 1) << 3 << int(Qt::Key_Right) << QPoint(2, 1);
    QTest::newRow("left at the start leaves")
        << QPoint(2, 1) << 0 << int(Qt::Key_Left) << QPoint(1, 1);
    QTest::newRow("left inside the text stays")
        << QPoint(2, 1) << 3 << int(Qt::Key_Left) << QPoint(2, 1);
}

void StringGridTest::editorArrowKeys() {
    QFETCH(QPoint, from);
    QFETCH(int, cursor);
    QFETCH(int, key);
    QFETCH(QPoint, to);
    StringGrid grid;
    grid.setEditable(true);
    grid.resize(300, 200);
    fill(grid, 3, 4);
    showAndActivate(grid);
    grid.setCurrentCell(from.x(), from.y());
    QLineEdit* editor = editorOf(grid);
    QVERIFY(editor->hasFocus());
    // Setting the caret also drops the selection, which is why -1 skips this and leaves the whole
    // text selected.
    if (cursor >= 0)
        editor->setCursorPosition(cursor);
    QTest::keyClick(editor, Qt::Key(key));
    QCOMPARE(QPoint(grid.currentCol(), grid.currentRow()), to);
    if (from != to) {
        QCOMPARE(editor->geometry(), grid.cellRect(to.x(), to.y()));
        QCOMPARE(editor->selectedText(), QString::fromStdString(grid.cell(to.x(), to.y())));
    }
}

void StringGridTest::shrinkingTheTableKeepsTheCurrentCellInRange() {
    StringGrid grid;
    grid.setEditable(true);
    grid.resize(200, 150);
    fill(grid, 8, 20);
    showAndActivate(grid);
    grid.setCurrentCell(7, 19);
    QVERIFY(grid.horizontalScrollBar()->value() > 0 && grid.verticalScrollBar()->value() > 0);
    QSignalSpy moved(&grid, &StringGrid::currentCellChanged);

    // Both counts and a text are changed before the grid is told, so at tableChanged its current
    // cell (7, 19) lies outside the table. It must be brought to the nearest cell left, (2, 3).
    grid.table().SetColCount(3);
    grid.table().SetRowCount(4);
    // A new text in the cell that will become current shows that the editor is loaded afresh from
    // the table.
    grid.table().SetCell(2, 3, "new");
    grid.tableChanged();
    QCOMPARE(QPoint(grid.currentCol(), grid.currentRow()), QPoint(2, 3));
    // Column and row both change, yet that is one move and one signal.
    QCOMPARE(moved.count(), 1);
    QCOMPARE(grid.selection(), QRect(2, 3, 1, 1));
    // The scroll bars go once the table fits, and the view is back at its start.
    QTRY_VERIFY(!grid.horizontalScrollBar()->isVisible());
    QTRY_VERIFY(!grid.verticalScrollBar()->isVisible());
    QCOMPARE(grid.horizontalScrollBar()->value(), 0);
    QCOMPARE(grid.verticalScrollBar()->value(), 0);
    QLineEdit* editor = editorOf(grid);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->geometry(), grid.cellRect(2, 3));
    QCOMPARE(editor->selectedText(), QString("new"));

    // Growing again shows the texts kept outside, with the current cell where it was.
    grid.setColCount(8);
    QCOMPARE(grid.cell(7, 3), "7:3");
    QCOMPARE(QPoint(grid.currentCol(), grid.currentRow()), QPoint(2, 3));
}

// The grid's cells as text, row by row, columns split by "|".
static QStringList cellsOf(const StringGrid& grid) {
    QStringList rows;
    for (int row = 0; row < grid.rowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < grid.colCount(); ++col)
            cells << QString::fromStdString(grid.cell(col, row));
        rows << cells.join('|');
    }
    return rows;
}

void StringGridTest::pasteFillsCellsFromTheCurrentOne_data() {
    QTest::addColumn<QPoint>("current");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("cells");
    // Pasted at (2, 2) into 3 columns and 4 rows, the 3 by 3 block has room for its first column
    // and first two rows: only "a" and "d" land, and the table does not grow.
    QTest::newRow("a block, clipped at the right and bottom")
        << QPoint(2, 2) << "a\tb\tc\r\nd\te\tf\r\ng\th\ti\r\n"
        << QStringList{"0:0|1:0|2:0", "0:1|1:1|2:1", "0:2|1:2|a", "0:3|1:3|d"};
    QTest::newRow("one spreadsheet cell")
        << QPoint(1, 3) << "7\n"
        << QStringList{"0:0|1:0|2:0", "0:1|1:1|2:1", "0:2|1:2|2:2", "0:3|7|2:3"};
    // The newline at the end closes the last row and does not begin another: "5" and "6" go to
    // rows 1 and 2, and row 3 keeps "1:3".
    QTest::newRow("a column") << QPoint(1, 1) << "5\n6\n"
                              << QStringList{"0:0|1:0|2:0", "0:1|5|2:1", "0:2|6|2:2",
                                             "0:3|1:3|2:3"};
    // Without a tab or a newline there is nothing to split, and the space stays in the text. The
    // click has selected "1:1", so "x y" replaces it.
    QTest::newRow("plain text goes into the cell's text")
        << QPoint(1, 1) << "x y"
        << QStringList{"0:0|1:0|2:0", "0:1|x y|2:1", "0:2|1:2|2:2", "0:3|1:3|2:3"};
}

void StringGridTest::pasteFillsCellsFromTheCurrentOne() {
    QFETCH(QPoint, current);
    QFETCH(QString, clipboard);
    QFETCH(QStringList, cells);
    GridDialog dialog(4);
    StringGrid* grid = dialog.grid;
    QSignalSpy edited(grid, &StringGrid::cellEdited);
    click(*grid, current.x(), current.y());
    QApplication::clipboard()->setText(clipboard);
    QTest::keyClick(editorOf(*grid), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(cellsOf(*grid), cells);
    // Only asks that the paste was reported; the number of signals for a block is left open.
    QVERIFY(edited.count() > 0);
    // The editor sits on the first cell pasted into and must show the new text, or it would be out
    // of step with the table.
    QCOMPARE(editorOf(*grid)->text(), QString::fromStdString(grid->cell(current.x(), current.y())));
    QVERIFY(dialog.keptOpen());
}

void StringGridTest::copyGivesTheSelectedBlock() {
    StringGrid grid;
    grid.resize(400, 200);
    fill(grid, 4, 4);
    showAndActivate(grid);
    // The click sets the fixed corner at (1, 2). Shift with Right and then Down extends it to (2,
    // 3), a block of two columns and two rows.
    click(grid, 1, 2);
    QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    // Cells are split by tabs and each row, the last included, ends with a newline, a form that
    // the paste cases above also use.
    QCOMPARE(QApplication::clipboard()->text(), QString("1:2\t2:2\n1:3\t2:3\n"));
}

// Creates the QApplication that widgets need before it runs the slots.
QTEST_MAIN(StringGridTest)
#include "StringGridTest.moc"
