/*
 * Turns a finished combination analysis into table rows, CSV text and one line per kind with the
 * lowest ratio. Rows and worst ratios take either an index into the analysis's per-combination
 * lists or AllCombinations. For the latter, compareEnvelopes first merges the combinations into
 * one approximate and one elastic set and compares them like a single combination, so both cases
 * go through the same row building and the same search. governingOf then finds the combination
 * behind a merged bound. Combinations travel as indices, so the list passed in for their names
 * must have the order the analysis was made with.
 */
#include "combinations/CombinationTable.h"

#include "elastic/ComparisonTable.h"
#include "model/CsvField.h"
#include "numeric/NumberText.h"

#include <array>
#include <cmath>

namespace kestrum {

namespace {

// The order here is the order of the rows within a member. CombinationRows walks this list for
// spans and the next one for column lines, so a quantity left out of both gets no row.
constexpr std::array BeamQuantities = {CombinedQuantity::BeamMLeft, CombinedQuantity::BeamMRight,
                                       CombinedQuantity::BeamMMid, CombinedQuantity::BeamVLeft,
                                       CombinedQuantity::BeamVRight};
constexpr std::array ColumnQuantities = {CombinedQuantity::ColumnN, CombinedQuantity::ColumnMTop,
                                         CombinedQuantity::ColumnMBottom,
                                         CombinedQuantity::ColumnV};

const char* quantityName(CombinedQuantity q) {
    switch (q) {
    case CombinedQuantity::BeamMLeft:
        return "Left end moment";
    case CombinedQuantity::BeamMRight:
        return "Right end moment";
    case CombinedQuantity::BeamMMid:
        return "Span moment"; // the approximate mid-span value against the span's extremes
    case CombinedQuantity::BeamVLeft:
        return "Left end shear";
    case CombinedQuantity::BeamVRight:
        return "Right end shear";
    case CombinedQuantity::ColumnN:
        return "Axial force";
    case CombinedQuantity::ColumnMTop:
        return "Top moment";
    case CombinedQuantity::ColumnMBottom:
        return "Bottom moment";
    case CombinedQuantity::ColumnV:
        return "Shear";
    }
    return "";
}

bool isMoment(CombinedQuantity q) {
    // Going by the kind keeps the unit of a row in step with KindOf's grouping: bending quantities
    // are in kgm, shears and axial forces in kg.
    const CombinedKind kind = KindOf(q);
    return kind == CombinedKind::BeamEndMoment || kind == CombinedKind::BeamMidSpanMoment ||
           kind == CombinedKind::ColumnEndMoment;
}

// The envelope's range of a quantity, for one combination's envelope or the governing one.
template <class Envelope>
auto rangeOf(const Envelope& e, CombinedQuantity q, int member, int storey) {
    // The return type is deduced, Range<double> from a CombinationEnvelope and Range<Governed>
    // from the governing one, so every branch must yield the same type. The mid-span quantity
    // reads MSpan, the extremes over the interior stations, and not the station at L/2.
    switch (q) {
    case CombinedQuantity::BeamMLeft:
        return e.Beam(member, storey).MLeft;
    case CombinedQuantity::BeamMRight:
        return e.Beam(member, storey).MRight;
    case CombinedQuantity::BeamMMid:
        return e.MSpan(member, storey);
    case CombinedQuantity::BeamVLeft:
        return e.Beam(member, storey).VLeft;
    case CombinedQuantity::BeamVRight:
        return e.Beam(member, storey).VRight;
    case CombinedQuantity::ColumnN:
        return e.Column(member, storey).N;
    case CombinedQuantity::ColumnMTop:
        return e.Column(member, storey).MTop;
    case CombinedQuantity::ColumnMBottom:
        return e.Column(member, storey).MBottom;
    case CombinedQuantity::ColumnV:
        break;
    }
    return e.Column(member, storey).V;
}

CombinationRow rowOf(const CombinationComparison& comparison, const CombinationEnvelope& envelope,
                     int governing, CombinedQuantity q, int member, int storey) {
    const ComparedValue& v = comparison.At(q, member, storey);
    const Range<double> range = rangeOf(envelope, q, member, storey);
    // Filled by position, so the values must follow the field order of CombinationRow. Member
    // stays empty here; CombinationRows writes the beam or column name afterwards.
    return {storey,    {},        quantityName(q), isMoment(q), v.Approximate,
            range.Max, range.Min, v.Ratio,         governing};
}

// The value of the larger size, the first on a tie.
void keepLarger(double& kept, double value) {
    // Sizes are compared but the signed value is kept, since the sign later decides which elastic
    // bound it is set against. From 0, the values 400, -720 and 720 leave -720: it beats 400, and
    // 720 is not strictly larger in size.
    if (std::abs(value) > std::abs(kept))
        kept = value;
}

// The approximate values of the larger size over all combinations set against the elastic
// envelope over all, by the rules of one combination's comparison.
struct EnvelopeComparison {
    // Kept beside the comparison because a row shows both bounds, while a compared value holds
    // just the one on the approximate value's side.
    CombinationEnvelope Elastic;
    CombinationComparison Comparison;
};

EnvelopeComparison compareEnvelopes(const CombinationAnalysis& a) {
    // Each quantity is merged on its own, so the values of one member may come from different
    // combinations and need not be in equilibrium with each other.
    const GoverningEnvelope& overall = a.Overall;
    ApproximateCombination approximate;
    approximate.AxisCount = overall.AxisCount;
    approximate.StoreyCount = overall.StoreyCount;
    EnvelopeComparison result;
    CombinationEnvelope& elastic = result.Elastic;
    elastic.AxisCount = overall.AxisCount;
    elastic.StoreyCount = overall.StoreyCount;
    // Drops the combination's index and copies the bounds without arithmetic. governingOf relies
    // on that when it tests for exact equality.
    const auto values = [](Range<double>& to, const Range<Governed>& from) {
        to = {from.Max.Value, from.Min.Value};
    };
    for (int k = 1; k <= overall.StoreyCount; ++k) {
        for (int m = 1; m <= overall.AxisCount; ++m) {
            // MSpan is not a field of BeamResults, so it needs its own copy after this call. Sway
            // is left out because no CombinedQuantity refers to it.
            ForEachBeamResult(elastic.Beam(m, k), overall.Beam(m, k), values);
            values(elastic.MSpan(m, k), overall.MSpan(m, k));
            ForEachColumnResult(elastic.Column(m, k), overall.Column(m, k), values);
            ApproximateBeam& beam = approximate.Beam(m, k);
            ApproximateColumn& column = approximate.Column(m, k);
            for (const ApproximateCombination& c : a.Approximate) {
                keepLarger(beam.MLeft, c.Beam(m, k).MLeft);
                keepLarger(beam.MRight, c.Beam(m, k).MRight);
                keepLarger(beam.MMid, c.Beam(m, k).MMid);
                keepLarger(beam.VLeft, c.Beam(m, k).VLeft);
                keepLarger(beam.VRight, c.Beam(m, k).VRight);
                keepLarger(column.N, c.Column(m, k).N);
                keepLarger(column.MTop, c.Column(m, k).MTop);
                keepLarger(column.MBottom, c.Column(m, k).MBottom);
                keepLarger(column.V, c.Column(m, k).V);
            }
        }
    }
    result.Comparison = CompareCombination(approximate, elastic);
    return result;
}

// The combination that gives the elastic bound the approximate value is set against.
int governingOf(const CombinationAnalysis& a, const CombinationComparison& comparison,
                CombinedQuantity q, int member, int storey) {
    const Range<Governed> range = rangeOf(a.Overall, q, member, storey);
    // With bounds 300 and -1500 and an approximate value of -720, the elastic value compared is
    // -1500; it differs from 300, so the combination of the smallest value is returned. Where both
    // bounds are equal, the one of the largest is.
    return comparison.At(q, member, storey).Elastic == range.Max.Value ? range.Max.Combination
                                                                       : range.Min.Combination;
}

} // namespace

std::vector<CombinationRow> CombinationRows(const CombinationAnalysis& a, int combination) {
    std::vector<CombinationRow> rows;
    if (a.Comparisons.empty())
        return rows;
    // Merged once before the loops, since it visits every member in every combination. Whether it
    // holds a value also tells the row lambda which of the two cases applies.
    std::optional<EnvelopeComparison> all;
    if (combination == AllCombinations)
        all = compareEnvelopes(a);
    const auto row = [&](CombinedQuantity q, int member, int storey) {
        // For a single combination the governing index is that combination itself; here it can
        // differ from row to row.
        return all ? rowOf(all->Comparison, all->Elastic,
                           governingOf(a, all->Comparison, q, member, storey), q, member, storey)
                   : rowOf(a.Comparisons[combination], a.Envelopes[combination], combination, q,
                           member, storey);
    };
    const int axes = a.Overall.AxisCount;
    for (int k = 1; k <= a.Overall.StoreyCount; ++k) {
        // There is one span fewer than column lines. With 3 lines a storey gives 2 x 5 beam rows
        // and 3 x 4 column rows, 22 in all.
        for (int j = 1; j < axes; ++j) {
            for (const CombinedQuantity q : BeamQuantities) {
                rows.push_back(row(q, j, k));
                rows.back().Member = BeamName(j);
            }
        }
        for (int i = 1; i <= axes; ++i) {
            for (const CombinedQuantity q : ColumnQuantities) {
                rows.push_back(row(q, i, k));
                rows.back().Member = ColumnName(i);
            }
        }
    }
    return rows;
}

const char* CombinedKindName(CombinedKind kind) {
    switch (kind) {
    case CombinedKind::BeamEndMoment:
        return "Beam end moments";
    case CombinedKind::BeamMidSpanMoment:
        return "Span moments";
    case CombinedKind::BeamShear:
        return "Beam shears";
    case CombinedKind::ColumnAxialForce:
        return "Column axial forces";
    case CombinedKind::ColumnEndMoment:
        return "Column end moments";
    case CombinedKind::ColumnShear:
        break;
    }
    return "Column shears";
}

std::vector<std::pair<std::string, bool>>
CombinationWorstRatios(const CombinationAnalysis& a, std::span<const LoadCombination> combinations,
                       int combination, char mark) {
    std::vector<std::pair<std::string, bool>> lines;
    std::optional<EnvelopeComparison> all;
    if (combination == AllCombinations)
        all = compareEnvelopes(a);
    for (int kind = 0; kind < CombinedKindCount; ++kind) {
        // The cast needs the kinds to be numbered from 0 without gaps, and CombinedKindCount to
        // match them.
        const auto k = static_cast<CombinedKind>(kind);
        std::optional<WorstCombinedRatio> worst;
        // For the envelope of all this starts as -1, which is no valid index. It is replaced as
        // soon as a worst ratio is found, and without one the loop moves on before the name is
        // looked up.
        int where = combination;
        if (all) {
            worst = FindWorstRatio(all->Comparison, k);
            if (worst)
                where =
                    governingOf(a, all->Comparison, worst->Quantity, worst->Member, worst->Storey);
        } else if (!a.Comparisons.empty()) {
            worst = FindWorstRatio(a.Comparisons[combination], k);
        }
        if (!worst) {
            lines.emplace_back(std::string(CombinedKindName(k)) + ": no ratio", false);
            continue;
        }
        const std::string member =
            IsBeamQuantity(worst->Quantity) ? BeamName(worst->Member) : ColumnName(worst->Member);
        std::string text = WorstRatioText(CombinedKindName(k), member, worst->Storey, worst->Ratio,
                                          worst->Approximate, worst->Elastic, mark);
        text.append(", in ").append(combinations[where].Name);
        lines.emplace_back(std::move(text), worst->Ratio < UnsafeRatio);
    }
    return lines;
}

std::string CombinationCsv(const std::vector<CombinationRow>& rows,
                           std::span<const LoadCombination> combinations) {
    std::string csv = "storey,member,quantity,unit,approximate,elastic_max,elastic_min,ratio,"
                      "governing\n";
    for (const CombinationRow& r : rows) {
        // Appended piece by piece: GCC 12 at -O3 warns about a chain of string sums.
        csv.append(FormatInteger(r.Storey)).append(",");
        AppendCsvField(csv, r.Member);
        csv += ",";
        AppendCsvField(csv, r.Quantity);
        // The unit brings the commas on both its sides, so none is added after the quantity.
        csv.append(r.IsMoment ? ",kgm," : ",kg,");
        csv.append(ShortestNumber(r.Approximate)).append(",");
        csv.append(ShortestNumber(r.ElasticMax)).append(",");
        csv.append(ShortestNumber(r.ElasticMin)).append(",");
        // The comma after the ratio is written either way, so a missing ratio leaves an empty
        // field and the columns stay aligned.
        if (r.Ratio)
            csv += ShortestNumber(*r.Ratio);
        csv += ",";
        // A negative index means no combination governs; the last field is then empty.
        if (r.Governing >= 0)
            AppendCsvField(csv, combinations[r.Governing].Name);
        csv += "\n";
    }
    return csv;
}

} // namespace kestrum
