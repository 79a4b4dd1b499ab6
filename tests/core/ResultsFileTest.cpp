/*
 * Checks the text built from a results table, down to its padding and line ends. Two tests run a
 * start-up frame through analysis and table filling first, so a change in any of those steps can
 * fail them; the third sets cells by hand and so isolates the layout.
 */
#include "results/ResultsFile.h"

#include "model/Analysis.h"
#include "results/ResultsTable.h"
#include "support/TestFrames.h"

#include <gtest/gtest.h>

using namespace kestrum;

namespace {

std::string resultsText(int axes, int storeys) {
    TextTable table;
    FillResultsTable(Analysed(StartUpFrame(axes, storeys)), table);
    return BuildResultsText(table);
}

} // namespace

TEST(ResultsFileText, ThreeLinesTwoStoreysByteForByte) {
    // Texts are right-aligned in 12-character fields, so 6 columns plus \r\n make 74 characters a
    // line, and 11 lines make 814.
    const std::string expected =
        "                       1           -           2           -           3\r\n"
        "           1                  M-=720                  M-=720            \r\n"
        "                             M+=1280                 M+=1280            \r\n"
        "                             V =2000                 V =2000            \r\n"
        "                  P=2000                  P=4000                  P=2000\r\n"
        "                   M=720                     M=0                  M=-720\r\n"
        "           2                  M-=720                  M-=720            \r\n"
        "                             M+=1280                 M+=1280            \r\n"
        "                             V =2000                 V =2000            \r\n"
        "                  P=4000                  P=8000                  P=4000\r\n"
        "                  M=1440                     M=0                 M=-1440\r\n";
    const std::string text = resultsText(3, 2);
    EXPECT_EQ(text.size(), 814u);
    EXPECT_EQ(text, expected);
}

TEST(ResultsFileText, DefaultFrameIs26LinesOf96Characters) {
    const std::string text = resultsText(4, 5);
    EXPECT_EQ(text.size(), 2548u);
    std::size_t lines = 0, start = 0;
    // start outlives the loop, so comparing it with the size afterwards shows that nothing follows
    // the last \r\n.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        EXPECT_EQ(end - start, 96u);
        ++lines;
    }
    EXPECT_EQ(lines, 26u);
    EXPECT_EQ(start, text.size());
}

TEST(ResultsFileText, LongCellTextsAreKeptWholeAndShiftTheLine) {
    TextTable table(3, 1);
    // At 22 characters this overruns its field by 10; x still gets a full field and lands 10
    // places further right.
    table.SetCell(1, 0, "M+=1.23456789012346E17");
    table.SetCell(2, 0, "x");
    EXPECT_EQ(BuildResultsText(table),
              std::string(12, ' ') + "M+=1.23456789012346E17" + std::string(11, ' ') + "x\r\n");
}
