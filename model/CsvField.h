#pragma once

#include <string>
#include <string_view>

namespace kestrum {

// text as a field of CSV, quoted when it holds a comma, a quote or a line break.
void AppendCsvField(std::string& out, std::string_view text);

} // namespace kestrum
