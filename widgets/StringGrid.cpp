#include "widgets/StringGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace kestrum {

namespace {

constexpr int textOffset = 2;  // a cell's text starts this far from its left and top edges
constexpr int sizingReach = 2; // how far from a heading line a press still grabs it
constexpr int minColWidth = 4; // keeps a dragged column wide enough to grab again
constexpr int hintCols = 5;    // the size hint shows this many columns and rows, headings
constexpr int hintRows = 10;   // included; larger tables scroll

} // namespace

StringGrid::StringGrid(QWidget* parent)
    : QAbstractScrollArea(parent), editor_(new QLineEdit(viewport())) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true); // for the sizing cursor over heading lines

    editor_->setFrame(false);
    // With the editor's own top margin of 1, its text starts where a painted cell's text does.
    editor_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    editor_->setTextMargins(0, 1, 0, 0);
    editor_->hide();
    editor_->installEventFilter(this);
    connect(editor_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!isDataCell(currentCol_, currentRow_))
            return;
        table_.SetCell(currentCol_, currentRow_, text.toStdString());
        emit cellEdited(currentCol_, currentRow_);
    });
}

void StringGrid::tableChanged() {
    colWidths_.resize(std::max(colCount(), 0), defaultColWidth);
    const int oldCol = currentCol_;
    const int oldRow = currentRow_;
    currentCol_ = clampToData(Qt::Horizontal, currentCol_);
    currentRow_ = clampToData(Qt::Vertical, currentRow_);
    anchorCol_ = clampToData(Qt::Horizontal, anchorCol_);
    anchorRow_ = clampToData(Qt::Vertical, anchorRow_);
    updateScrollBars();
    loadEditor();
    placeEditor();
    viewport()->update();
    updateGeometry();
    if (currentCol_ != oldCol || currentRow_ != oldRow)
        emit currentCellChanged(currentCol_, currentRow_);
}

void StringGrid::setColCount(int count) {
    table_.SetColCount(count);
    tableChanged();
}

void StringGrid::setRowCount(int count) {
    table_.SetRowCount(count);
    tableChanged();
}

void StringGrid::setCell(int col, int row, const std::string& text) {
    table_.SetCell(col, row, text);
    tableChanged();
}

int StringGrid::colWidth(int col) const {
    return col < static_cast<int>(colWidths_.size()) ? colWidths_[col] : defaultColWidth;
}

void StringGrid::setColWidth(int col, int width) {
    if (col < 0 || col >= static_cast<int>(colWidths_.size()))
        return;
    colWidths_[col] = width;
    updateScrollBars();
    placeEditor();
    viewport()->update();
}

void StringGrid::setCurrentCell(int col, int row) {
    moveCurrent(col, row, false);
}

void StringGrid::editCell(int col, int row) {
    setCurrentCell(col, row);
    if (!editorWanted())
        return;
    selectWholeText();
    editor_->setFocus(Qt::OtherFocusReason);
}

QRect StringGrid::selection() const {
    return QRect(QPoint(std::min(anchorCol_, currentCol_), std::min(anchorRow_, currentRow_)),
                 QPoint(std::max(anchorCol_, currentCol_), std::max(anchorRow_, currentRow_)));
}

QRect StringGrid::cellRect(int col, int row) const {
    const int x = start(Qt::Horizontal, col);
    const int y = start(Qt::Vertical, row);
    if (x < 0 || y < 0 || x >= viewExtent(Qt::Horizontal) || y >= viewExtent(Qt::Vertical))
        return {};
    return QRect(x, y, extent(Qt::Horizontal, col), extent(Qt::Vertical, row));
}

void StringGrid::setEditable(bool editable) {
    editable_ = editable;
    // A click in an editable grid must not pass the focus from the editor to the grid and back,
    // which would drop the editor's selection; mousePressEvent focuses the editor itself.
    setFocusPolicy(editable ? Qt::TabFocus : Qt::StrongFocus);
    anchorCol_ = currentCol_; // an editable grid selects no block
    anchorRow_ = currentRow_;
    loadEditor();
    placeEditor();
    viewport()->update();
}

void StringGrid::setGridLines(bool gridLines) {
    gridLines_ = gridLines;
    viewport()->update();
}

QSize StringGrid::sizeHint() const {
    int width = 2 * frameWidth();
    for (int col = 0; col < std::clamp(colCount(), 2, hintCols); ++col)
        width += step(Qt::Horizontal, col);
    const int height =
        2 * frameWidth() + std::clamp(rowCount(), 2, hintRows) * step(Qt::Vertical, 0);
    return {width, height};
}

void StringGrid::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().base());
    const QRect selected = selection();
    const std::vector<int> cols = indicesInView(Qt::Horizontal);
    for (int row : indicesInView(Qt::Vertical)) {
        for (int col : cols)
            paintCell(painter, col, row, selected);
    }
}

void StringGrid::paintCell(QPainter& painter, int col, int row, const QRect& selected) const {
    const QRect cell(start(Qt::Horizontal, col), start(Qt::Vertical, row),
                     extent(Qt::Horizontal, col), extent(Qt::Vertical, row));
    const bool heading = col == 0 || row == 0;
    const bool highlighted = !heading && selected.contains(col, row);
    const QPalette& pal = palette();
    // The cell's background covers its line slots too, so cells without lines join up.
    painter.fillRect(cell.adjusted(0, 0, 1, 1),
                     heading ? pal.button() : (highlighted ? pal.highlight() : pal.base()));
    if (heading || gridLines_) {
        painter.setPen(pal.color(heading ? QPalette::Dark : QPalette::Mid));
        const int right = cell.x() + cell.width();
        const int bottom = cell.y() + cell.height();
        painter.drawLine(right, cell.y(), right, bottom);
        painter.drawLine(cell.x(), bottom, right, bottom);
    }
    const QRect textArea = cell.adjusted(textOffset, textOffset, 0, 0);
    if (textArea.isEmpty())
        return;
    painter.setPen(pal.color(heading       ? QPalette::ButtonText
                             : highlighted ? QPalette::HighlightedText
                                           : QPalette::Text));
    // Clipped to the text area: cut at the cell's edge, never shortened with an ellipsis.
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     QString::fromStdString(table_.Cell(col, row)));
}

void StringGrid::resizeEvent(QResizeEvent*) {
    updateScrollBars();
    placeEditor();
}

void StringGrid::scrollContentsBy(int, int) {
    placeEditor();
    viewport()->update();
}

void StringGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    const int col = indexAt(Qt::Horizontal, pos.x());
    const int row = indexAt(Qt::Vertical, pos.y());
    sizingCol_ = sizingColAt(pos);
    if (sizingCol_ < 0 && isDataCell(col, row)) {
        selecting_ = true;
        moveCurrent(col, row, !editable_ && (event->modifiers() & Qt::ShiftModifier));
    }
    if (editable_) {
        (editorWanted() ? static_cast<QWidget*>(editor_) : this)->setFocus(Qt::MouseFocusReason);
        clickFocused_ = false; // the press was the grid's: no press of the editor's follows
    }
}

void StringGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (sizingCol_ >= 0) {
        setColWidth(sizingCol_, std::max(minColWidth, pos.x() - start(Qt::Horizontal, sizingCol_)));
        return;
    }
    if (!(event->buttons() & Qt::LeftButton)) {
        if (sizingColAt(pos) >= 0)
            viewport()->setCursor(Qt::SplitHCursor);
        else
            viewport()->unsetCursor();
        return;
    }
    if (!selecting_ || editable_)
        return;
    // Over the headings the block grows back one scrolled cell at a time, past the far edge it
    // grows into the cells beyond; either way the view follows.
    int col = indexAt(Qt::Horizontal, pos.x());
    int row = indexAt(Qt::Vertical, pos.y());
    if (col == 0)
        col = first(Qt::Horizontal) - 1;
    if (row == 0)
        row = first(Qt::Vertical) - 1;
    moveCurrent(col, row, true);
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    sizingCol_ = -1;
    selecting_ = false;
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy))
        copySelection();
    else if (!navigate(event->key(), event->modifiers()))
        QAbstractScrollArea::keyPressEvent(event);
}

void StringGrid::copySelection() const {
    const QRect block = selection();
    QStringList lines;
    for (int row = block.top(); row <= block.bottom(); ++row) {
        QStringList cells;
        for (int col = block.left(); col <= block.right(); ++col) {
            const std::string& cell = table_.Cell(col, row);
            cells << QString::fromStdString(copiedText_ ? copiedText_(cell) : cell);
        }
        lines << cells.join('\t');
    }
    QApplication::clipboard()->setText(lines.join('\n') + '\n');
}

// A spreadsheet ends its block with a line break, and may end its lines with a carriage return.
bool StringGrid::pasteBlock() {
    QString text = QApplication::clipboard()->text();
    if (!text.contains('\t') && !text.contains('\n'))
        return false;
    text.remove('\r');
    if (text.endsWith('\n'))
        text.chop(1);
    const QStringList lines = text.split('\n');
    for (int r = 0; r < lines.size() && currentRow_ + r < rowCount(); ++r) {
        const QStringList cells = lines[r].split('\t');
        for (int c = 0; c < cells.size() && currentCol_ + c < colCount(); ++c) {
            table_.SetCell(currentCol_ + c, currentRow_ + r, cells[c].toStdString());
            emit cellEdited(currentCol_ + c, currentRow_ + r);
        }
    }
    loadEditor();
    viewport()->update();
    return true;
}

// A tab order set after the grid was built leaves the editor behind at the end of the window's
// focus chain, where Tab and Shift+Tab would reach it out of turn: it follows its grid.
void StringGrid::showEvent(QShowEvent* event) {
    setTabOrder(this, editor_);
    QAbstractScrollArea::showEvent(event);
}

void StringGrid::focusInEvent(QFocusEvent* event) {
    if (editorWanted()) {
        editor_->setFocus(event->reason());
        return;
    }
    QAbstractScrollArea::focusInEvent(event);
}

bool StringGrid::focusNextPrevChild(bool next) {
    if (!editor_->hasFocus() || next)
        return QAbstractScrollArea::focusNextPrevChild(next);
    // Backwards from the editor the grid itself comes first, and it would hand the focus
    // straight back: step over it.
    const Qt::FocusPolicy policy = focusPolicy();
    setFocusPolicy(Qt::NoFocus);
    const bool moved = QAbstractScrollArea::focusNextPrevChild(false);
    setFocusPolicy(policy);
    return moved;
}

bool StringGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched != editor_)
        return QAbstractScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // These stay in the cell: no shortcut may take them.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter ||
            (key == Qt::Key_Escape && !spreadsheetKeys_)) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        bringEditorBack(key);
        if (editorKey(key))
            return true;
        break;
    }
    case QEvent::FocusIn:
        editorFocusIn(static_cast<QFocusEvent*>(event)->reason());
        break;
    case QEvent::FocusOut:
        clickFocused_ = false;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        if (editorMouse(static_cast<QMouseEvent*>(event)))
            return true;
        break;
    default:
        break;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// Back from another control the cell is arrived at anew; the window's own activation or a closed
// popup menu gives the editor back as it was left.
void StringGrid::editorFocusIn(Qt::FocusReason reason) {
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    selectWholeText();
    clickFocused_ = reason == Qt::MouseFocusReason;
}

// The press that gave the editor the focus would place the caret and drop the selection made on
// the way in, so it and its moves and release stop here; a later press places the caret.
bool StringGrid::editorMouse(const QMouseEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (event->button() != Qt::LeftButton)
            return false;
        if (std::exchange(clickFocused_, false)) {
            clickSwallowed_ = true;
            return true;
        }
        caretPlaced_ = true;
        return false;
    case QEvent::MouseButtonDblClick:
        caretPlaced_ = true;
        return false;
    case QEvent::MouseMove:
        return clickSwallowed_;
    case QEvent::MouseButtonRelease:
        return event->button() == Qt::LeftButton && std::exchange(clickSwallowed_, false);
    default:
        return false;
    }
}

// Up, Down, the page keys and Ctrl+Home/End move between cells in either set of keys; Home and End
// place the caret.
bool StringGrid::editorKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->matches(QKeySequence::Paste))
        return pasteBlock();
    const int key = event->key();
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return navigate(key, Qt::NoModifier);
    case Qt::Key_Home:
    case Qt::Key_End:
        if (modifiers & Qt::ControlModifier)
            return navigate(key, Qt::ControlModifier);
        caretPlaced_ = true;
        return false;
    default:
        return spreadsheetKeys_ ? spreadsheetKey(key, modifiers) : cellBoundKey(key, modifiers);
    }
}

// Enter and Esc never reach the window, so a dialog's default and cancel buttons stay put.
// Left and Right leave the cell only from the very start or end of an unselected text.
bool StringGrid::cellBoundKey(int key, Qt::KeyboardModifiers modifiers) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        toggleEditorSelection();
        return true;
    case Qt::Key_Escape:
        return true;
    case Qt::Key_Left:
        return modifiers == Qt::NoModifier && !editor_->hasSelectedText() &&
               editor_->cursorPosition() == 0 && navigate(Qt::Key_Left, Qt::NoModifier);
    case Qt::Key_Right:
        return modifiers == Qt::NoModifier && !editor_->hasSelectedText() &&
               editor_->cursorPosition() == editor_->text().size() &&
               navigate(Qt::Key_Right, Qt::NoModifier);
    default:
        return false;
    }
}

// Past the last or first data cell Tab goes on to the window's next or previous control, and
// Enter follows it there rather than press the default button; Esc goes on to the window.
bool StringGrid::spreadsheetKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool shift = modifiers & Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return !(modifiers & (Qt::ControlModifier | Qt::AltModifier)) &&
               walk(Qt::Horizontal, key == Qt::Key_Tab && !shift);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!walk(Qt::Vertical, !shift))
            focusNextPrevChild(!shift);
        return true;
    case Qt::Key_F2:
        editor_->end(false);
        caretPlaced_ = true;
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (modifiers != Qt::NoModifier || caretPlaced_) {
            caretPlaced_ = true; // selecting or moving by words is editing the text
            return false;
        }
        return navigate(key, Qt::NoModifier);
    default:
        return false;
    }
}

void StringGrid::toggleEditorSelection() {
    const int length = editor_->text().size();
    if (editor_->hasSelectedText() && editor_->selectedText().size() == length)
        editor_->setCursorPosition(length);
    else
        editor_->selectAll();
}

// Moves the current cell for a navigation key; Shift extends the block of a read-only grid.
bool StringGrid::navigate(int key, Qt::KeyboardModifiers modifiers) {
    const bool control = modifiers & Qt::ControlModifier;
    int col = currentCol_;
    int row = currentRow_;
    switch (key) {
    case Qt::Key_Left:
        --col;
        break;
    case Qt::Key_Right:
        ++col;
        break;
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_PageUp:
        row -= wholeCellsInView(Qt::Vertical);
        break;
    case Qt::Key_PageDown:
        row += wholeCellsInView(Qt::Vertical);
        break;
    case Qt::Key_Home:
        col = 1;
        if (control)
            row = 1;
        break;
    case Qt::Key_End:
        col = colCount() - 1;
        if (control)
            row = rowCount() - 1;
        break;
    default:
        return false;
    }
    moveCurrent(col, row, !editable_ && (modifiers & Qt::ShiftModifier));
    return true;
}

// To the next data cell along the rows (Horizontal) or down the columns, from the end of one
// to the start of the next; false, the current cell kept, past the last or first data cell.
bool StringGrid::walk(Qt::Orientation o, bool forward) {
    const Qt::Orientation across = o == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal;
    int along = o == Qt::Horizontal ? currentCol_ : currentRow_;
    int line = o == Qt::Horizontal ? currentRow_ : currentCol_;
    along += forward ? 1 : -1;
    if (along >= count(o)) {
        along = 1;
        ++line;
    } else if (along < 1) {
        along = count(o) - 1;
        --line;
    }
    if (line < 1 || line >= count(across))
        return false;
    if (o == Qt::Horizontal)
        moveCurrent(along, line, false);
    else
        moveCurrent(line, along, false);
    return true;
}

void StringGrid::moveCurrent(int col, int row, bool extend) {
    if (colCount() < 2 || rowCount() < 2)
        return;
    col = clampToData(Qt::Horizontal, col);
    row = clampToData(Qt::Vertical, row);
    const bool changed = col != currentCol_ || row != currentRow_;
    currentCol_ = col;
    currentRow_ = row;
    if (!extend) {
        anchorCol_ = col;
        anchorRow_ = row;
    }
    scrollIntoView(Qt::Horizontal, col);
    scrollIntoView(Qt::Vertical, row);
    if (changed)
        loadEditor();
    placeEditor();
    viewport()->update();
    if (changed)
        emit currentCellChanged(col, row);
}

bool StringGrid::isDataCell(int col, int row) const {
    return col >= 1 && row >= 1 && col < colCount() && row < rowCount();
}

bool StringGrid::editorWanted() const {
    return editable_ && isDataCell(currentCol_, currentRow_);
}

void StringGrid::updateScrollBars() {
    for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
        bar(o)->setRange(0, lastFirst(o) - 1);
        bar(o)->setPageStep(wholeCellsInView(o));
    }
}

// Scrolled out of view, the current cell's editor waits out of sight with the focus, so that
// no key is lost; back in view, it selects its whole text, as on any arrival.
void StringGrid::placeEditor() {
    if (!editorWanted()) {
        if (editor_->hasFocus())
            setFocus(); // keep the focus in the grid rather than let hiding pass it on
        editor_->hide();
        return;
    }
    const QRect cell = cellRect(currentCol_, currentRow_);
    if (cell.isEmpty()) {
        editor_->move(-editor_->width() - 1, -editor_->height() - 1);
        editorAway_ = true;
    } else {
        editor_->setGeometry(cell);
        if (std::exchange(editorAway_, false))
            selectWholeText();
    }
    editor_->show();
    if (hasFocus())
        editor_->setFocus();
}

// A key typed while the current cell is out of view brings it back first.
void StringGrid::bringEditorBack(const QKeyEvent* event) {
    const int key = event->key();
    const bool leavesTheGrid = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    const bool modifierAlone = key == Qt::Key_Shift || key == Qt::Key_Control ||
                               key == Qt::Key_Alt || key == Qt::Key_Meta || key == Qt::Key_AltGr;
    if (!editorAway_ || leavesTheGrid || modifierAlone)
        return;
    scrollIntoView(Qt::Horizontal, currentCol_);
    scrollIntoView(Qt::Vertical, currentRow_);
    placeEditor();
}

void StringGrid::loadEditor() {
    if (!isDataCell(currentCol_, currentRow_))
        return;
    editor_->setText(QString::fromStdString(table_.Cell(currentCol_, currentRow_)));
    selectWholeText();
}

// As on every arrival at a cell: typing replaces the whole text.
void StringGrid::selectWholeText() {
    editor_->selectAll();
    caretPlaced_ = false;
}

int StringGrid::sizingColAt(QPoint pos) const {
    if (pos.y() < 0 || pos.y() >= step(Qt::Vertical, 0))
        return -1;
    int nearest = -1;
    int nearestDistance = sizingReach + 1;
    for (int col : indicesInView(Qt::Horizontal)) {
        const int line = start(Qt::Horizontal, col) + colWidth(col);
        const int distance = std::abs(pos.x() - line);
        if (distance < nearestDistance) {
            nearest = col;
            nearestDistance = distance;
        }
    }
    return nearest;
}

int StringGrid::count(Qt::Orientation o) const {
    return o == Qt::Horizontal ? colCount() : rowCount();
}

int StringGrid::extent(Qt::Orientation o, int index) const {
    return o == Qt::Horizontal ? colWidth(index) : defaultRowHeight;
}

QScrollBar* StringGrid::bar(Qt::Orientation o) const {
    return o == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
}

int StringGrid::first(Qt::Orientation o) const {
    return bar(o)->value() + 1;
}

int StringGrid::viewExtent(Qt::Orientation o) const {
    return o == Qt::Horizontal ? viewport()->width() : viewport()->height();
}

// The cell's offset in the viewport; -1 for a cell scrolled away before the first.
int StringGrid::start(Qt::Orientation o, int index) const {
    if (index == 0)
        return 0;
    const int from = first(o);
    if (index < from)
        return -1;
    int pos = step(o, 0);
    for (int i = from; i < index; ++i)
        pos += step(o, i);
    return pos;
}

// The cell at an offset, counting on past the viewport's edge; count(o) beyond the last cell.
int StringGrid::indexAt(Qt::Orientation o, int pos) const {
    int end = step(o, 0);
    if (pos < end)
        return 0;
    int index = first(o);
    while (index < count(o) && end + step(o, index) <= pos)
        end += step(o, index++);
    return index;
}

// The largest first scrolled cell: the one from which the last cell just fits.
int StringGrid::lastFirst(Qt::Orientation o) const {
    const int available = viewExtent(o) - step(o, 0);
    int from = std::max(count(o) - 1, 1);
    if (from == 1)
        return 1;
    int used = step(o, from);
    while (from > 1 && used + step(o, from - 1) <= available)
        used += step(o, --from);
    return from;
}

int StringGrid::wholeCellsInView(Qt::Orientation o) const {
    int cells = 0;
    int end = step(o, 0);
    for (int i = first(o); i < count(o) && end + step(o, i) <= viewExtent(o); ++i) {
        end += step(o, i);
        ++cells;
    }
    return std::max(cells, 1);
}

std::vector<int> StringGrid::indicesInView(Qt::Orientation o) const {
    std::vector<int> indices;
    if (count(o) == 0)
        return indices;
    indices.push_back(0);
    int pos = step(o, 0);
    for (int i = first(o); i < count(o) && pos < viewExtent(o); ++i) {
        indices.push_back(i);
        pos += step(o, i);
    }
    return indices;
}

void StringGrid::scrollIntoView(Qt::Orientation o, int index) {
    const int available = viewExtent(o) - step(o, 0);
    int from = std::min(first(o), index);
    auto span = [&] {
        int sum = 0;
        for (int i = from; i <= index; ++i)
            sum += step(o, i);
        return sum;
    };
    while (from < index && span() > available)
        ++from;
    bar(o)->setValue(from - 1);
}

int StringGrid::clampToData(Qt::Orientation o, int index) const {
    return std::clamp(index, 1, std::max(count(o) - 1, 1));
}

} // namespace kestrum
