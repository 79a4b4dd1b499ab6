/*
 * Turns JSON text into a tree of nodes and a tree back into JSON text on a single line. ReadJson
 * passes the reader's events to a builder that hangs each value under the innermost open
 * container, and JsonText walks the finished tree recursively. Containers beyond the given depth
 * stay in the tree but lose their contents.
 */
#include "JsonTree.h"

#include <nlohmann/json.hpp>

namespace kestrum {

namespace {

// Builds the tree from the events.
class TreeBuilder final : public JsonEvents {
public:
    explicit TreeBuilder(std::size_t maxDepth) : maxDepth_(maxDepth) {}

    JsonNode& Root() { return root_; }

    void Value(JsonKind kind, std::string&& text) override {
        if (JsonNode* node = place(kind))
            node->text = std::move(text);
    }
    void Open(JsonKind kind) override {
        // A container at the limit still gets its node but is never opened, so its contents are
        // dropped: with a depth of 1, [[1]] becomes [[]]. Counting the skipped ones lets Close
        // match each end to its start.
        JsonNode* node = place(kind);
        if (node && open_.size() < maxDepth_)
            open_.push_back(node);
        else
            ++skipped_;
    }
    void Close() override {
        if (skipped_ > 0)
            --skipped_;
        else
            open_.pop_back();
    }
    void Key(std::string&& name) override {
        // Adds the member with an empty value, which the next Value or Open fills through place().
        if (skipped_ == 0)
            open_.back()->members.push_back({std::move(name), {}});
    }

private:
    // The new value's node, or none inside a container beyond the depth kept.
    JsonNode* place(JsonKind kind) {
        if (skipped_ > 0)
            return nullptr;
        JsonNode* node = &root_;
        if (!open_.empty()) {
            JsonNode& parent = *open_.back();
            // Growing this list may move its earlier items, but those are closed by now, so no
            // pointer in open_ is left dangling.
            node = parent.kind == JsonKind::Array ? &parent.items.emplace_back()
                                                  : &parent.members.back().value;
        }
        node->kind = kind;
        return node;
    }

    std::size_t maxDepth_;
    JsonNode root_;
    std::vector<JsonNode*> open_; // the containers being filled, outermost first
    std::size_t skipped_ = 0;     // how many containers deep the builder is beyond maxDepth_
};

std::string quotedString(const std::string& text) {
    return nlohmann::json(text).dump();
}

void appendJson(std::string& out, const JsonNode& node) {
    switch (node.kind) {
    case JsonKind::Null:
        out += "null";
        break;
    case JsonKind::Boolean:
    case JsonKind::Number:
        // Numbers go out with the digits they were read with, so nothing is rounded.
        out += node.text;
        break;
    case JsonKind::String:
        out += quotedString(node.text);
        break;
    case JsonKind::Array:
        out += '[';
        for (std::size_t i = 0; i < node.items.size(); ++i) {
            out += i > 0 ? ", " : "";
            appendJson(out, node.items[i]);
        }
        out += ']';
        break;
    case JsonKind::Object:
        out += '{';
        for (std::size_t i = 0; i < node.members.size(); ++i) {
            out.append(i > 0 ? ", " : "").append(quotedString(node.members[i].name)).append(": ");
            appendJson(out, node.members[i].value);
        }
        out += '}';
        break;
    }
}

} // namespace

JsonNode ReadJson(std::string_view text, std::size_t maxDepth) {
    TreeBuilder builder(maxDepth);
    ReadJsonEvents(text, builder);
    return std::move(builder.Root());
}

std::string JsonText(const JsonNode& node) {
    std::string out;
    appendJson(out, node);
    return out;
}

} // namespace kestrum
