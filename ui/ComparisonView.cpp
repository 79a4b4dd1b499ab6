/*
 * Turns comparison rows into a six-column table for a Qt view, and holds helpers for windows that
 * show such results: the look of an unsafe ratio, a problem as red text, and saving CSV text. The
 * model reads the caller's rows through a pointer, so SetRows must announce each change of them.
 */
#include "ui/ComparisonView.h"

#include "files/SafeTextFile.h"
#include "numeric/Errors.h"
#include "widgets/SaveFileDialog.h"

#include <QColor>
#include <QFileInfo>
#include <QFont>

namespace kestrum {

namespace {

QString text(const ComparisonRow& row, int column) {
    switch (column) {
    case 0:
        return QString::number(row.Storey);
    case 1:
        return QString::fromStdString(row.Member);
    case 2:
        return QString::fromStdString(QuantityText(row.Quantity, row.IsMoment));
    case 3:
        // An approximate value may be missing, which leaves the cell blank instead of showing a
        // zero.
        return row.Approximate
                   ? QString::fromStdString(FormatShortNumber(*row.Approximate, DecimalMark))
                   : QString();
    case 4:
        return QString::fromStdString(FormatShortNumber(row.Elastic, DecimalMark));
    default:
        return QString::fromStdString(RatioText(row.Ratio, DecimalMark));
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
    // Only the heading of section 3 is announced, so the view keeps its selection and scroll
    // position, which a reset would not.
    emit headerDataChanged(Qt::Horizontal, 3, 3);
}

int ComparisonItemModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !rows_ ? 0 : static_cast<int>(rows_->size());
}

int ComparisonItemModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 6;
}

QVariant ComparisonItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The empty fourth title is a placeholder that keeps the later titles at their column numbers;
    // approximateTitle_ is shown in its place.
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
        // Columns 3 to 5 hold numbers and align right; the texts before them align left.
        return index.column() >= 3 ? int(Qt::AlignRight | Qt::AlignVCenter)
                                   : int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        // Both conditions are needed: the row's ratio is low, and this is the ratio's own column.
        // Other cells get an empty QVariant, which leaves the view's default look.
        return unsafe && index.column() == 5 ? UnsafeRatioLook(role) : QVariant();
    }
}

QVariant UnsafeRatioLook(int role) {
    switch (role) {
    case Qt::BackgroundRole:
        return QColor(255, 190, 190);
    case Qt::ForegroundRole:
        return QColor(150, 0, 0);
    case Qt::FontRole: {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    default:
        return {};
    }
}

// The message is escaped before the span goes round it, so a < in the message shows as a character
// and is not read as a tag.
QString ProblemText(const std::string& message) {
    return "<span style=\"color:#b00000\">" +
           QString::fromStdString(ErrorBoxText(message)).toHtmlEscaped() + "</span>";
}

void SaveCsvText(QWidget* parent, SaveFileDialog*& dialog, const char* title, QString& fileName,
                 const std::string& text) {
    // The dialog is made once and handed back through the reference, so later calls reuse it and
    // their title has no effect.
    if (!dialog) {
        dialog = new SaveFileDialog(parent);
        dialog->setWindowTitle(title);
        dialog->setDefaultSuffix("csv");
        dialog->setNameFilter("*.csv");
    }
    // The folder and name are set again on each call, since the dialog may still stand where the
    // user last browsed.
    dialog->setDirectory(QFileInfo(fileName).absolutePath());
    dialog->selectFile(fileName);
    if (dialog->exec() != QDialog::Accepted)
        return;
    // Cancelling returns before this, leaving fileName and the disk untouched. The name is taken
    // over before the write, so the next save starts from it however the write ends.
    fileName = dialog->selectedFiles().value(0);
    WriteTextFileSafely(fileName.toStdString(), text);
}

} // namespace kestrum
