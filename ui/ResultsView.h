#pragma once

// How the windows that list results row by row show them in a table view.

class QAbstractItemModel;
class QTableView;

namespace kestrum {

// Sets the view up to show the model's rows: no row numbers, rows as high as a line of text, the
// columns as wide as their longest text at each fill (the user may still drag them), the last
// one stretched to the view's edge. Ctrl+C copies the selected block, rows by columns in the
// view's order, as tab-separated lines of the texts shown, numbers as numbers; a cell without a
// ratio is an empty field, as a spreadsheet takes a missing value.
void ShowResultsIn(QTableView* view, QAbstractItemModel* model);

} // namespace kestrum
