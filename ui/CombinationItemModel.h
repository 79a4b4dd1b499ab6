#pragma once

#include "combinations/CombinationTable.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace kestrum {

// The combinations' rows as a table view reads them: a ratio below UnsafeRatio stands out, the
// governing combination by name.
class CombinationItemModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The rows and the combinations' names stay the caller's; none while they are being replaced.
    void SetRows(const std::vector<CombinationRow>* rows, const QStringList& names);

    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    static constexpr int RatioColumn = 6;

private:
    const std::vector<CombinationRow>* rows_ = nullptr;
    QStringList names_;
};

} // namespace kestrum
