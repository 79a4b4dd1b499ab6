#pragma once

// Columns as wide as their longest text, so that no number is cut where it could read as
// another; the user may still drag them after.

class QTableView;

namespace kestrum {

class StringGrid;

// Every column, headings included, never narrower than the grid's default width.
void FitColumnsToText(StringGrid& grid);

// Every column of the view over all its rows, as the view itself would size it to its contents,
// the last one stretched to the view's edge. Fast enough to follow every keystroke on the largest
// frame: each text is first estimated from its characters' widths, and only the widest are
// measured as the view draws them.
void FitColumnsToText(QTableView& view);

} // namespace kestrum
