/*
 * Leaves the comparison to IsSameFile and builds the error for a match, naming the output by its
 * absolute path, or as given when that path cannot be formed.
 */
#include "cli/SameFile.h"
#include "numeric/Errors.h"

#include <filesystem>

namespace kestrum::cli {

void RefuseOutputOverInput(const std::string& input, const std::string& output) {
    if (!IsSameFile(input, output))
        return;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(output, ec);
    throw CreateFileError(ec ? output : absolute.lexically_normal().string(),
                          input == "-" ? "It is the input on standard input"
                                       : "It is the input itself");
}

} // namespace kestrum::cli
