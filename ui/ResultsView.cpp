#include "ui/ResultsView.h"

#include "widgets/GridColumns.h"

#include <QHeaderView>
#include <QTableView>

namespace kestrum {

void ShowResultsIn(QTableView* view, QAbstractItemModel* model) {
    view->setModel(model);
    view->verticalHeader()->setVisible(false);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->setWordWrap(false);
    const auto fit = [view] { FitColumnsToText(*view); };
    QObject::connect(model, &QAbstractItemModel::modelReset, view, fit);
    QObject::connect(model, &QAbstractItemModel::headerDataChanged, view, fit);
}

} // namespace kestrum
