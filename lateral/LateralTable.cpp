/*
 * Flattens the two result sets into one list of rows, storey by storey, with a small writer bound
 * to the current storey that appends to the shared vector. Each moment has a row per end, but the
 * comparison holds one ratio per member, so the ratio appears only at the end that was compared.
 * Beam shears and beam axial forces have no comparison kind and go without a ratio.
 */
#include "lateral/LateralTable.h"

#include "numeric/Extended.h"

#include <optional>
#include <string>

namespace kestrum {

namespace {

// Holds references to the caller's vector and comparison, so it must not outlive them; growth of
// the vector does no harm, since the reference is to the vector and not to its elements.
struct Rows {
    std::vector<ComparisonRow>& rows;
    const LateralComparison& c;
    int k;

    void row(const std::string& member, const char* quantity, bool isMoment, double quick,
             double elastic, std::optional<double> ratio = std::nullopt) {
        rows.push_back({k, member, quantity, isMoment, quick, elastic, ratio});
    }
    // The ratio of the kind's pair where this end is the one compared.
    std::optional<double> ratioAt(LateralKind kind, int member, bool compared) const {
        // The result is also empty when the compared pair itself has no ratio.
        return compared ? c.At(kind, member, k).Ratio : std::nullopt;
    }
};

// V is the column's force on its top joint, so columns that resist a load to the right have
// negative V, and the minus turns the sum into the shear: -100, -200 and -100 give 400. The sum is
// rounded once, and StoreDouble throws if it overflows.
double elasticStoreyShear(const ElasticResults& e, int k) {
    Extended shear = 0;
    for (int i = 1; i <= e.AxisCount; ++i)
        shear = shear - e.Column[i][k].V;
    return StoreDouble(shear);
}

} // namespace

std::vector<ComparisonRow> LateralRows(const LateralResults& quick, const ElasticResults& elastic,
                                       const LateralComparison& c) {
    std::vector<ComparisonRow> rows;
    const int n = c.AxisCount;
    // One storey row, 5 per beam and 4 per column line: 4 lines give 1 + 15 + 16 = 32 rows a
    // storey.
    rows.reserve(static_cast<std::size_t>(c.StoreyCount) * (1 + 5 * (n - 1) + 4 * n));
    for (int k = 1; k <= c.StoreyCount; ++k) {
        Rows table{rows, c, k};
        table.row("storey", "Storey shear", false, quick.StoreyShear[k],
                  elasticStoreyShear(elastic, k));
        for (int j = 1; j < n; ++j) {
            const std::string beam = BeamName(j);
            const LateralBeam& a = quick.Beam[j][k];
            const ElasticBeam& e = elastic.Beam[j][k];
            const bool right = c.BeamAtRight[j][k];
            table.row(beam, "Left end moment", true, a.MLeft, e.MLeft,
                      table.ratioAt(LateralKind::BeamMoment, j, !right));
            table.row(beam, "Right end moment", true, a.MRight, e.MRight,
                      table.ratioAt(LateralKind::BeamMoment, j, right));
            table.row(beam, "Left end shear", false, a.VLeft, e.VLeft);
            table.row(beam, "Right end shear", false, a.VRight, e.VRight);
            table.row(beam, "Axial force T", false, a.T, e.T);
        }
        for (int i = 1; i <= n; ++i) {
            const std::string column = ColumnName(i);
            const LateralColumn& a = quick.Column[i][k];
            const ElasticColumn& e = elastic.Column[i][k];
            const bool bottom = c.ColumnAtBottom[i][k];
            table.row(column, "Axial force N", false, a.N, e.N,
                      table.ratioAt(LateralKind::ColumnAxialForce, i, true));
            table.row(column, "Top moment", true, a.MTop, e.MTop,
                      table.ratioAt(LateralKind::ColumnMoment, i, !bottom));
            table.row(column, "Bottom moment", true, a.MBottom, e.MBottom,
                      table.ratioAt(LateralKind::ColumnMoment, i, bottom));
            table.row(column, "Shear", false, a.V, e.V,
                      table.ratioAt(LateralKind::ColumnShear, i, true));
        }
    }
    return rows;
}

} // namespace kestrum
