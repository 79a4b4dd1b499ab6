#pragma once

#include <string>
#include <string_view>

namespace kestrum {

// text as a field of CSV, quoted when it holds a comma, a quote or a line break (CR or LF), its
// quotes doubled: the one rule of every CSV the program and the batch tool write.
void AppendCsvField(std::string& out, std::string_view text);

} // namespace kestrum
