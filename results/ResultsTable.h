#pragma once

#include "model/FrameModel.h"
#include "model/TextTable.h"

#include <string>

namespace kestrum {

// Lays the results of the last analysis out: a column per column line with a span column
// between two lines, a block of five rows per storey, headings in row 0 and column 0.
void FillResultsTable(const FrameModel& model, TextTable& table);

// A cell of that table as a number alone: "M-=720" gives "720"; a heading or an empty cell
// stays as it is.
std::string ResultsCellNumber(const std::string& cell);

} // namespace kestrum
