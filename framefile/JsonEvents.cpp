#include "framefile/JsonEvents.h"

#include "framefile/FileNumber.h"
#include "framefile/FrameFile.h"
#include "framefile/ShownText.h"
#include "numeric/NumberText.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <nlohmann/json.hpp>

namespace kestrum {

namespace {

using json = nlohmann::json;

// Hands the input to the JSON library one character at a time and counts what it takes, so that a
// number's text can be found in the input when the library reports the number.
class CountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator(const char* at, std::size_t* taken) : at_(at), taken_(taken) {}
    reference operator*() const { return *at_; }
    CountingIterator& operator++() {
        ++at_;
        ++*taken_;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CountingIterator& other) const { return at_ == other.at_; }

private:
    const char* at_;
    std::size_t* taken_;
};

bool isNumberCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

std::string lineAndColumn(std::string_view text, std::size_t offset) {
    const std::string_view before = text.substr(0, offset);
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const std::size_t lastBreak = before.rfind('\n');
    const std::size_t lineStart = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
    return "line " + FormatInteger(static_cast<std::int32_t>(line)) + ", column " +
           FormatInteger(static_cast<std::int32_t>(offset - lineStart + 1));
}

// The library refuses numbers beyond the double range; say what the program says of that text.
std::string outOfRangeMessage(const std::string& text) {
    try {
        ReadFileNumber(text);
    } catch (const KestrumError& e) {
        return e.what();
    }
    return OverflowError().what();
}

// The library's explanation, without its own position (it counts columns from the end of the
// last line it has read, which after a line break is column 0 of the next), and with the token it
// quotes cut short.
std::string syntaxMessage(const json::exception& e) {
    std::string message = e.what();
    if (const auto at = message.find("parse error at line "); at != std::string::npos) {
        if (const auto colon = message.find(": ", at); colon != std::string::npos)
            message.erase(0, colon + 2);
    } else if (const auto tag = message.find("] "); tag != std::string::npos) {
        message.erase(0, tag + 2);
    }
    // "...; last read: '<token>'", perhaps followed by "; expected ...".
    constexpr std::string_view LastRead = "; last read: '";
    const auto at = message.find(LastRead);
    if (at == std::string::npos)
        return message;
    const std::size_t start = at + LastRead.size();
    std::size_t end = message.rfind("'; expected ");
    if (end == std::string::npos || end < start)
        end = message.size() - 1;
    if (end >= start && message[end] == '\'')
        message.replace(start, end - start, ShownText(message.substr(start, end - start)));
    return message;
}

// Turns the library's events into ours.
class EventAdapter {
public:
    EventAdapter(std::string_view input, const std::size_t& taken, JsonEvents& events)
        : input_(input), taken_(taken), events_(events) {}

    const std::string& Error() const { return error_; }

    bool null() { return value(JsonKind::Null, {}); }
    bool boolean(bool b) { return value(JsonKind::Boolean, b ? "true" : "false"); }
    bool number_integer(json::number_integer_t) { return number(); }
    bool number_unsigned(json::number_unsigned_t) { return number(); }
    bool number_float(json::number_float_t, const std::string&) { return number(); }
    bool string(std::string& content) { return value(JsonKind::String, std::move(content)); }
    bool binary(json::binary_t&) { return true; }
    bool start_object(std::size_t) {
        events_.Open(JsonKind::Object);
        return true;
    }
    bool start_array(std::size_t) {
        events_.Open(JsonKind::Array);
        return true;
    }
    bool key(std::string& name) {
        events_.Key(std::move(name));
        return true;
    }
    bool end_object() {
        events_.Close();
        return true;
    }
    bool end_array() {
        events_.Close();
        return true;
    }

    bool parse_error(std::size_t position, const std::string& lastToken, const json::exception& e) {
        constexpr int NumberOverflow = 406;
        if (e.id == NumberOverflow)
            error_ = lineAndColumn(input_, position - lastToken.size()) + ": " +
                     outOfRangeMessage(lastToken);
        else // position counts the offending character, or the end of the input
            error_ =
                lineAndColumn(input_, position == 0 ? 0 : position - 1) + ": " + syntaxMessage(e);
        return false;
    }

private:
    bool value(JsonKind kind, std::string&& text) {
        events_.Value(kind, std::move(text));
        return true;
    }

    // The library has just read the number and at most the character after it.
    bool number() {
        std::size_t end = taken_;
        while (end > 0 && !isNumberCharacter(input_[end - 1]))
            --end;
        std::size_t start = end;
        while (start > 0 && isNumberCharacter(input_[start - 1]))
            --start;
        return value(JsonKind::Number, std::string(input_.substr(start, end - start)));
    }

    std::string_view input_;
    const std::size_t& taken_;
    JsonEvents& events_;
    std::string error_;
};

} // namespace

void ReadJsonEvents(std::string_view text, JsonEvents& events) {
    // The library would take a NUL byte for the end of the input and ignore what follows.
    if (const void* nul = std::memchr(text.data(), '\0', text.size()))
        throw FrameFileError(
            {}, lineAndColumn(
                    text, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data())) +
                    ": a NUL byte, which JSON does not allow");
    std::size_t taken = 0;
    EventAdapter adapter(text, taken, events);
    const CountingIterator first(text.data(), &taken);
    const CountingIterator last(text.data() + text.size(), &taken);
    if (!json::sax_parse(first, last, &adapter))
        throw FrameFileError({}, adapter.Error());
}

} // namespace kestrum
