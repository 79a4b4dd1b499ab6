/*
 * Prepares a table view for listing a model's rows and gives it its own copy command.
 * ShowResultsIn attaches the model, refits the columns when the model resets or its headers
 * change, and installs a key filter. On the copy key the filter builds text from the selection and
 * puts it on the clipboard.
 */
#include "ui/ResultsView.h"

#include "elastic/ComparisonTable.h"
#include "widgets/GridColumns.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <algorithm>
#include <vector>

namespace kestrum {

namespace {

// The rows or columns that hold a selected cell, in the view's order.
std::vector<int> selectedInViewOrder(const QModelIndexList& selected, const QHeaderView* header,
                                     int (QModelIndex::*index)() const) {
    std::vector<int> logical;
    for (const QModelIndex& cell : selected)
        logical.push_back((cell.*index)());
    // Sorting by visual index follows columns the user has moved. It also brings equal indexes
    // together, which std::unique needs to drop the repeats.
    std::sort(logical.begin(), logical.end(),
              [header](int a, int b) { return header->visualIndex(a) < header->visualIndex(b); });
    logical.erase(std::unique(logical.begin(), logical.end()), logical.end());
    return logical;
}

QString selectedBlockText(const QTableView& view) {
    const QModelIndexList selected = view.selectionModel()->selectedIndexes();
    const std::vector<int> rows =
        selectedInViewOrder(selected, view.verticalHeader(), &QModelIndex::row);
    const std::vector<int> cols =
        selectedInViewOrder(selected, view.horizontalHeader(), &QModelIndex::column);
    const QString noRatio = QString::fromUtf8(NoRatioMark);
    QString text;
    // Each selected row is crossed with each selected column, so cells selected at row 0, column 1
    // and row 2, column 3 give a block of two by two, with the unselected crossings filled in as
    // well.
    for (int row : rows) {
        QStringList fields;
        for (int col : cols) {
            const QString shown = view.model()->index(row, col).data().toString();
            fields << (shown == noRatio ? QString() : shown);
        }
        text += fields.join('\t') + '\n';
    }
    return text;
}

// Takes Ctrl+C from the view, which would copy the current cell alone.
class BlockCopy : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* view = qobject_cast<QTableView*>(watched);
        if (!view || event->type() != QEvent::KeyPress ||
            !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
            return QObject::eventFilter(watched, event);
        if (view->selectionModel()->hasSelection())
            QApplication::clipboard()->setText(selectedBlockText(*view));
        // The key is consumed even with nothing selected, so the view's own copy does not run and
        // the clipboard keeps its contents.
        return true;
    }
};

} // namespace

void ShowResultsIn(QTableView* view, QAbstractItemModel* model) {
    view->setModel(model);
    view->verticalHeader()->setVisible(false);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->setWordWrap(false);
    const auto fit = [view] { FitColumnsToText(*view); };
    // The view is the context of both connections, so they end with it and the lambda does not
    // outlive its pointer.
    QObject::connect(model, &QAbstractItemModel::modelReset, view, fit);
    QObject::connect(model, &QAbstractItemModel::headerDataChanged, view, fit);
    // The view is the filter's parent and deletes it.
    view->installEventFilter(new BlockCopy(view));
}

} // namespace kestrum
