#pragma once

#include <string>
#include <string_view>

namespace kestrum {

// How a message quotes text from a file: control characters escaped as in JSON ("\n",
// "\u0000"), and a long text cut after a few dozen characters with "..." appended, so that a
// message stays one short line whatever the file holds.
std::string ShownText(std::string_view text);

} // namespace kestrum
