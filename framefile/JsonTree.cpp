#include "framefile/JsonTree.h"

#include "framefile/FileNumber.h"
#include "framefile/FrameFile.h"
#include "model/NumberText.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>

namespace kestrum {

namespace {

using json = nlohmann::json;
using Kind = JsonNode::Kind;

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

// The library's explanation, without its own position: it counts columns from the end of the
// last line it has read, which after a line break is column 0 of the next.
std::string syntaxMessage(const json::exception& e) {
    std::string message = e.what();
    if (const auto at = message.find("parse error at line "); at != std::string::npos)
        if (const auto colon = message.find(": ", at); colon != std::string::npos)
            return message.substr(colon + 2);
    if (const auto tag = message.find("] "); tag != std::string::npos)
        return message.substr(tag + 2);
    return message;
}

// Builds the tree from the library's events.
class TreeBuilder {
public:
    TreeBuilder(std::string_view input, const std::size_t& taken, std::size_t maxDepth)
        : input_(input), taken_(taken), maxDepth_(maxDepth) {}

    JsonNode& Root() { return root_; }
    const std::string& Error() const { return error_; }

    bool null() { return place(Kind::Null); }
    bool boolean(bool) { return place(Kind::Boolean); }
    bool number_integer(json::number_integer_t) { return number(); }
    bool number_unsigned(json::number_unsigned_t) { return number(); }
    bool number_float(json::number_float_t, const std::string&) { return number(); }
    bool string(std::string& value) {
        if (JsonNode* node = place(Kind::String))
            node->text = std::move(value);
        return true;
    }
    bool binary(json::binary_t&) { return true; }
    bool start_object(std::size_t) { return open(Kind::Object); }
    bool start_array(std::size_t) { return open(Kind::Array); }
    bool key(std::string& name) {
        if (skipped_ == 0)
            open_.back()->members.emplace_back(std::move(name), JsonNode{});
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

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
    // The new value's node, or none inside a container beyond the depth kept.
    JsonNode* place(Kind kind) {
        if (skipped_ > 0)
            return nullptr;
        JsonNode* node = &root_;
        if (!open_.empty()) {
            JsonNode& parent = *open_.back();
            node = parent.kind == Kind::Array ? &parent.items.emplace_back()
                                              : &parent.members.back().second;
        }
        node->kind = kind;
        return node;
    }

    // The library has just read the number and at most the character after it.
    bool number() {
        JsonNode* node = place(Kind::Number);
        if (!node)
            return true;
        std::size_t end = taken_;
        while (end > 0 && !isNumberCharacter(input_[end - 1]))
            --end;
        std::size_t start = end;
        while (start > 0 && isNumberCharacter(input_[start - 1]))
            --start;
        node->text = input_.substr(start, end - start);
        return true;
    }

    bool open(Kind kind) {
        JsonNode* node = place(kind);
        if (node && open_.size() < maxDepth_)
            open_.push_back(node);
        else
            ++skipped_;
        return true;
    }

    bool close() {
        if (skipped_ > 0)
            --skipped_;
        else
            open_.pop_back();
        return true;
    }

    std::string_view input_;
    const std::size_t& taken_;
    std::size_t maxDepth_;
    JsonNode root_;
    std::vector<JsonNode*> open_; // the containers being filled, outermost first
    std::size_t skipped_ = 0;     // how many containers deep the builder is beyond maxDepth_
    std::string error_;
};

} // namespace

JsonNode ReadJson(std::string_view text, std::size_t maxDepth) {
    std::size_t taken = 0;
    TreeBuilder builder(text, taken, maxDepth);
    const CountingIterator first(text.data(), &taken);
    const CountingIterator last(text.data() + text.size(), &taken);
    if (!json::sax_parse(first, last, &builder))
        throw FrameFileError({}, builder.Error());
    return std::move(builder.Root());
}

} // namespace kestrum
