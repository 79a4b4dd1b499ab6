#pragma once

// The editors' tables of texts: filled from the model at each opening, read back into it on OK.
// Reading stores each value as soon as it is parsed, so a cell that fails (its text is not a
// number, or the number is beyond the double range) ends the reading with the values before it
// stored and the rest as they were.

#include "model/FrameModel.h"
#include "model/TextTable.h"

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
// Column by column, each from the top storey down.
void ReadLoadTable(const TextTable& loads, FrameModel& model);

} // namespace kestrum
