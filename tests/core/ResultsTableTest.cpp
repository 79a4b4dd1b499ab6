/*
 * Checks the text grid that an analysed frame is written into, cell by cell and by its dimensions.
 * Each test builds a frame, analyses it, passes it to FillResultsTable and reads the cells back;
 * one also turns the table into file text, another strips cells to bare numbers. Row 0 holds
 * headings, then each storey takes five rows from the top down: M-, M+, V, P, M. Axis i sits in
 * column 2i - 1, with the span to its right in column 2i.
 */
#include "results/ResultsTable.h"

#include "model/Analysis.h"
#include "numeric/NumberText.h"
#include "results/ResultsFile.h"
#include "support/TestFrames.h"

#include <gtest/gtest.h>

using namespace kestrum;

namespace {

FrameModel analysedFrame(int axes, int storeys) {
    return Analysed(StartUpFrame(axes, storeys));
}

} // namespace

TEST(ResultsTable, ThreeLinesTwoStoreysCellByCell) {
    TextTable table(5, 5);
    FillResultsTable(analysedFrame(3, 2), table);
    const char* expected[11][6] = {
        {"", "1", "-", "2", "-", "3"},
        {"1", "", "M-=720", "", "M-=720", ""},
        {"", "", "M+=1280", "", "M+=1280", ""},
        {"", "", "V =2000", "", "V =2000", ""},
        {"", "P=2000", "", "P=4000", "", "P=2000"},
        {"", "M=720", "", "M=0", "", "M=-720"},
        {"2", "", "M-=720", "", "M-=720", ""},
        {"", "", "M+=1280", "", "M+=1280", ""},
        {"", "", "V =2000", "", "V =2000", ""},
        {"", "P=4000", "", "P=8000", "", "P=4000"},
        {"", "M=1440", "", "M=0", "", "M=-1440"},
    };
    // Asserted before the loops so that a wrong size stops the test before any cell is read. Cell
    // takes the column first, while expected is indexed by row first.
    ASSERT_EQ(table.ColCount(), 6);
    ASSERT_EQ(table.RowCount(), 11);
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(table.Cell(c, r), expected[r][c]) << "cell [" << c << ", " << r << "]";
}

TEST(ResultsTable, DimensionsAndCornersFollowTheCounts) {
    struct Case {
        int axes, storeys;
        int cols, rows;
        const char* lastHeading;
        int lastStoreyRow;
    };
    // Columns are twice the axes and rows 1 + 5 per storey: 4 axes and 5 storeys give 8 and 26,
    // with the last storey starting at row 1 + 5 * 4 = 21.
    for (const Case& c :
         {Case{2, 1, 4, 6, "2", 1}, Case{4, 5, 8, 26, "4", 21}, Case{20, 20, 40, 101, "20", 96}}) {
        TextTable table;
        FillResultsTable(analysedFrame(c.axes, c.storeys), table);
        EXPECT_EQ(table.ColCount(), c.cols);
        EXPECT_EQ(table.RowCount(), c.rows);
        EXPECT_EQ(table.Cell(c.cols - 1, 0), c.lastHeading);
        EXPECT_EQ(table.Cell(c.cols - 2, 0), "-");
        EXPECT_EQ(table.Cell(0, c.lastStoreyRow), std::to_string(c.storeys));
    }
}

TEST(ResultsTable, DefaultFrameBottomStorey) {
    TextTable table;
    FillResultsTable(analysedFrame(4, 5), table);
    const char* axial[] = {"P=10000", "P=20000", "P=20000", "P=10000"};
    const char* moment[] = {"M=3600", "M=0", "M=0", "M=-3600"};
    // Rows 24 and 25 are P and M of storey 5, whose block starts at row 21. Both add up over the
    // storeys: 5 * 2000 = 10000 and 5 * 720 = 3600 at the left edge.
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(table.Cell(2 * c - 1, 24), axial[c - 1]);
        EXPECT_EQ(table.Cell(2 * c - 1, 25), moment[c - 1]);
    }
}

TEST(ResultsTable, ASmallerSecondAnalysisShowsNothingOfTheFirst) {
    TextTable table;
    FillResultsTable(analysedFrame(5, 5), table);
    FillResultsTable(analysedFrame(3, 2), table);
    EXPECT_EQ(table.ColCount(), 6);
    EXPECT_EQ(table.RowCount(), 11);
    EXPECT_EQ(table.Cell(5, 0), "3");
    EXPECT_EQ(table.Cell(5, 5), "M=-720"); // line 3 is now the rightmost

    FillResultsTable(analysedFrame(5, 5), table);
    EXPECT_EQ(table.Cell(5, 5), "M=0");
    EXPECT_EQ(table.Cell(5, 1), ""); // a cell no fill writes stays empty
}

TEST(ResultsTable, NumbersCarryTheDecimalMarkAndKeepTheirFields) {
    FrameModel m;
    ApplyDefaults(m, 2, 1, "1", "3");
    // Set after the defaults and before the analysis, so the results follow from this load: 0.045
    // + 0.08 = 0.125, which is qL²/8 for a load and span of 1.
    m.BeamLoad[1][1] = 1.0;
    m = Analysed(m);
    const char previous = DecimalMark;
    DecimalMark = ',';
    TextTable table;
    FillResultsTable(m, table);
    const std::string text = BuildResultsText(table);
    // The mark is shared by the whole process, so it is put back once both the cells and the text
    // are made.
    DecimalMark = previous;

    EXPECT_EQ(table.Cell(2, 1), "M-=0,045");
    EXPECT_EQ(table.Cell(2, 2), "M+=0,08");
    EXPECT_EQ(table.Cell(2, 3), "V =0,5");
    EXPECT_EQ(table.Cell(1, 4), "P=0,5");
    // Six rows of four 12-character fields, plus two characters ending each line.
    EXPECT_EQ(text.size(), 6u * (4 * 12 + 2));
}

// Every cell of the table filled, the headings and empty cells included, as Ctrl+C copies it.
TEST(ResultsTable, CellNumbersLeaveTheNamesOut) {
    TextTable table;
    FillResultsTable(analysedFrame(3, 2), table);
    const char* expected[6][6] = {
        {"", "1", "-", "2", "-", "3"},        // the headings
        {"1", "", "720", "", "720", ""},      // M-
        {"", "", "1280", "", "1280", ""},     // M+
        {"", "", "2000", "", "2000", ""},     // V
        {"", "2000", "", "4000", "", "2000"}, // P
        {"", "720", "", "0", "", "-720"},     // M
    };
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(ResultsCellNumber(table.Cell(c, r)), expected[r][c])
                << "cell [" << c << ", " << r << "]";
}
