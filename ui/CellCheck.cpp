/*
 * Turns the first unreadable cell of a grid into an error.
 */
#include "ui/CellCheck.h"

#include "numeric/Errors.h"
#include "results/EditorTables.h"
#include "widgets/StringGrid.h"

namespace kestrum {

void CheckGridCells(StringGrid& grid) {
    const auto bad = FirstUnreadableCell(grid.table());
    if (!bad)
        return;
    // Must come before the throw, which leaves the function.
    grid.editCell(bad->Col, bad->Row);
    throw KestrumError(bad->Message);
}

} // namespace kestrum
