#include "model/NumberText.h"

namespace kestrum {

std::string FormatNumber(Extended, char) { return {}; }
Extended ParseNumber(std::string_view, char) { return 0; }
std::string FormatInteger(std::int32_t n) { return std::to_string(n); }
std::string FormatCellField(std::string_view s) { return std::string(s); }
void AppendCellField(std::string& out, std::string_view s) { out += s; }

} // namespace kestrum
