#pragma once

namespace kestrum {

class StringGrid;

// Before an editor closes with OK: the first value cell whose text would not read back becomes
// the current cell, with the focus in its editor, and its error ends the OK, so the user mends
// it without losing the other cells.
void CheckGridCells(StringGrid& grid);

} // namespace kestrum
