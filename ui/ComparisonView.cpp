#include "ui/ComparisonView.h"

#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QTableView>

namespace kestrum {

namespace {

QString text(const ComparisonRow& row, int column) {
    switch (column) {
    case 0:
        return QString::number(row.Storey);
    case 1:
        return QString::fromStdString(row.Member);
    case 2:
        return QString::fromStdString(row.Quantity);
    case 3:
        return row.Approximate
                   ? QString::fromStdString(FormatShortNumber(*row.Approximate, DecimalMark))
                   : QString();
    case 4:
        return QString::fromStdString(FormatShortNumber(row.Elastic, DecimalMark));
    default:
        return row.Ratio ? QString::fromStdString(FormatRatio(*row.Ratio, DecimalMark))
                         : QString::fromUtf8("\u2013");
    }
}

} // namespace

void ComparisonItemModel::SetRows(const std::vector<ComparisonRow>* rows) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

void ComparisonItemModel::SetApproximateTitle(const QString& title) {
    approximateTitle_ = title;
    emit headerDataChanged(Qt::Horizontal, 3, 3);
}

int ComparisonItemModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !rows_ ? 0 : static_cast<int>(rows_->size());
}

int ComparisonItemModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 6;
}

QVariant ComparisonItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const titles[] = {"Storey", "Member", "Quantity", "", "Elastic", "Ratio"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return section == 3 ? approximateTitle_ : QString(titles[section]);
    return {};
}

QVariant ComparisonItemModel::data(const QModelIndex& index, int role) const {
    const ComparisonRow& row = (*rows_)[index.row()];
    const bool unsafe = row.Ratio && *row.Ratio < UnsafeRatio;
    switch (role) {
    case Qt::DisplayRole:
        return text(row, index.column());
    case Qt::TextAlignmentRole:
        return index.column() >= 3 ? int(Qt::AlignRight | Qt::AlignVCenter)
                                   : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return unsafe && index.column() == 5 ? QVariant(QColor(255, 190, 190)) : QVariant();
    case Qt::ForegroundRole:
        return unsafe && index.column() == 5 ? QVariant(QColor(150, 0, 0)) : QVariant();
    case Qt::FontRole:
        if (unsafe && index.column() == 5) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

void ShowComparisonIn(QTableView* view, ComparisonItemModel* model) {
    view->setModel(model);
    view->verticalHeader()->setVisible(false);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->setWordWrap(false);
    view->horizontalHeader()->setStretchLastSection(true);
    const int columnWidths[] = {60, 90, 140, 100, 100};
    for (int c = 0; c < 5; ++c)
        view->setColumnWidth(c, columnWidths[c]);
}

} // namespace kestrum
