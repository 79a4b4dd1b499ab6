#include "framefile/JsonEvents.h"

#include <vector>

namespace kestrum {

namespace {

// A quick reader of plain JSON: tokens are taken in the order, and events told at the moments,
// that the JSON library takes and tells them, so that up to where it gives up the receiver has
// been told exactly what the library would have told it.
class PlainReader {
public:
    PlainReader(std::string_view text, JsonEvents& events)
        : at_(text.data()), end_(text.data() + text.size()), events_(events) {}

    bool Read() {
        if (!value())
            return false;
        while (!open_.empty()) {
            const bool array = open_.back();
            if (opened_) { // the first member of what value() has just opened
                opened_ = false;
                if ((!array && !key()) || !value())
                    return false;
                continue;
            }
            skipBlanks();
            if (at_ == end_)
                return false;
            if (*at_ == ',') {
                ++at_;
                if (!array && !key())
                    return false;
                if (!value())
                    return false;
                continue;
            }
            if (*at_ != (array ? ']' : '}'))
                return false;
            ++at_;
            events_.Close();
            open_.pop_back();
        }
        skipBlanks();
        return at_ == end_;
    }

private:
    void skipBlanks() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t'))
            ++at_;
    }

    // A value; a non-empty array or object is opened and left for Read to go on with, so that
    // nesting takes no stack.
    bool value() {
        skipBlanks();
        if (at_ == end_)
            return false;
        switch (*at_) {
        case '{':
        case '[': {
            const bool array = *at_++ == '[';
            events_.Open(array ? JsonKind::Array : JsonKind::Object);
            skipBlanks();
            if (at_ != end_ && *at_ == (array ? ']' : '}')) {
                ++at_;
                events_.Close();
                return true;
            }
            open_.push_back(array);
            opened_ = true;
            return true;
        }
        case '"': {
            std::string text;
            if (!string(text))
                return false;
            events_.Value(JsonKind::String, std::move(text));
            return true;
        }
        case 't':
            return literal("true", JsonKind::Boolean);
        case 'f':
            return literal("false", JsonKind::Boolean);
        case 'n':
            return literal("null", JsonKind::Null);
        default:
            return number();
        }
    }

    // A member's name and the colon after it; the name is told before the colon is looked for.
    bool key() {
        skipBlanks();
        std::string name;
        if (at_ == end_ || *at_ != '"' || !string(name))
            return false;
        events_.Key(std::move(name));
        skipBlanks();
        if (at_ == end_ || *at_ != ':')
            return false;
        ++at_;
        return true;
    }

    // A string without escapes, control characters or bytes beyond ASCII, which the library checks
    // for its own.
    bool string(std::string& text) {
        const char* start = ++at_;
        for (; at_ != end_ && *at_ != '"'; ++at_)
            if (*at_ == '\\' || static_cast<unsigned char>(*at_) < 0x20 ||
                static_cast<unsigned char>(*at_) >= 0x80)
                return false;
        if (at_ == end_)
            return false;
        text.assign(start, at_++);
        return true;
    }

    bool literal(std::string_view word, JsonKind kind) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() ||
            std::string_view(at_, word.size()) != word)
            return false;
        at_ += word.size();
        events_.Value(kind, kind == JsonKind::Boolean ? std::string(word) : std::string());
        return true;
    }

    std::size_t digits() {
        const char* start = at_;
        while (at_ != end_ && *at_ >= '0' && *at_ <= '9')
            ++at_;
        return static_cast<std::size_t>(at_ - start);
    }

    // A number in JSON's form. One that may lie beyond the double range is left to the library,
    // which refuses it.
    bool number() {
        const char* start = at_;
        if (*at_ == '-')
            ++at_;
        const char* integer = at_;
        const std::size_t integerDigits = digits();
        if (integerDigits == 0 || (integerDigits > 1 && *integer == '0'))
            return false;
        if (at_ != end_ && *at_ == '.') {
            ++at_;
            if (digits() == 0)
                return false;
        }
        long exponent = 0;
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            ++at_;
            const bool negative = at_ != end_ && *at_ == '-';
            if (at_ != end_ && (*at_ == '-' || *at_ == '+'))
                ++at_;
            const char* exponentStart = at_;
            if (digits() == 0)
                return false;
            for (const char* c = exponentStart; c != at_ && exponent < 100'000; ++c)
                exponent = exponent * 10 + (*c - '0');
            if (negative)
                exponent = -exponent;
        }
        if (static_cast<long>(integerDigits) + exponent > 308)
            return false;
        events_.Value(JsonKind::Number, std::string(start, at_));
        return true;
    }

    const char* at_;
    const char* end_;
    JsonEvents& events_;
    std::vector<bool> open_; // the arrays (true) and objects (false) open, outermost first
    bool opened_ = false;    // the innermost has just been opened: no comma before its first member
};

} // namespace

bool ReadPlainJsonEvents(std::string_view text, JsonEvents& events) {
    // The library refuses a NUL anywhere before it tells anything, so no event may go before it.
    if (text.find('\0') != std::string_view::npos)
        return false;
    return PlainReader(text, events).Read();
}

} // namespace kestrum
