#pragma once

// The names of the safe writer's new files while they have no name of their own, the same on every
// system: short whatever the target's name, so that a name the folder takes always leaves room
// for them, and told apart from the user's files by their form.

#include <string>
#include <string_view>

namespace kestrum {

// ".kestrum-" and eight random letters or digits, then ".tmp".
std::string TemporaryName();

bool IsTemporaryName(std::string_view name);

} // namespace kestrum
