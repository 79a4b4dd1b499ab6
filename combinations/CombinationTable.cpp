#include "combinations/CombinationTable.h"

#include "elastic/ComparisonTable.h"
#include "numeric/NumberText.h"

#include <array>
#include <cmath>

namespace kestrum {

namespace {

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
        return "Mid-span moment";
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
    const CombinedKind kind = KindOf(q);
    return kind == CombinedKind::BeamEndMoment || kind == CombinedKind::BeamMidSpanMoment ||
           kind == CombinedKind::ColumnEndMoment;
}

// The envelope's range of a quantity, for one combination's envelope or the governing one.
template <class Envelope>
auto rangeOf(const Envelope& e, CombinedQuantity q, int member, int storey) {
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

CombinationRow oneCombination(const CombinationAnalysis& a, int c, CombinedQuantity q, int member,
                              int storey) {
    const ComparedValue& v = a.Comparisons[c].At(q, member, storey);
    const Range<double> range = rangeOf(a.Envelopes[c], q, member, storey);
    return {storey,  {}, quantityName(q), isMoment(q), v.Approximate, range.Max, range.Min,
            v.Ratio, c};
}

// The combination with the lowest ratio, the first on a tie; with no ratio, the one governing the
// larger bound.
CombinationRow allCombinations(const CombinationAnalysis& a, CombinedQuantity q, int member,
                               int storey) {
    const Range<Governed> range = rangeOf(a.Overall, q, member, storey);
    int governing = std::abs(range.Min.Value) > std::abs(range.Max.Value) ? range.Min.Combination
                                                                          : range.Max.Combination;
    for (std::size_t c = 0; c < a.Comparisons.size(); ++c) {
        const auto& ratio = a.Comparisons[c].At(q, member, storey).Ratio;
        const auto& best = a.Comparisons[governing].At(q, member, storey).Ratio;
        if (ratio && (!best || *ratio < *best))
            governing = static_cast<int>(c);
    }
    const ComparedValue& v = a.Comparisons[governing].At(q, member, storey);
    return {storey,          {},      quantityName(q), isMoment(q), v.Approximate, range.Max.Value,
            range.Min.Value, v.Ratio, governing};
}

void appendField(std::string& csv, const std::string& text) {
    if (text.find_first_of(",\"") == std::string::npos) {
        csv += text;
        return;
    }
    csv += '"';
    for (const char ch : text)
        csv.append(ch == '"' ? 2 : 1, ch);
    csv += '"';
}

} // namespace

std::vector<CombinationRow> CombinationRows(const CombinationAnalysis& a, int combination) {
    std::vector<CombinationRow> rows;
    if (a.Comparisons.empty())
        return rows;
    const auto row = [&](CombinedQuantity q, int member, int storey) {
        return combination == AllCombinations ? allCombinations(a, q, member, storey)
                                              : oneCombination(a, combination, q, member, storey);
    };
    const int axes = a.Overall.AxisCount;
    for (int k = 1; k <= a.Overall.StoreyCount; ++k) {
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
        return "Mid-span moments";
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
    for (int kind = 0; kind < CombinedKindCount; ++kind) {
        const auto k = static_cast<CombinedKind>(kind);
        std::optional<WorstCombinedRatio> worst;
        int where = -1;
        for (int c = 0; c < static_cast<int>(a.Comparisons.size()); ++c) {
            if (combination != AllCombinations && c != combination)
                continue;
            const auto found = FindWorstRatio(a.Comparisons[c], k);
            if (found && (!worst || found->Ratio < worst->Ratio)) {
                worst = found;
                where = c;
            }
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
        csv.append(FormatInteger(r.Storey)).append(",").append(r.Member).append(",");
        csv.append(r.Quantity).append(r.IsMoment ? ",kgm," : ",kg,");
        csv.append(ShortestNumber(r.Approximate)).append(",");
        csv.append(ShortestNumber(r.ElasticMax)).append(",");
        csv.append(ShortestNumber(r.ElasticMin)).append(",");
        if (r.Ratio)
            csv += ShortestNumber(*r.Ratio);
        csv += ",";
        if (r.Governing >= 0)
            appendField(csv, combinations[r.Governing].Name);
        csv += "\n";
    }
    return csv;
}

} // namespace kestrum
