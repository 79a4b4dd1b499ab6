/*
 * Checks the text grids through which a frame's spans, storey heights, beam loads and lateral
 * loads are shown and read back. Each test fills tables from a start-up frame, then compares the
 * whole grid, or overwrites some cells, scans for an unreadable one and reads the grid into the
 * model again. Row 0 and column 0 hold headings, so values start at column 1, row 1, and cells are
 * addressed column first. The bad-cell suites hold the reading to all or nothing: one unreadable
 * text leaves the model as it was.
 */
#include "results/EditorTables.h"

#include "numeric/Errors.h"
#include "support/TestFrames.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kestrum;

namespace {

// The table's cells row by row.
std::vector<std::vector<std::string>> rows(const TextTable& table) {
    // Sized by rows up front, since the inner loop appends to rows that must already exist. Cell
    // takes the column first, while the result is indexed by row first.
    std::vector<std::vector<std::string>> all(table.RowCount());
    for (int r = 0; r < table.RowCount(); ++r)
        for (int c = 0; c < table.ColCount(); ++c)
            all[r].push_back(table.Cell(c, r));
    return all;
}

using Rows = std::vector<std::vector<std::string>>;

} // namespace

// Three column lines give two spans, so each table ends up with a heading and two rows. Untouched
// spans show 4 and untouched heights 3.
TEST(EditorTables, SpanTablesLabelEveryRow) {
    FrameModel m = StartUpFrame(3, 2);
    // One third has no finite decimal form, so the expected text fixes the precision of a cell at
    // 15 significant digits.
    m.SpanLength[2] = 1.0 / 3;
    m.StoreyHeight[1] = 2.5e-5;
    // Filling has to cut the 20 rows to three: rows() returns the whole grid, so a leftover row
    // would fail the comparison.
    TextTable spans(2, 20), heights(2, 20); // left from a larger frame
    FillSpanTables(m, spans, heights);
    // clang-format off
    EXPECT_EQ(rows(spans), (Rows{{"between", "Value (m)"},
                                 {"1 to 2",  "4"},
                                 {"2 to 3",  "0.333333333333333"}}));
    EXPECT_EQ(rows(heights), (Rows{{"between", "Value (m)"},
                                   {"1 to 2",  "2.5E-5"},
                                   {"2 to 3",  "3"}}));
    // clang-format on
}

TEST(EditorTables, LoadTableHasAColumnPerSpanAndARowPerStorey) {
    FrameModel m = StartUpFrame(3, 2);
    // The first index is the span and the second the storey, so this value belongs in column 1,
    // row 2 of the grid.
    m.BeamLoad[1][2] = -750;
    m.BeamLoad[2][1] = 2.5e20;
    m.BeamLoad[3][1] = 9; // beyond the spans: not shown
    TextTable loads(20, 20);
    // Filling writes the headings and values around this cell but must keep its text.
    loads.SetCell(0, 0, "corner");
    FillLoadTable(m, loads);
    // clang-format off
    EXPECT_EQ(rows(loads), (Rows{{"corner", "1 to 2", "2 to 3"},
                                 {"1",      "1000",   "2.5E20"},
                                 {"2",      "-750",   "1000"}}));
    // clang-format on
    EXPECT_EQ(LoadTargets(m), (std::vector<std::string>{"All", "Row = 1", "Row = 2"}));
}

TEST(EditorTables, LateralLoadTableHasARowPerLevelFromTheTop) {
    FrameModel m = StartUpFrame(3, 3);
    m.LateralLoad[1] = 1000.0 / 3;
    m.LateralLoad[2] = -2.5e-5;
    m.LateralLoad[4] = 9; // beyond the storeys: neither shown nor read
    TextTable loads(5, 20);
    FillLateralLoadTable(m, loads);
    // clang-format off
    EXPECT_EQ(rows(loads), (Rows{{"Level", "F (kg)"},
                                 {"1",     "333.333333333333"},
                                 {"2",     "-2.5E-5"},
                                 {"3",     "0"}}));
    // clang-format on
    loads.SetCell(1, 3, " 1e3 ");
    // Blanks around a number and a lower-case exponent are both readable: " 1e3 " is stored as
    // 1000 below.
    EXPECT_FALSE(FirstUnreadableCell(loads));
    ReadLateralLoadTable(loads, m);
    // The model takes the value of the 15-digit text, not the 1000.0 / 3 it held before, so exact
    // equality is meant here.
    EXPECT_EQ(m.LateralLoad[1], 333.333333333333);
    EXPECT_EQ(m.LateralLoad[2], -2.5e-5);
    EXPECT_EQ(m.LateralLoad[3], 1000.0);
    EXPECT_EQ(m.LateralLoad[4], 9.0);

    // A good new value ahead of the bad one: a reader that stored while parsing would leave 5 in
    // level 1 before it failed on row 2.
    loads.SetCell(1, 1, "5");
    loads.SetCell(1, 2, "x");
    const auto bad = FirstUnreadableCell(loads);
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->Row, 2);
    EXPECT_THROW(ReadLateralLoadTable(loads, m), KestrumError);
    EXPECT_EQ(m.LateralLoad[1], 333.333333333333); // nothing read
}

TEST(EditorTables, ReadingStoresEveryTextThroughItsValue) {
    FrameModel m = StartUpFrame(4, 5);
    // Both thirds lose digits in their cells, so reading changes them although nobody edited those
    // cells.
    m.SpanLength[2] = 1.0 / 3;
    m.BeamLoad[3][5] = 1000.0 / 3;
    // Four column lines make three spans, so index 4 is the first unused span, as 6 is the first
    // unused storey. Reading must leave these slots alone.
    m.SpanLength[4] = m.StoreyHeight[6] = m.BeamLoad[4][1] = 99; // beyond the counts
    TextTable spans, heights, loads;
    FillSpanTables(m, spans, heights);
    FillLoadTable(m, loads);
    heights.SetCell(1, 3, " 7 ");
    ReadSpanTables(spans, heights, m);
    ReadLoadTable(loads, m);
    EXPECT_EQ(m.SpanLength[2], 0.333333333333333);
    EXPECT_EQ(m.StoreyHeight[3], 7.0);
    EXPECT_EQ(m.BeamLoad[3][5], 333.333333333333);
    EXPECT_EQ(m.SpanLength[4], 99.0);
    EXPECT_EQ(m.StoreyHeight[6], 99.0);
    EXPECT_EQ(m.BeamLoad[4][1], 99.0);
}

// One bad text, where it is typed and the exact message expected from both the scan and the thrown
// error.
struct BadCell {
    // Becomes the end of the test's name, so it must be unique in the suite and hold only letters,
    // digits or underscores.
    const char* name;
    bool spanGrid; // of the span editor, else the storey-height one
    int row;
    // "4,5" fails because a comma is no decimal mark here. "1e400" is well formed but above the
    // largest double, about 1.8e308, so it gets the overflow message instead.
    const char* text;
    const char* message;
};

class SpanTablesBadCell : public testing::TestWithParam<BadCell> {};

// Three spans and five storeys, every value typed anew as 5 or 2, one of them bad: it is found
// before the reading, and the reading stores nothing.
TEST_P(SpanTablesBadCell, IsFoundAndStopsTheWholeReading) {
    const BadCell& bad = GetParam();
    // The start-up values, 4 for spans and 3 for heights, differ from the 5 and 2 typed below, so
    // a stored cell would show.
    FrameModel m = StartUpFrame(4, 5);
    TextTable spans, heights;
    FillSpanTables(m, spans, heights);
    for (int j = 1; j <= 3; ++j)
        spans.SetCell(1, j, "5");
    for (int k = 1; k <= 5; ++k)
        heights.SetCell(1, k, "2");
    (bad.spanGrid ? spans : heights).SetCell(1, bad.row, bad.text);
    const auto found = FirstUnreadableCell(bad.spanGrid ? spans : heights);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Col, 1);
    EXPECT_EQ(found->Row, bad.row);
    EXPECT_EQ(found->Message, bad.message);
    // The scan looks at one table at a time, so the other one still counts as readable.
    EXPECT_FALSE(FirstUnreadableCell(bad.spanGrid ? heights : spans));
    // Caught by hand because the message is compared too. FAIL ends the test if the call returns
    // normally.
    try {
        ReadSpanTables(spans, heights, m);
        FAIL() << "no error";
    } catch (const KestrumError& e) {
        EXPECT_STREQ(e.what(), bad.message);
    }
    // With a bad height, the spans are all readable and still must not be stored, so both tables
    // have to be parsed before either is written to the model.
    for (int j = 1; j <= 3; ++j)
        EXPECT_EQ(m.SpanLength[j], 4.0) << j;
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(m.StoreyHeight[k], 3.0) << k;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EditorTables, SpanTablesBadCell, testing::Values(
    BadCell{"FirstSpan",          true,  1, "abc",   "'abc' is not a valid floating point value"},
    BadCell{"EmptiedLastSpan",    true,  3, "",      "'' is not a valid floating point value"},
    BadCell{"FirstStorey",        false, 1, "4,5",   "'4,5' is not a valid floating point value"},
    BadCell{"StoreyBeyondDouble", false, 4, "1e400", "Floating point overflow"}),
    [](const auto& test) { return std::string(test.param.name); });
// clang-format on

struct BadLoad {
    const char* name;
    int col;
    int row;
    const char* text;
    const char* message;
};

class LoadTableBadCell : public testing::TestWithParam<BadLoad> {};

// Another bad cell after it in reading order, column by column, each from the top storey down.
TEST_P(LoadTableBadCell, IsTheFirstFoundAndStopsTheWholeReading) {
    const BadLoad& bad = GetParam();
    FrameModel m = StartUpFrame(4, 5);
    TextTable loads;
    FillLoadTable(m, loads);
    for (int j = 1; j <= 3; ++j)
        for (int k = 1; k <= 5; ++k)
            loads.SetCell(j, k, "5");
    // This is the last cell of the grid, so the bad cell of each case comes before it and must be
    // the one reported.
    loads.SetCell(3, 5, "later");
    loads.SetCell(bad.col, bad.row, bad.text);
    const auto found = FirstUnreadableCell(loads);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Col, bad.col);
    EXPECT_EQ(found->Row, bad.row);
    EXPECT_EQ(found->Message, bad.message);
    try {
        ReadLoadTable(loads, m);
        FAIL() << "no error";
    } catch (const KestrumError& e) {
        EXPECT_STREQ(e.what(), bad.message);
    }
    // The start-up load is 1000 and the typed one 5, so one stored cell is enough to fail here.
    for (int j = 1; j <= 3; ++j)
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(m.BeamLoad[j][k], 1000.0) << j << k;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EditorTables, LoadTableBadCell, testing::Values(
    BadLoad{"FirstCell",              1, 1, "abc",   "'abc' is not a valid floating point value"},
    BadLoad{"EmptiedLastCellOfSpan2", 2, 5, "",      "'' is not a valid floating point value"},
    BadLoad{"BeyondDoubles",          3, 2, "1e400", "Floating point overflow"}),
    [](const auto& test) { return std::string(test.param.name); });
// clang-format on

TEST(EditorTables, EveryCellReadsAfterFilling) {
    const FrameModel m = StartUpFrame(4, 5);
    TextTable spans, heights, loads;
    FillSpanTables(m, spans, heights);
    FillLoadTable(m, loads);
    // Headings such as "between" and "1 to 2" are not numbers, so this passes only if the scan
    // skips the heading row and column.
    for (const TextTable* table : {&spans, &heights, &loads})
        EXPECT_FALSE(FirstUnreadableCell(*table));
}
