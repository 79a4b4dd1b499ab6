// The quick reader of plain JSON against the JSON library's: where it reads a document to the
// end, the very events the library gives; where it gives up, a beginning of them, never an event
// the library would not have given by then; and it gives up on every document the library
// refuses.

#include "framefile/FrameFile.h"
#include "framefile/JsonEvents.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace kestrum;
using namespace std::literals;

namespace {

// Turns each event into one line of text, so that two readers' runs compare with a plain == on the
// lists and a mismatch prints readably. The leading word keeps a member's name apart from a string
// value of the same text, and the number of the kind keeps the string "1" apart from the number 1.
class Recorder final : public JsonEvents {
public:
    // In order of arrival. What was recorded before a reader throws or gives up stays here, and
    // expectSameEvents relies on that.
    std::vector<std::string> Events;

    void Value(JsonKind kind, std::string&& text) override {
        Events.push_back("value " + std::to_string(static_cast<int>(kind)) + " " + text);
    }
    void Open(JsonKind kind) override {
        Events.push_back("open " + std::to_string(static_cast<int>(kind)));
    }
    void Close() override { Events.push_back("close"); }
    void Key(std::string&& name) override { Events.push_back("key " + name); }
};

// The beginning shared by the recorded events of number values; the number's own text follows it
// after a space.
const std::string NumberEvent = "value " + std::to_string(static_cast<int>(JsonKind::Number));

// Runs both readers on the same text, each into its own recorder. Giving up is no failure here,
// even on a text the library accepts, so a reader that always gave up would pass;
// ReadsFrameFilesToTheEnd is what demands a full read.
void expectSameEvents(const std::string& text) {
    Recorder library;
    bool refused = false;
    // Only FrameFileError counts as a refusal. Any other exception leaves the function and fails
    // the test.
    try {
        ReadJsonEvents(text, library);
    } catch (const FrameFileError&) {
        refused = true;
    }
    Recorder plain;
    const bool read = ReadPlainJsonEvents(text, plain);
    // A full read allows no leeway: the library must have accepted the text, and both lists must
    // be equal in length and content.
    if (read) {
        EXPECT_FALSE(refused) << text;
        EXPECT_EQ(plain.Events, library.Events) << text;
        return;
    }
    // Guards the indexing of library.Events below: on failure ASSERT_LE returns from this
    // function, though not from the test that called it.
    ASSERT_LE(plain.Events.size(), library.Events.size()) << text;
    for (std::size_t n = 0; n < plain.Events.size(); ++n) {
        // The library's reader takes a character after a number into its text where that
        // character could go on with a number, as the 1 of "01": a fault follows then at once.
        const bool lastBeforeAFault = refused && n + 1 == plain.Events.size();
        // For "01", a plain event ending in "0" passes against a library event ending in "01". The
        // reverse, or a shortened number anywhere but in the last plain event before a refusal,
        // still fails.
        if (lastBeforeAFault && plain.Events[n].starts_with(NumberEvent) &&
            library.Events[n].starts_with(plain.Events[n]))
            continue;
        EXPECT_EQ(plain.Events[n], library.Events[n]) << text;
    }
}

} // namespace

TEST(PlainJsonEvents, ReadsFrameFilesToTheEnd) {
    for (const char* name : {"startup-frame.json", "irregular-frame.json"}) {
        Recorder plain;
        EXPECT_TRUE(ReadPlainJsonEvents(ExampleText(name), plain)) << name;
        expectSameEvents(ExampleText(name));
    }
}

// Each case's text alone and as the value of a member, where it may end the document or not.
TEST(PlainJsonEvents, AgreesWithTheLibraryOnEveryKindOfToken) {
    // No expected outcome is listed, as the library decides each. The large numbers lie on both
    // sides of the largest double, about 1.8e308: "1.5e308" fits and "2e308" does not, while
    // "0.0001e310" is only 1e306 despite its exponent.
    const std::vector<std::string> tokens = {"0",
                                             "-0",
                                             "1",
                                             "-1",
                                             "01",
                                             "-01",
                                             "1.",
                                             ".5",
                                             "1.5",
                                             "1e5",
                                             "1E+5",
                                             "1e-5",
                                             "1e",
                                             "1e+",
                                             "-",
                                             "--1",
                                             "+1",
                                             "1.5e308",
                                             "1e308",
                                             "2e308",
                                             "9e307",
                                             "0.0001e310",
                                             "1e-400",
                                             "123456789012345678901234567890",
                                             std::string(400, '9'),
                                             "1e99999999999999999999",
                                             "true",
                                             "false",
                                             "null",
                                             "tru",
                                             "nul",
                                             "True",
                                             "truex",
                                             "\"\"",
                                             "\"a\"",
                                             "\"a\\\"b\"",
                                             "\"\\u00e9\"",
                                             "\"\xc3\xa9\"",
                                             "\"\xff\"",
                                             "\"a\tb\"",
                                             "\"unclosed",
                                             "[]",
                                             "[ ]",
                                             "{}",
                                             "{ }",
                                             "[1,]",
                                             "[,1]",
                                             "[1 2]",
                                             "{\"a\"}",
                                             "{\"a\":}",
                                             "{\"a\" 1}",
                                             "{1: 2}",
                                             "{\"a\":1,}",
                                             "[[[]]]",
                                             "[{\"a\":[{}]}]",
                                             "\xef\xbb\xbf{}",
                                             "{}x",
                                             "{} ",
                                             "{}\n\r\t",
                                             "",
                                             " ",
                                             "/**/1",
                                             "NaN",
                                             "Infinity",
                                             "-Infinity",
                                             "[1]]",
                                             "{\"a\":1}}"};
    // The library refuses a NUL anywhere before it tells anything.
    const std::vector<std::string> controlBytes = {"\0"s,  "1\0"s,  "{}\0"s,  "\"a\0b\""s,
                                                   "\x01", "1\x1f", "{}\x7f", "\"a\x1b\""};
    for (const std::vector<std::string>& list : {tokens, controlBytes}) {
        for (const std::string& token : list) {
            // The surroundings change what ends a token: for "0" it is the end of the text here, a
            // brace in the next call, and a comma and then a brace in the last. They can also move
            // the fault: "unclosed" takes the closing brace into its string.
            expectSameEvents(token);
            expectSameEvents("{\"a\": " + token + "}");
            expectSameEvents("{\"a\": [" + token + ", 1], \"b\": " + token + "}");
        }
    }
}

// The seed is fixed and the draws use plain remainders, not a library distribution, whose results
// may differ between implementations, so a failing text comes up again on each run.
TEST(PlainJsonEvents, AgreesWithTheLibraryOnChangedFrames) {
    std::mt19937 random(1216);
    const std::string valid = ExampleText("irregular-frame.json");
    // Control bytes too, NUL among them.
    const std::string significant = "{}[],:\"\\-+.0123456789eEtrufalsn \n\t\r\x80\x01\x1f\x7f\0"s;
    for (int i = 0; i < 20'000; ++i) {
        std::string changed = valid;
        // The limit is drawn anew before each change: the first always happens, a second in about
        // two of three cases, and a fourth never, as the limit is at most 3. A cut at 0 empties
        // the text, and the remainder by its size below would then divide by zero.
        for (int change = 0; change < 1 + static_cast<int>(random() % 3) && !changed.empty();
             ++change) {
            const std::size_t at = random() % changed.size();
            // Drawn even where the change is a removal or a cut and does not use it.
            const char c = significant[random() % significant.size()];
            switch (random() % 4) {
            case 0:
                changed[at] = c;
                break;
            case 1:
                changed.insert(at, 1, c);
                break;
            case 2:
                changed.erase(at, 1);
                break;
            default:
                // Drops the character at this place and all after it, giving documents that end in
                // mid-token or with brackets open.
                changed.resize(at);
            }
        }
        expectSameEvents(changed);
        // Also true after a failed EXPECT inside expectSameEvents. Stopping at the first bad text
        // avoids up to 20,000 reports, each printing a whole frame file.
        if (HasFailure())
            return;
    }
}
