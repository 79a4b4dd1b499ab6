/*
 * Goes through the text byte by byte, counting characters against a limit and passing each byte it
 * keeps through the escaping.
 */
#include "framefile/ShownText.h"

namespace kestrum {

namespace {

constexpr std::size_t ShownCharacters = 40;

bool continuesCharacter(unsigned char byte) {
    return (byte & 0xC0) == 0x80; // the second or later byte of a UTF-8 sequence
}

void appendEscaped(std::string& out, unsigned char byte) {
    switch (byte) {
    case '\b':
        out += "\\b";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        break;
    }
    // Bytes from 0x80 up pass unchanged, so UTF-8 sequences stay intact.
    if (byte >= 0x20 && byte != 0x7F) {
        out += static_cast<char>(byte);
        return;
    }
    constexpr char Hex[] = "0123456789abcdef";
    out.append("\\u00").append(1, Hex[byte >> 4]).append(1, Hex[byte & 0xF]);
}

} // namespace

std::string ShownText(std::string_view text) {
    std::string shown;
    std::size_t characters = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes are not counted, so the cut falls between characters: 40 come back
        // whole, a 41st brings the dots.
        if (!continuesCharacter(byte) && characters++ == ShownCharacters)
            return shown + "...";
        appendEscaped(shown, byte);
    }
    return shown;
}

} // namespace kestrum
