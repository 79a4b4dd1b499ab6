#pragma once

// A JSON document read as a stream of events, each number with the text it was written with, so
// that numbers go through the program's own conversion and never through the JSON library's. The
// reader keeps nothing of the document: what to keep is the receiver's choice.

#include <string>
#include <string_view>

namespace kestrum {

enum class JsonKind { Null, Boolean, Number, String, Array, Object };

// What a reader is told, in document order. Any of them may throw to stop the reading.
class JsonEvents {
public:
    // A null, a boolean (text: "true" or "false"), a number (text: as written) or a string (text:
    // its content).
    virtual void Value(JsonKind kind, std::string&& text) = 0;
    // An array or object begins; Close ends the innermost one.
    virtual void Open(JsonKind kind) = 0;
    virtual void Close() = 0;
    // The name of the object member whose value comes next.
    virtual void Key(std::string&& name) = 0;

protected:
    ~JsonEvents() = default;
};

// Reads one whole document. Throws FrameFileError "line L, column C: ..." for malformed JSON
// (a NUL byte included), and for a number too large for the JSON library with the message the
// program gives for that text.
void ReadJsonEvents(std::string_view text, JsonEvents& events);

// Reads one whole document quickly if it is plain JSON: no escapes in its strings, nothing beyond
// ASCII, no number that may exceed the double range. Tells events what ReadJsonEvents would, in
// the same order, as far as it reads; false where it gives up, at a fault or at anything not
// plain, and then ReadJsonEvents must read the document, to a receiver that has been told nothing.
bool ReadPlainJsonEvents(std::string_view text, JsonEvents& events);

} // namespace kestrum
