#pragma once

#include "model/TextTable.h"

#include <string>

namespace kestrum {

// The results file's text: a line per row, each cell right-aligned in a field of CellFieldWidth
// characters, every line ended by carriage return and line feed.
std::string BuildResultsText(const TextTable& table);

// The same text appended to out, so that a batch reuses one buffer for every frame.
void AppendResultsText(std::string& out, const TextTable& table);

} // namespace kestrum
