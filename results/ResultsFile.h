#pragma once

#include "model/TextTable.h"

#include <string>

namespace kestrum {

// The results file's text: a line per row, each cell right-aligned in a field of CellFieldWidth
// characters, every line ended by carriage return and line feed.
std::string BuildResultsText(const TextTable& table);

} // namespace kestrum
