/*
 * Presents a caller's vector of combination rows to a Qt view as a read-only table of eight
 * columns. SetRows swaps in the rows and the names together. The view then asks for the counts
 * and, cell by cell, for text, alignment and look. The look of a low ratio comes from
 * UnsafeRatioLook, which the comparison table uses too.
 */
#include "ui/CombinationItemModel.h"

#include "elastic/ComparisonTable.h"
#include "numeric/NumberText.h"
#include "ui/ComparisonView.h"

namespace kestrum {

namespace {

QString number(double v) {
    return QString::fromStdString(FormatShortNumber(v, DecimalMark));
}

// A row without a ratio is not unsafe, and neither is one whose ratio equals UnsafeRatio exactly.
bool isUnsafe(const CombinationRow& row) {
    return row.Ratio && *row.Ratio < UnsafeRatio;
}

} // namespace

void CombinationItemModel::SetRows(const std::vector<CombinationRow>* rows,
                                   const QStringList& names) {
    // Rows and names change inside one reset, so a view drops its old indexes and cannot pair new
    // rows with old names. Only the pointer is kept, so the vector must outlive its use here.
    beginResetModel();
    rows_ = rows;
    names_ = names;
    endResetModel();
}

// A valid parent is a cell, and cells of a table have no children.
int CombinationItemModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !rows_ ? 0 : static_cast<int>(rows_->size());
}

int CombinationItemModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 8;
}

QVariant CombinationItemModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
    static const char* const titles[] = {"Storey",      "Member",      "Quantity", "Approx.",
                                         "Elastic max", "Elastic min", "Ratio",    "Governing"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QString(titles[section]);
    return {};
}

// The index must lie within the current rows, as rows_ is read before the role is looked at.
QVariant CombinationItemModel::data(const QModelIndex& index, int role) const {
    const CombinationRow& row = (*rows_)[index.row()];
    const bool marked = isUnsafe(row) && index.column() == RatioColumn;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return QString::number(row.Storey);
        case 1:
            return QString::fromStdString(row.Member);
        case 2:
            return QString::fromStdString(QuantityText(row.Quantity, row.IsMoment));
        case 3:
            return number(row.Approximate);
        case 4:
            return number(row.ElasticMax);
        case 5:
            return number(row.ElasticMin);
        case RatioColumn:
            return QString::fromStdString(RatioText(row.Ratio, DecimalMark));
        default:
            // Governing indexes names_; value() gives an empty text where it is out of range.
            return names_.value(row.Governing);
        }
    case Qt::TextAlignmentRole:
        return index.column() >= 3 && index.column() <= RatioColumn
                   ? int(Qt::AlignRight | Qt::AlignVCenter)
                   : int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return marked ? UnsafeRatioLook(role) : QVariant();
    }
}

} // namespace kestrum
