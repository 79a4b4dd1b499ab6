#include "report/LateralPages.h"

#include "diagrams/DrawDiagram.h"
#include "elastic/ComparisonTable.h"
#include "elastic/ElasticSolver.h"
#include "lateral/LateralMethods.h"
#include "numeric/NumberText.h"
#include "report/DiagramPages.h"

#include <exception>
#include <optional>

namespace kestrum {

namespace {

std::string shortNumber(double v) {
    return FormatShortNumber(v, DecimalMark);
}

const char* methodName(LateralMethod method) {
    return method == LateralMethod::Portal ? "Portal method" : "Cantilever method";
}

TextTable forceTable(const FrameModel& m, const LateralResults& r) {
    TextTable t(3, m.StoreyCount + 1);
    t.SetCell(0, 0, "Storey");
    t.SetCell(1, 0, "Force F (kg)");
    t.SetCell(2, 0, "Storey shear S (kg)");
    for (int k = 1; k <= m.StoreyCount; ++k) {
        t.SetCell(0, k, FormatInteger(k));
        t.SetCell(1, k, FormatNumber(m.LateralLoad[k]));
        t.SetCell(2, k, shortNumber(r.StoreyShear[k]));
    }
    return t;
}

// A row for each member, storey by storey, the storey named on its first: beams, then columns.
TextTable methodTable(const FrameModel& m, const LateralResults& r) {
    const int perStorey = 2 * m.AxisCount - 1;
    TextTable t(6, perStorey * m.StoreyCount + 1);
    const char* headings[] = {"Storey",           "Member",  "M left / top",
                              "M right / bottom", "Shear V", "Axial force"};
    for (int c = 0; c < 6; ++c)
        t.SetCell(c, 0, headings[c]);
    int row = 1;
    const auto member = [&](const std::string& name, double m1, double m2, double v, double axial) {
        t.SetCell(1, row, name);
        t.SetCell(2, row, shortNumber(m1));
        t.SetCell(3, row, shortNumber(m2));
        t.SetCell(4, row, shortNumber(v));
        t.SetCell(5, row, shortNumber(axial));
        ++row;
    };
    for (int k = 1; k <= m.StoreyCount; ++k) {
        t.SetCell(0, row, FormatInteger(k));
        for (int j = 1; j < m.AxisCount; ++j) {
            const LateralBeam& b = r.Beam[j][k];
            member(BeamName(j), b.MLeft, b.MRight, b.VLeft, b.T);
        }
        for (int i = 1; i <= m.AxisCount; ++i) {
            const LateralColumn& c = r.Column[i][k];
            member(ColumnName(i), c.MTop, c.MBottom, c.V, c.N);
        }
    }
    return t;
}

// The portal method's moments beside the elastic frame's, or alone where there are none.
void momentDiagram(ReportPages& pages, const FrameModel& m, const LateralResults& portal,
                   const std::optional<ElasticResults>& elastic, const ElasticSections& sections) {
    try {
        CheckDiagramFrame(m);
    } catch (const std::exception&) {
        return; // the lateral methods have refused the frame already
    }
    std::vector<MemberDiagram> diagrams =
        LateralDiagrams(m, portal, LateralMethod::Portal, DiagramQuantity::Moment);
    if (elastic) {
        const std::vector<MemberDiagram> more =
            LateralDiagrams(m, *elastic, DiagramQuantity::Moment);
        diagrams.insert(diagrams.end(), more.begin(), more.end());
    }
    DiagramPages(pages, m, sections, diagrams, DiagramQuantity::Moment,
                 elastic ? "Bending moment diagram, lateral loads, portal method and elastic"
                         : "Bending moment diagram, lateral loads, portal method");
}

} // namespace

bool HasLateralLoads(const FrameModel& model) {
    for (int k = 1; k <= model.StoreyCount; ++k)
        if (model.LateralLoad[k] != 0)
            return true;
    return false;
}

void LateralPages(ReportPages& pages, const FrameModel& m, const ElasticSections& sections) {
    pages.Heading("Lateral loads");
    pages.Paragraph("Each level's force F acts at its left end, on column line 1, positive to "
                    "the right; the storey shear S is the sum of the forces from the top level "
                    "down to the storey's own. The results below are those of the lateral "
                    "loads alone, without the beam loads.");
    LateralResults portal, cantilever;
    try {
        portal = SolveLateral(m, LateralMethod::Portal);
        cantilever = SolveLateral(m, LateralMethod::Cantilever);
    } catch (const std::exception& e) {
        pages.Paragraph("The lateral analysis cannot be made: " +
                        MessageAfter(e, "Lateral analysis: "));
        return;
    }
    pages.Table(forceTable(m, portal), "Lateral forces and storey shears");
    pages.Paragraph("Both methods put a hinge at mid-height of every column and at mid-span of "
                    "every beam. The portal method gives an interior column twice the shear of "
                    "an outer one; the cantilever method gives the columns axial forces in "
                    "proportion to their distance from the centroid of the column lines. Signs "
                    "as in the elastic check: beam moments sagging +, column moments + with the "
                    "left face in tension; a beam's shear is the left joint's upward force on "
                    "it, a column's its force on its top joint, + to the right; axial force: "
                    "beams tension +, columns compression +. Units kg and kg\u00B7m.");
    for (const auto& [method, results] : {std::pair{LateralMethod::Portal, &portal},
                                          std::pair{LateralMethod::Cantilever, &cantilever}})
        pages.Table(methodTable(m, *results), methodName(method));

    std::optional<ElasticResults> elastic;
    try {
        const ElasticLoads loads = LateralLoadsOf(m);
        ElasticSolver solver;
        elastic = solver.SolveCases(m, sections, std::span(&loads, 1)).front();
    } catch (const std::exception& e) {
        pages.Paragraph("The elastic frame cannot be solved under the lateral loads: " +
                        MessageAfter(e, "Elastic check: "));
    }
    momentDiagram(pages, m, portal, elastic, sections);
}

} // namespace kestrum
