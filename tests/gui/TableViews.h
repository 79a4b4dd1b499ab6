#pragma once

// What the tests of the windows with a table view check in them: every text shown whole, and the
// block a user selects copied with Ctrl+C.

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStringList>
#include <QStyle>
#include <QTableView>
#include <QtTest>
#include <functional>

// The texts, headings included, wider than their column leaves room for between the margins the
// style draws them in; a cut text would be shortened with an ellipsis.
inline QStringList textsCut(const QTableView* view) {
    const QAbstractItemModel* model = view->model();
    const int cellMargins =
        2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) +
        (view->showGrid() ? 1 : 0);
    const QHeaderView* header = view->horizontalHeader();
    const int headerMargins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin);
    QStringList cut;
    for (int col = 0; col < model->columnCount(); ++col) {
        const QString heading = model->headerData(col, Qt::Horizontal).toString();
        if (header->fontMetrics().horizontalAdvance(heading) + headerMargins >
            header->sectionSize(col))
            cut << heading;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, col);
            const QVariant font = index.data(Qt::FontRole);
            const QFontMetrics metrics(font.isValid() ? font.value<QFont>().resolve(view->font())
                                                      : view->font());
            const QString text = index.data().toString();
            if (metrics.horizontalAdvance(text) + cellMargins > view->columnWidth(col))
                cut << text;
        }
    }
    return cut;
}

// Makes the window's font larger, as a user may choose for the desktop; the fill that follows
// sizes the columns again.
inline void fillAtALargerFont(QWidget* window, const std::function<void()>& fill) {
    QFont larger = window->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.6);
    window->setFont(larger);
    fill();
}

// Selects from one cell to the other as a user does, a click and a click with Shift, then copies
// with Ctrl+C: the clipboard's text.
inline QString copiedBlock(QTableView* view, QModelIndex from, QModelIndex to) {
    QApplication::clipboard()->clear();
    view->scrollTo(from);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(from).center());
    view->scrollTo(to);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      view->visualRect(to).center());
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    return QApplication::clipboard()->text();
}
