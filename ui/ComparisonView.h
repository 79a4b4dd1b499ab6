#pragma once

// What the windows that set approximate results beside elastic ones share: the table of
// comparison rows, with an unsafe ratio standing out, and the summary of the worst ratios.

#include "elastic/ComparisonTable.h"
#include "numeric/NumberText.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class QWidget;

namespace kestrum {

class SaveFileDialog;

// The comparison rows as a table view reads them; a ratio below UnsafeRatio stands out.
class ComparisonItemModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The rows stay the caller's; none while they are being replaced.
    void SetRows(const std::vector<ComparisonRow>* rows);
    // The heading of the approximate values' column, "Approx." unless set.
    void SetApproximateTitle(const QString& title);

    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const std::vector<ComparisonRow>* rows_ = nullptr;
    QString approximateTitle_ = "Approx.";
};

// How a ratio cell that marks an unsafe approximate value looks for the role: pale red behind,
// dark red bold text; nothing for the other roles.
QVariant UnsafeRatioLook(int role);

// A problem that keeps the window from showing results, as rich text in red.
QString ProblemText(const std::string& message);

// Asks where to save the CSV text, starting from fileName, the last name confirmed, and writes it
// safely under the name given, which fileName becomes. The dialog is made with the title on the
// first save.
void SaveCsvText(QWidget* parent, SaveFileDialog*& dialog, const char* title, QString& fileName,
                 const std::string& text);

// One line a kind, rich text: its worst ratio in words, in red where the approximate value is
// unsafe, or "<kind>: no ratio". Kind is the comparison's enumeration of kinds.
template <typename Kind, typename Comparison>
QString WorstRatioSummary(const Comparison& comparison, int kindCount) {
    QStringList lines;
    for (int kind = 0; kind < kindCount; ++kind) {
        const auto worst = FindWorstRatio(comparison, static_cast<Kind>(kind));
        if (!worst) {
            lines << QString(RatioKindName(static_cast<Kind>(kind))) + ": no ratio";
            continue;
        }
        const QString line = QString::fromStdString(WorstRatioText(*worst, DecimalMark));
        lines << (worst->Ratio < UnsafeRatio ? "<span style=\"color:#b00000\">" + line + "</span>"
                                             : line);
    }
    return lines.join("<br>");
}

} // namespace kestrum
