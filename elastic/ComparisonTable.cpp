#include "elastic/ComparisonTable.h"

#include "numeric/NumberText.h"

#include <algorithm>
#include <charconv>

namespace kestrum {

namespace {

std::string withMark(const char* first, const char* last, char mark) {
    std::string text(first, last);
    std::replace(text.begin(), text.end(), '.', mark);
    return text;
}

void addCompared(std::vector<ComparisonRow>& rows, int k, const std::string& member,
                 const char* quantity, const ComparedValue& v) {
    rows.push_back({k, member, quantity, v.Approximate, v.Elastic, v.Ratio});
}

void addElastic(std::vector<ComparisonRow>& rows, int k, const std::string& member,
                const char* quantity, double elastic) {
    rows.push_back({k, member, quantity, std::nullopt, elastic, std::nullopt});
}

} // namespace

std::vector<ComparisonRow> ComparisonRows(const ElasticComparison& c, const ElasticResults& e) {
    std::vector<ComparisonRow> rows;
    rows.reserve(static_cast<std::size_t>(c.StoreyCount) * (7 * c.AxisCount));
    for (int k = 1; k <= c.StoreyCount; ++k) {
        for (int j = 1; j < c.AxisCount; ++j) {
            const std::string beam = BeamName(j);
            const ElasticBeam& b = e.Beam[j][k];
            addCompared(rows, k, beam, "Support moment", c.At(RatioKind::BeamSupportMoment, j, k));
            addElastic(rows, k, beam, "Left end moment", b.MLeft);
            addElastic(rows, k, beam, "Right end moment", b.MRight);
            addCompared(rows, k, beam, "Mid-span moment", c.At(RatioKind::BeamMidspanMoment, j, k));
            addCompared(rows, k, beam, "Shear", c.At(RatioKind::BeamShear, j, k));
            addElastic(rows, k, beam, "Axial force T", b.T);
        }
        for (int i = 1; i <= c.AxisCount; ++i) {
            const std::string column = ColumnName(i);
            const ElasticColumn& col = e.Column[i][k];
            addCompared(rows, k, column, "Axial force N", c.At(RatioKind::ColumnAxialForce, i, k));
            addCompared(rows, k, column, "Moment increment",
                        c.At(RatioKind::ColumnMomentIncrement, i, k));
            addElastic(rows, k, column, "Top moment", col.MTop);
            addElastic(rows, k, column, "Bottom moment", col.MBottom);
        }
    }
    return rows;
}

std::string FormatShortNumber(double v, char mark) {
    char digits[64];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, v + 0.0, std::chars_format::general, 6).ptr;
    return withMark(digits, end, mark);
}

std::string FormatRatio(double ratio, char mark) {
    char digits[64];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, ratio, std::chars_format::fixed, 2).ptr;
    return withMark(digits, end, mark);
}

std::string ShortestNumber(double v) {
    char digits[64];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
}

std::string ComparisonCsv(const std::vector<ComparisonRow>& rows) {
    std::string csv = "storey,member,quantity,approximate,elastic,ratio\n";
    for (const ComparisonRow& r : rows) {
        // Appended piece by piece: GCC 12 at -O3 warns about a chain of string sums.
        csv.append(FormatInteger(r.Storey)).append(",").append(r.Member).append(",");
        csv.append(r.Quantity).append(",");
        if (r.Approximate)
            csv += ShortestNumber(*r.Approximate);
        csv.append(",").append(ShortestNumber(r.Elastic)).append(",");
        if (r.Ratio)
            csv += ShortestNumber(*r.Ratio);
        csv += "\n";
    }
    return csv;
}

} // namespace kestrum
