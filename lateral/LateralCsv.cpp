/*
 * Turns the two sets of results and their comparison into one CSV string, one row per member. The
 * heading is built from two quantity lists, and the rows are written by hand-ordered calls that
 * must follow those lists. Each helper puts the comma before its field, so a row grows left to
 * right from the storey, member and shear that open it. The comparison's counts drive the loops,
 * so both result sets must cover the same frame.
 */
#include "lateral/LateralCsv.h"

#include "elastic/ComparisonTable.h"
#include "model/CsvField.h"
#include "numeric/NumberText.h"

#include <iterator>
#include <optional>

namespace kestrum {

namespace {

// The order here fixes the heading only; the pair calls in the beam loop must keep the same order,
// or values land under the wrong names.
constexpr const char* BeamQuantities[] = {"m_left_kgm", "m_right_kgm", "v_left_kg", "v_right_kg",
                                          "t_kg"};
// The column loop's pair calls follow this order. The list's size also sets how many fields a beam
// row leaves blank.
constexpr const char* ColumnQuantities[] = {"n_kg", "m_top_kgm", "m_bottom_kgm", "v_kg"};

std::string heading(LateralMethod method) {
    const std::string name = method == LateralMethod::Portal ? "portal_" : "cantilever_";
    std::string line = "storey,member,storey_shear_kg";
    for (const char* q : BeamQuantities)
        line.append(",").append(name).append(q).append(",elastic_").append(q);
    for (const char* q : ColumnQuantities)
        line.append(",").append(name).append(q).append(",elastic_").append(q);
    return line + ",ratio_m,m_end,ratio_v,ratio_n\n";
}

// A zero result may be -0 (a zero load negated); the file says 0.
void pair(std::string& line, double quick, double elastic) {
    line.append(",").append(ShortestNumber(quick + 0.0));
    line.append(",").append(ShortestNumber(elastic + 0.0));
}

void empty(std::string& line, std::size_t pairs) {
    // Two commas per pair, one for the method and one for the elastic value: the 5 beam quantities
    // give 10 empty fields.
    line.append(2 * pairs, ',');
}

void ratio(std::string& line, const std::optional<double>& r) {
    // The comma goes in even without a ratio, so later fields keep their place.
    line += ",";
    if (r)
        line += ShortestNumber(*r);
}

} // namespace

std::string LateralCsv(LateralMethod method, const LateralResults& quick,
                       const ElasticResults& elastic, const LateralComparison& c) {
    std::string csv = heading(method);
    for (int k = 1; k <= c.StoreyCount; ++k) {
        // Appended rather than "," + text, which GCC 12's -Wrestrict takes for an overlap at -O3.
        std::string shear = ",";
        shear += ShortestNumber(quick.StoreyShear[k] + 0.0);
        const auto start = [&](const std::string& member) {
            std::string line = FormatInteger(k) + ",";
            AppendCsvField(line, member);
            return line + shear;
        };
        // Beam j spans lines j and j + 1, so there is one beam fewer than lines.
        for (int j = 1; j < c.AxisCount; ++j) {
            const LateralBeam& a = quick.Beam[j][k];
            const ElasticBeam& e = elastic.Beam[j][k];
            std::string line = start(BeamName(j));
            pair(line, a.MLeft, e.MLeft);
            pair(line, a.MRight, e.MRight);
            pair(line, a.VLeft, e.VLeft);
            pair(line, a.VRight, e.VRight);
            pair(line, a.T, e.T);
            empty(line, std::size(ColumnQuantities));
            ratio(line, c.At(LateralKind::BeamMoment, j, k).Ratio);
            // The last two commas leave ratio_v and ratio_n empty, bringing the row to the
            // heading's 25 fields: 3 + 10 + 8 + 4.
            line.append(c.BeamAtRight[j][k] ? ",right" : ",left").append(",,\n");
            csv += line;
        }
        for (int i = 1; i <= c.AxisCount; ++i) {
            const LateralColumn& a = quick.Column[i][k];
            const ElasticColumn& e = elastic.Column[i][k];
            std::string line = start(ColumnName(i));
            empty(line, std::size(BeamQuantities));
            pair(line, a.N, e.N);
            pair(line, a.MTop, e.MTop);
            pair(line, a.MBottom, e.MBottom);
            pair(line, a.V, e.V);
            ratio(line, c.At(LateralKind::ColumnMoment, i, k).Ratio);
            line.append(c.ColumnAtBottom[i][k] ? ",bottom" : ",top");
            ratio(line, c.At(LateralKind::ColumnShear, i, k).Ratio);
            ratio(line, c.At(LateralKind::ColumnAxialForce, i, k).Ratio);
            csv += line + "\n";
        }
    }
    return csv;
}

} // namespace kestrum
