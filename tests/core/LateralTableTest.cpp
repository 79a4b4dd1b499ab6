// The lateral comparison as the window's rows and as CSV text.

#include "lateral/LateralTable.h"

#include "elastic/ElasticSolver.h"
#include "lateral/LateralCsv.h"
#include "lateral/LateralMethods.h"
#include "support/TestFrames.h"

#include <charconv>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace kestrum;

namespace {

// The start-up frame under 1000 kg at every level, solved by a method and elastically.
struct Solved {
    FrameModel frame = StartUpFrame();
    LateralResults quick;
    ElasticResults elastic;
    LateralComparison comparison;

    // The loads must be in the frame before either solver runs, and the comparison needs both
    // results. With 1000 kg at each of the 5 levels the storey shear grows downwards from 1000 in
    // storey 1 to 5000 in storey 5.
    explicit Solved(LateralMethod method) {
        for (int k = 1; k <= 5; ++k)
            frame.LateralLoad[k] = 1000;
        quick = SolveLateral(frame, method);
        ElasticSolver solver;
        // Only the lateral load case is kept, since the quick methods know no other loads.
        elastic = SolveElasticCases(solver, frame, ElasticSections{}).LateralLoads;
        comparison = CompareLateral(quick, elastic);
    }
};

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    // getline() gives no part for the emptiness after a final separator, so it is added here:
    // "a,b," has three parts. Without this a CSV line ending in empty fields would seem too short.
    // An empty text still has no parts.
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

double numberOf(const std::string& text) {
    double v = 0;
    // The whole field must be a number: an empty field or trailing characters fail the check, with
    // the text in the message. The decimal mark is a point whatever the locale.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
    return v;
}

} // namespace

// Per storey its shear, five rows a beam and four a column; a ratio only where the comparison
// pairs the values, on the moment's compared end.
TEST(LateralTable, RowsCarryEveryResultAndTheRatiosWhereTheyArePaired) {
    const Solved s(LateralMethod::Portal);
    const std::vector<ComparisonRow> rows = LateralRows(s.quick, s.elastic, s.comparison);
    // Each storey has 1 shear row, 3 beams of 5 rows and 4 columns of 4, which makes 32, and 160
    // rows for 5 storeys.
    ASSERT_EQ(rows.size(), std::size_t(5 * (1 + 3 * 5 + 4 * 4)));
    // Four storeys of 32 rows come before it, so this is row 128.
    const ComparisonRow& shear = rows[32 * 4]; // storey 5's first row
    EXPECT_EQ(shear.Storey, 5);
    EXPECT_EQ(shear.Quantity, "Storey shear");
    EXPECT_EQ(*shear.Approximate, 5000);
    // The elastic shear comes out of a numerical solution and meets the applied 5000 only within
    // rounding, while the method's value is exact.
    EXPECT_NEAR(shear.Elastic, 5000, 1e-6);
    EXPECT_FALSE(shear.Ratio);

    const ComparisonRow* beam = &rows[1]; // beam 1-2, storey 1
    EXPECT_EQ(beam[0].Member, "beam 1-2");
    EXPECT_EQ(beam[0].Quantity, "Left end moment");
    EXPECT_EQ(*beam[0].Approximate, s.quick.Beam[1][1].MLeft);
    EXPECT_EQ(beam[1].Elastic, s.elastic.Beam[1][1].MRight);
    // Of the two end moments only the one the comparison chose has a ratio. The left end is row 0
    // and the right end row 1, so the flag picks the row that must have it and the other must have
    // none.
    const bool right = s.comparison.BeamAtRight[1][1];
    EXPECT_EQ(beam[right ? 1 : 0].Ratio, s.comparison.At(LateralKind::BeamMoment, 1, 1).Ratio);
    EXPECT_FALSE(beam[right ? 0 : 1].Ratio);
    // The end shears and the axial force of a beam are listed but not paired, so they have no
    // ratio.
    for (int r = 2; r < 5; ++r)
        EXPECT_FALSE(beam[r].Ratio) << beam[r].Quantity;
    EXPECT_EQ(beam[4].Quantity, "Axial force T");
    EXPECT_EQ(beam[4].Elastic, s.elastic.Beam[1][1].T);

    // Past the shear row, the 15 beam rows and the 4 rows of column 1, which is row 20.
    const ComparisonRow* column = &rows[1 + 3 * 5 + 4 * 1]; // column 2, storey 1
    EXPECT_EQ(column[0].Member, "column 2");
    EXPECT_EQ(column[0].Quantity, "Axial force N");
    EXPECT_EQ(column[0].Ratio, s.comparison.At(LateralKind::ColumnAxialForce, 2, 1).Ratio);
    // The top moment is row 1 and the bottom moment row 2; as with the beam, just the compared end
    // has the ratio.
    const bool bottom = s.comparison.ColumnAtBottom[2][1];
    EXPECT_EQ(column[bottom ? 2 : 1].Ratio, s.comparison.At(LateralKind::ColumnMoment, 2, 1).Ratio);
    EXPECT_FALSE(column[bottom ? 1 : 2].Ratio);
    EXPECT_EQ(column[3].Quantity, "Shear");
    EXPECT_EQ(*column[3].Approximate, s.quick.Column[2][1].V);
    EXPECT_EQ(column[3].Ratio, s.comparison.At(LateralKind::ColumnShear, 2, 1).Ratio);
}

TEST(LateralCsv, ALineAMemberWithTheMethodsAndTheElasticValues) {
    for (LateralMethod method : {LateralMethod::Portal, LateralMethod::Cantilever}) {
        const Solved s(method);
        const std::string name = method == LateralMethod::Portal ? "portal" : "cantilever";
        SCOPED_TRACE(name);
        const std::vector<std::string> lines =
            split(LateralCsv(method, s.quick, s.elastic, s.comparison), '\n');
        // The heading, 7 members in each of 5 storeys, and the empty part that split() adds after
        // the last line break: 37.
        ASSERT_EQ(lines.size(), std::size_t(1 + 5 * (3 + 4) + 1)); // and the empty text after
        EXPECT_EQ(lines.back(), "");
        std::string heading = "storey,member,storey_shear_kg";
        for (const char* q : {"m_left_kgm", "m_right_kgm", "v_left_kg", "v_right_kg", "t_kg",
                              "n_kg", "m_top_kgm", "m_bottom_kgm", "v_kg"})
            heading += "," + name + "_" + q + ",elastic_" + q;
        EXPECT_EQ(lines[0], heading + ",ratio_m,m_end,ratio_v,ratio_n");

        // Storey 2: beam 1-2 first, column 1 after the three beams.
        const std::vector<std::string> beam = split(lines[1 + 7], ',');
        const std::vector<std::string> column = split(lines[1 + 7 + 3], ',');
        // Three leading fields, 9 quantities with two values each and 4 closing fields make 25.
        // Checked for both lines before they are indexed.
        for (const auto* fields : {&beam, &column})
            ASSERT_EQ(fields->size(), std::size_t(25));
        EXPECT_EQ(beam[0], "2");
        EXPECT_EQ(beam[1], "beam 1-2");
        EXPECT_EQ(numberOf(beam[2]), 2000);
        // From field 3 on the values come in pairs, the method's first and the elastic one after
        // it. They are compared exactly, so the text must carry enough digits to give back the
        // same double.
        EXPECT_EQ(numberOf(beam[3]), s.quick.Beam[1][2].MLeft);
        EXPECT_EQ(numberOf(beam[4]), s.elastic.Beam[1][2].MLeft);
        EXPECT_EQ(numberOf(beam[12]), s.elastic.Beam[1][2].T);
        // Fields 13 to 20 belong to columns and stay empty for a beam, rather than showing a 0
        // that would read as a result.
        for (int f = 13; f <= 20; ++f)
            EXPECT_EQ(beam[f], "") << f;
        EXPECT_EQ(numberOf(beam[21]), *s.comparison.At(LateralKind::BeamMoment, 1, 2).Ratio);
        EXPECT_EQ(beam[22], s.comparison.BeamAtRight[1][2] ? "right" : "left");
        // Joined, the two are empty only if both are: a beam has no ratio for shear or axial
        // force.
        EXPECT_EQ(beam[23] + beam[24], "");

        EXPECT_EQ(column[1], "column 1");
        // The mirror case: fields 3 to 12 are the beam quantities, empty for a column.
        for (int f = 3; f <= 12; ++f)
            EXPECT_EQ(column[f], "") << f;
        EXPECT_EQ(numberOf(column[13]), s.quick.Column[1][2].N);
        EXPECT_EQ(numberOf(column[16]), s.elastic.Column[1][2].MTop);
        EXPECT_EQ(numberOf(column[19]), s.quick.Column[1][2].V);
        EXPECT_EQ(numberOf(column[20]), s.elastic.Column[1][2].V);
        EXPECT_EQ(numberOf(column[21]), *s.comparison.At(LateralKind::ColumnMoment, 1, 2).Ratio);
        EXPECT_EQ(column[22], s.comparison.ColumnAtBottom[1][2] ? "bottom" : "top");
        EXPECT_EQ(numberOf(column[23]), *s.comparison.At(LateralKind::ColumnShear, 1, 2).Ratio);
        EXPECT_EQ(numberOf(column[24]),
                  *s.comparison.At(LateralKind::ColumnAxialForce, 1, 2).Ratio);
    }
}

// Without lateral loads every value is 0 and no field of a ratio is filled: the whole text.
TEST(LateralCsv, NoLoadsLeaveTheRatiosEmpty) {
    // Two column lines and one storey, so one beam and two columns: small enough to write out all
    // lines in full.
    const FrameModel f = StartUpFrame(2, 1);
    const LateralResults quick = SolveLateral(f, LateralMethod::Cantilever);
    ElasticSolver solver;
    const ElasticResults elastic = SolveElasticCases(solver, f, ElasticSections{}).LateralLoads;
    const std::vector<std::string> lines =
        split(LateralCsv(LateralMethod::Cantilever, quick, elastic, CompareLateral(quick, elastic)),
              '\n');
    ASSERT_EQ(lines.size(), std::size_t(1 + 3 + 1));
    EXPECT_EQ(lines[0], "storey,member,storey_shear_kg,cantilever_m_left_kgm,elastic_m_left_kgm,"
                        "cantilever_m_right_kgm,elastic_m_right_kgm,cantilever_v_left_kg,"
                        "elastic_v_left_kg,cantilever_v_right_kg,elastic_v_right_kg,"
                        "cantilever_t_kg,elastic_t_kg,cantilever_n_kg,elastic_n_kg,"
                        "cantilever_m_top_kgm,elastic_m_top_kgm,cantilever_m_bottom_kgm,"
                        "elastic_m_bottom_kgm,cantilever_v_kg,elastic_v_kg,ratio_m,m_end,ratio_v,"
                        "ratio_n");
    // Zero results are written as 0, while fields that do not apply and ratios without a value are
    // empty. The compared end is named even so, and with both moments 0 it is the left one, or the
    // top one for a column.
    EXPECT_EQ(lines[1], "1,beam 1-2,0,0,0,0,0,0,0,0,0,0,0,,,,,,,,,,left,,");
    EXPECT_EQ(lines[2], "1,column 1,0,,,,,,,,,,,0,0,0,0,0,0,0,0,,top,,");
    EXPECT_EQ(lines[3], "1,column 2,0,,,,,,,,,,,0,0,0,0,0,0,0,0,,top,,");
}
