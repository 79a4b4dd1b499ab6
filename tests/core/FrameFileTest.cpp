#include "framefile/FrameFile.h"

#include "model/NumberText.h"

#include <bit>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace kestrum;

namespace {

std::string exampleText(const char* name) {
    std::ifstream in(std::string(KESTRUM_EXAMPLES_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string frameWithSpans(const std::string& spans) {
    return R"({"columnLines": 2, "storeys": 1, "spanLengths": )" + spans +
           R"(, "storeyHeights": 3, "loads": 1000})";
}

FrameModel readFrame(std::string_view text) {
    return ReadFrameFile(text, "").Frame;
}

} // namespace

TEST(FrameFile, ShorthandsGiveTheSameFrameAsFullLists) {
    const FrameModel shorthand = readFrame(R"({
        "loads": [850, [1200, 1525.5], "1.35E3"],
        "storeyHeights": "3.2", "spanLengths": 4.5, "storeys": 3, "columnLines": 3})");
    const FrameModel full = readFrame(R"({
        "columnLines": 3, "storeys": 3, "spanLengths": [4.5, 4.5],
        "storeyHeights": [3.2, 3.2, 3.2],
        "loads": [[850, 850], [1200, 1525.5], [1350, 1350]]})");
    EXPECT_EQ(FrameFileText(shorthand), FrameFileText(full));
}

TEST(FrameFile, LoadsAreListedByStoreyThenSpan) {
    const FrameModel m = readFrame(exampleText("irregular-frame.json"));
    EXPECT_EQ(m.AxisCount, 5);
    EXPECT_EQ(m.StoreyCount, 4);
    EXPECT_EQ(m.SpanLength[4], 3.15);
    EXPECT_EQ(m.StoreyHeight[4], 4.5);
    for (int j = 1; j <= 4; ++j) {
        EXPECT_EQ(m.BeamLoad[j][1], 850.0);
        EXPECT_EQ(m.BeamLoad[j][3], 1350.0);
    }
    EXPECT_EQ(m.BeamLoad[2][2], 1525.5);
    EXPECT_EQ(m.BeamLoad[3][4], 1400.25);
    EXPECT_EQ(m.BeamLoad[4][4], 1000.0);
}

// A file must give the doubles the program gets from the same text typed in, so every number goes
// through ParseNumber from its own text, never through the JSON library's value.
TEST(FrameFile, NumbersAreReadAsTheProgramReadsTypedText) {
    for (const char* written :
         {"-0",                       // the library reads the integer 0 and loses the sign
          "0.1", "4.35", "1e-400",    // underflow is stored as zero, as in the program
          "1.7976931348623157e308",   // the largest double
          "9007199254740993.0001",    // rounds differently through the extended format
          "123456789012345678901234", // beyond 64-bit integers
          R"("  12.5 ")", R"(".5")", R"("5.")", R"("1E")", R"("+7")", R"("-0")"}) {
        std::string text = written;
        if (text.front() == '"')
            text = text.substr(1, text.size() - 2);
        const double expected = StoreDouble(ParseNumber(text, '.'));
        const double read = readFrame(frameWithSpans(written)).SpanLength[1];
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(expected))
            << written;
    }
    EXPECT_TRUE(std::signbit(readFrame(frameWithSpans("-0")).SpanLength[1]));
}

TEST(FrameFile, WrittenFrameReadsBackTheSame) {
    const std::string written = FrameFileText(readFrame(exampleText("irregular-frame.json")));
    EXPECT_EQ(FrameFileText(readFrame(written)), written);
}

TEST(FrameFile, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    const std::size_t depth = 1'000'000;
    const std::string loads = std::string(depth, '[') + std::string(depth, ']');
    try {
        readFrame(R"({"columnLines": 2, "storeys": 1, "spanLengths": 4, "storeyHeights": 3,
                          "loads": )" +
                  loads + "}");
        FAIL() << "no error";
    } catch (const FrameFileError& e) {
        EXPECT_STREQ(e.what(), "loads, storey 1, span 1: must be a number");
    }
}
