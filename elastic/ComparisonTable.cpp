/*
 * Turns a comparison and its elastic results into a flat list of rows, and writes values either
 * for people or as CSV. ComparisonRows fixes the order and signs of the rows; ComparisonCsv keeps
 * that order and full precision, while the Format functions round and take the reader's decimal
 * mark. The comparison and the elastic results must be of the same frame, since the comparison's
 * counts index both.
 */
#include "elastic/ComparisonTable.h"

#include "model/CsvField.h"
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

// Appends to the caller's list for one storey k, so it must not outlive that list or the
// comparison it refers to.
struct Rows {
    std::vector<ComparisonRow>& rows;
    const ElasticComparison& c;
    int k;

    void compared(const std::string& member, const char* quantity, bool isMoment, RatioKind kind,
                  int index) {
        const ComparedValue& v = c.At(kind, index, k);
        // Both values pass through ShownValue so that support moments carry the same
        // hogging-negative sign as the end moments listed under them; the ratio is taken over as
        // already computed.
        rows.push_back({k, member, quantity, isMoment, ShownValue(kind, v.Approximate),
                        ShownValue(kind, v.Elastic), v.Ratio});
    }
    void elastic(const std::string& member, const char* quantity, bool isMoment, double value) {
        rows.push_back({k, member, quantity, isMoment, std::nullopt, value, std::nullopt});
    }
};

} // namespace

std::vector<ComparisonRow> ComparisonRows(const ElasticComparison& c, const ElasticResults& e) {
    std::vector<ComparisonRow> rows;
    // A storey gives 6 rows a beam and 5 a column line, 11n - 6 for n lines, so 11n is always
    // enough: 27 rows of 33 reserved for n = 3.
    rows.reserve(static_cast<std::size_t>(c.StoreyCount) * (11 * c.AxisCount));
    for (int k = 1; k <= c.StoreyCount; ++k) {
        Rows add{rows, c, k};
        for (int j = 1; j < c.AxisCount; ++j) {
            const std::string beam = BeamName(j);
            const ElasticBeam& b = e.Beam[j][k];
            add.compared(beam, "Support moment", true, RatioKind::BeamSupportMoment, j);
            add.elastic(beam, "Left end moment", true, b.MLeft);
            add.elastic(beam, "Right end moment", true, b.MRight);
            add.compared(beam, "Mid-span moment", true, RatioKind::BeamMidspanMoment, j);
            add.compared(beam, "Shear", false, RatioKind::BeamShear, j);
            add.elastic(beam, "Axial force T", false, b.T);
        }
        for (int i = 1; i <= c.AxisCount; ++i) {
            const std::string column = ColumnName(i);
            const ElasticColumn& col = e.Column[i][k];
            add.compared(column, "Axial force N", false, RatioKind::ColumnAxialForce, i);
            add.compared(column, "Moment increment", true, RatioKind::ColumnMomentIncrement, i);
            add.elastic(column, "Top moment", true, col.MTop);
            add.elastic(column, "Bottom moment", true, col.MBottom);
            add.elastic(column, "Shear", false, col.V);
        }
    }
    return rows;
}

std::string QuantityText(const std::string& quantity, bool isMoment) {
    return quantity + (isMoment ? " (kg\u00B7m)" : " (kg)");
}

std::string FormatShortNumber(double v, char mark) {
    char digits[64];
    // Adding 0.0 turns a negative zero into plain zero, which would otherwise show as "-0".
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

std::string RatioText(const std::optional<double>& ratio, char mark) {
    return ratio ? FormatRatio(*ratio, mark) : NoRatioMark;
}

std::string ComparisonCsv(const std::vector<ComparisonRow>& rows) {
    std::string csv = "storey,member,quantity,approximate_kgm,elastic_kgm,approximate_kg,"
                      "elastic_kg,ratio\n";
    for (const ComparisonRow& r : rows) {
        // Appended piece by piece: GCC 12 at -O3 warns about a chain of string sums.
        csv.append(FormatInteger(r.Storey)).append(",");
        AppendCsvField(csv, r.Member);
        csv += ",";
        AppendCsvField(csv, r.Quantity);
        // Every row has seven commas. A moment row fills the fourth and fifth fields and then
        // skips two; a force row skips those two first and fills the sixth and seventh, so the
        // ratio is the eighth field either way.
        csv.append(r.IsMoment ? "," : ",,,");
        if (r.Approximate)
            csv += ShortestNumber(*r.Approximate);
        csv.append(",").append(ShortestNumber(r.Elastic)).append(r.IsMoment ? ",,," : ",");
        if (r.Ratio)
            csv += ShortestNumber(*r.Ratio);
        csv += "\n";
    }
    return csv;
}

} // namespace kestrum
