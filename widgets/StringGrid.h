#pragma once

// A grid of cell texts. Row 0 and column 0 are fixed headings that stay in view while the other
// cells scroll by whole cells. Read-only, the user selects a block of cells with the mouse or
// Shift and the arrows; editable, the current data cell always shows an editor, and every
// keystroke in it is written into the table, so the table always holds what the cells show.
//
// Every arrival at a cell, and every return of the focus to the grid from another control, selects
// the current cell's whole text, so typing replaces it: a click that gives the grid the focus
// only selects, a further click places the caret.
//
// In the editor, Enter and Esc stay in the cell (Enter selects the whole text, or takes the
// selection away when all of it is selected), Tab moves to the window's next control, and Left
// and Right leave the cell only from the very start or end of an unselected text. With
// spreadsheetKeys the keys are a spreadsheet's instead: Tab and Shift+Tab walk along the rows,
// Enter and Shift+Enter down and up the columns, each leaving the grid only past its last or
// first data cell; Esc is the window's; Left and Right move between cells until the caret is
// placed in the text (a click in the current cell's editor, F2, Home or End).
//
// Ctrl+C copies the selected block and Ctrl+V in an editable grid pastes one, as a spreadsheet
// does: tab-separated columns, line-separated rows, pasted from the current cell on and clipped
// to the grid. A text of a single line without tabs is pasted into the cell's own text.
//
// Every cell is followed by a one-pixel slot on its right and below it, where the line between
// cells is drawn: always around heading cells, between data cells only with gridLines.

#include "model/TextTable.h"

#include <QAbstractScrollArea>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QKeyEvent;
class QLineEdit;
class QMouseEvent;
class QScrollBar;

namespace kestrum {

class StringGrid : public QAbstractScrollArea {
    Q_OBJECT
    Q_PROPERTY(bool editable READ isEditable WRITE setEditable)
    Q_PROPERTY(bool gridLines READ gridLines WRITE setGridLines)
    Q_PROPERTY(bool spreadsheetKeys READ spreadsheetKeys WRITE setSpreadsheetKeys)

public:
    static constexpr int defaultColWidth = 64;
    static constexpr int defaultRowHeight = 24;

    explicit StringGrid(QWidget* parent = nullptr);

    kestrum::TextTable& table() { return table_; }
    const kestrum::TextTable& table() const { return table_; }
    // Brings the grid in step with table() after it was written directly: new columns take the
    // default width, the current cell is clamped to the data cells, the editor shows its cell's
    // new text, all of it selected.
    void tableChanged();

    // The setters below write the table and then call tableChanged().
    int colCount() const { return table_.ColCount(); }
    int rowCount() const { return table_.RowCount(); }
    void setColCount(int count);
    void setRowCount(int count);
    const std::string& cell(int col, int row) const { return table_.Cell(col, row); }
    void setCell(int col, int row, const std::string& text);

    int colWidth(int col) const;
    void setColWidth(int col, int width);

    int currentCol() const { return currentCol_; }
    int currentRow() const { return currentRow_; }
    // Clamped to the data cells and scrolled into view.
    void setCurrentCell(int col, int row);
    // Makes the cell current and gives the focus to its editor, the whole text selected.
    void editCell(int col, int row);
    // The selected block in cells: x and width are columns, y and height rows.
    QRect selection() const;
    // The cell's place in the viewport, or an empty rectangle while it is out of view.
    QRect cellRect(int col, int row) const;

    bool isEditable() const { return editable_; }
    void setEditable(bool editable);
    bool gridLines() const { return gridLines_; }
    void setGridLines(bool gridLines);
    bool spreadsheetKeys() const { return spreadsheetKeys_; }
    void setSpreadsheetKeys(bool on) { spreadsheetKeys_ = on; }

    // How Ctrl+C makes a cell's text from the table's; the table's text itself until set.
    using CopiedText = std::function<std::string(const std::string& cell)>;
    void setCopiedText(CopiedText copied) { copiedText_ = std::move(copied); }

    QSize sizeHint() const override;

signals:
    void currentCellChanged(int col, int row);
    void cellEdited(int col, int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Both directions share one layout: index 0 fixed, then the scrolled cells from first().
    int count(Qt::Orientation o) const;
    int extent(Qt::Orientation o, int index) const;
    int step(Qt::Orientation o, int index) const { return extent(o, index) + 1; }
    QScrollBar* bar(Qt::Orientation o) const;
    int first(Qt::Orientation o) const;
    int viewExtent(Qt::Orientation o) const;
    int start(Qt::Orientation o, int index) const;
    int indexAt(Qt::Orientation o, int pos) const;
    int lastFirst(Qt::Orientation o) const;
    int wholeCellsInView(Qt::Orientation o) const;
    std::vector<int> indicesInView(Qt::Orientation o) const;
    void scrollIntoView(Qt::Orientation o, int index);
    int clampToData(Qt::Orientation o, int index) const;

    bool isDataCell(int col, int row) const;
    bool editorWanted() const;
    void updateScrollBars();
    void placeEditor();
    void bringEditorBack(const QKeyEvent* event);
    void loadEditor();
    void moveCurrent(int col, int row, bool extend);
    bool navigate(int key, Qt::KeyboardModifiers modifiers);
    bool walk(Qt::Orientation o, bool forward);
    bool editorKey(QKeyEvent* event);
    bool cellBoundKey(int key, Qt::KeyboardModifiers modifiers);
    bool spreadsheetKey(int key, Qt::KeyboardModifiers modifiers);
    void editorFocusIn(Qt::FocusReason reason);
    bool editorMouse(const QMouseEvent* event);
    void selectWholeText();
    void toggleEditorSelection();
    void copySelection() const;
    bool pasteBlock();
    int sizingColAt(QPoint pos) const;
    void paintCell(QPainter& painter, int col, int row, const QRect& selected) const;

    kestrum::TextTable table_;
    std::vector<int> colWidths_;
    bool editable_ = false;
    bool gridLines_ = false;
    int currentCol_ = 1;
    int currentRow_ = 1;
    int anchorCol_ = 1;
    int anchorRow_ = 1;
    int sizingCol_ = -1;
    bool selecting_ = false;
    bool spreadsheetKeys_ = false;
    CopiedText copiedText_;
    bool editorAway_ = false;     // the current cell, and so its editor, is scrolled out of view
    bool caretPlaced_ = false;    // by the user, in the current cell's text: Left and Right move it
    bool clickFocused_ = false;   // the editor took the focus for a press on it, which only selects
    bool clickSwallowed_ = false; // that press's moves and release are not the editor's either
    QLineEdit* editor_;
};

} // namespace kestrum
