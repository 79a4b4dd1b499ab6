#pragma once

namespace kestrum {

class StringGrid;

// Widens each column of the grid to its longest text, headings included, so that no number is
// cut where it could read as another; never narrower than the grid's default width. The user may
// still drag them after.
void FitColumnsToText(StringGrid& grid);

} // namespace kestrum
