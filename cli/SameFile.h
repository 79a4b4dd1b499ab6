#pragma once

#include <string>

namespace kestrum::cli {

// Whether output names the very file that input does ("-": standard input), whatever the path or
// link it is reached through. Only plain files count: a terminal or device may well be both.
bool IsSameFile(const std::string& input, const std::string& output);

// Throws CreateFileError for output when it is input, so that no results replace their frames.
void RefuseOutputOverInput(const std::string& input, const std::string& output);

} // namespace kestrum::cli
