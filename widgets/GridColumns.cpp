#include "widgets/GridColumns.h"

#include "widgets/StringGrid.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QString>
#include <QTableView>
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace kestrum {

namespace {

// The grid starts a cell's text this far from its left edge; as much is kept free on the right.
constexpr int textMargin = 2;

// A text's width as the sum of its characters' advances, without shaping: within a few pixels of
// the real width, and cheap, since each character of the small set the tables use is measured
// once.
class WidthEstimate {
public:
    explicit WidthEstimate(const QFont& font)
        : metrics_(font), slack_(metrics_.averageCharWidth()) {
        ascii_.fill(-1);
    }

    qreal operator()(const QString& text) {
        qreal width = 0;
        for (const QChar c : text) {
            if (c.unicode() >= ascii_.size()) {
                width += metrics_.horizontalAdvance(c);
                continue;
            }
            qreal& advance = ascii_[c.unicode()];
            if (advance < 0)
                advance = metrics_.horizontalAdvance(c);
            width += advance;
        }
        return width;
    }

    // How far below the widest estimate a text may still be the widest, its kerning and the
    // widest one's taken into account: a character's width.
    qreal Slack() const { return slack_; }
    // The text's width as drawn.
    qreal Exact(const QString& text) const { return metrics_.horizontalAdvance(text); }

private:
    QFontMetricsF metrics_;
    qreal slack_;
    std::array<qreal, 128> ascii_;
};

struct Estimated {
    int row;
    QString text;
    WidthEstimate* estimate; // of the text's font
    qreal width;
};

// For each font the column's texts are set in, the row of its widest text: the texts whose
// estimate comes near the widest are measured exactly.
std::vector<int> widestRows(const QTableView& view, int col,
                            std::map<QString, WidthEstimate>& fonts) {
    const QAbstractItemModel& model = *view.model();
    WidthEstimate& plain = fonts.try_emplace(view.font().key(), view.font()).first->second;
    std::vector<Estimated> rows;
    qreal widest = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, col);
        const QVariant own = index.data(Qt::FontRole);
        WidthEstimate* estimate = &plain;
        if (own.isValid()) {
            const QFont font = own.value<QFont>().resolve(view.font());
            estimate = &fonts.try_emplace(font.key(), font).first->second;
        }
        QString text = index.data().toString();
        const qreal width = (*estimate)(text);
        widest = std::max(widest, width);
        rows.push_back({row, std::move(text), estimate, width});
    }
    std::map<const WidthEstimate*, std::pair<qreal, int>> widestOfFont; // exact width, row
    std::set<std::pair<const WidthEstimate*, QString>> measured;
    for (const Estimated& r : rows) {
        if (r.width + r.estimate->Slack() < widest || !measured.insert({r.estimate, r.text}).second)
            continue;
        const qreal exact = r.estimate->Exact(r.text);
        auto [found, added] = widestOfFont.try_emplace(r.estimate, exact, r.row);
        if (!added && exact > found->second.first)
            found->second = {exact, r.row};
    }
    std::vector<int> widestRows;
    for (const auto& [font, widestText] : widestOfFont)
        widestRows.push_back(widestText.second);
    return widestRows;
}

} // namespace

void FitColumnsToText(StringGrid& grid) {
    const QFontMetrics metrics = grid.fontMetrics();
    for (int col = 0; col < grid.colCount(); ++col) {
        int width = StringGrid::defaultColWidth;
        for (int row = 0; row < grid.rowCount(); ++row) {
            const QString text = QString::fromStdString(grid.cell(col, row));
            width = std::max(width, metrics.horizontalAdvance(text) + 2 * textMargin);
        }
        grid.setColWidth(col, width);
    }
}

void FitColumnsToText(QTableView& view) {
    QHeaderView* header = view.horizontalHeader();
    // Not stretched: a right-aligned last column (the ratios) would stand far from its rows.
    header->setStretchLastSection(false);
    std::map<QString, WidthEstimate> fonts;
    for (int col = 0; col < view.model()->columnCount(); ++col) {
        int width = header->sectionSizeHint(col);
        for (int row : widestRows(view, col, fonts))
            width = std::max(width, view.sizeHintForIndex(view.model()->index(row, col)).width() +
                                        (view.showGrid() ? 1 : 0));
        header->resizeSection(col, width);
    }
}

} // namespace kestrum
