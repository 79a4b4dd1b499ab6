/*
 * Collects the input in pieces until it ends or the text has grown past limit.
 */
#include "cli/InputFile.h"

namespace kestrum::cli {

std::string ReadWholeFile(const std::string& path, std::size_t limit) {
    InputFile file(path);
    std::string text;
    char buffer[65536];
    // At exactly limit bytes, one more read tells whether the input ends there.
    while (text.size() <= limit)
        if (const std::size_t got = file.Read(buffer, sizeof buffer))
            text.append(buffer, got);
        else
            break;
    return text;
}

} // namespace kestrum::cli
