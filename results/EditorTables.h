#pragma once

// The editors' tables of texts: filled from the model at each opening, read back into it on OK.
// A cell that fails to read (its text is not a number, or the number is beyond the double range)
// ends the reading with its error and the model as it was: an editor checks its cells with
// FirstUnreadableCell before it closes, so the user can mend them without losing the rest.

#include "model/FrameModel.h"
#include "model/TextTable.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrum {

// The span grid: "between" and "Value (m)" above a row per span, labelled "j to j+1"; the
// storey-height grid likewise with a row per storey.
void FillSpanTables(const FrameModel& model, TextTable& spans, TextTable& heights);
// Spans first, in order, then storey heights.
void ReadSpanTables(const TextTable& spans, const TextTable& heights, FrameModel& model);

// A column per span headed "j to j+1", a row per storey headed k, the corner left as it was.
void FillLoadTable(const FrameModel& model, TextTable& loads);
// Where GO writes: "All", then "Row = k" for each storey.
std::vector<std::string> LoadTargets(const FrameModel& model);
// GO: FormatNumber's form of value into the value cells of target, an index in LoadTargets (0
// every value cell, k the row of storey k), within the table's own counts. The text is parsed
// anew for every cell, so a bad text fails before any cell changes.
void SetLoadCells(TextTable& loads, int target, const std::string& value);
// Column by column, each from the top storey down.
void ReadLoadTable(const TextTable& loads, FrameModel& model);

// A row per beam level headed k, from the top, under "Level" and "F (kg)".
void FillLateralLoadTable(const FrameModel& model, TextTable& loads);
// From the top level down.
void ReadLateralLoadTable(const TextTable& loads, FrameModel& model);

// A value cell whose text would not read back: its place and the error's message.
struct UnreadableCell {
    int Col;
    int Row;
    std::string Message;
};
// The first value cell of a filled table that fails to read, column by column and each from the
// top down, as the Read functions read them; none when every one reads.
std::optional<UnreadableCell> FirstUnreadableCell(const TextTable& values);

} // namespace kestrum
