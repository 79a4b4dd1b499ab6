/*
 * Adds the section on lateral loads to the report. Both approximate methods are solved first, and
 * if either refuses the frame the section ends with the reason. Their results are then printed,
 * and the elastic frame is solved under the same loads; should that fail, only the ratios and the
 * elastic part of the diagram are left out. The tables of results and of ratios share one order of
 * rows, storey by storey with beams before columns, and the list of bold rows has to keep to it as
 * well.
 */
#include "report/LateralPages.h"

#include "diagrams/DrawDiagram.h"
#include "elastic/ComparisonTable.h"
#include "elastic/ElasticSolver.h"
#include "lateral/LateralComparison.h"
#include "lateral/LateralMethods.h"
#include "numeric/NumberText.h"
#include "report/DiagramPages.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace kestrum {

namespace {

std::string shortNumber(double v) {
    return FormatShortNumber(v, DecimalMark);
}

// Any method other than the portal one is named as the cantilever method, so a third value of the
// enum would need its own case here.
const char* methodName(LateralMethod method) {
    return method == LateralMethod::Portal ? "Portal method" : "Cantilever method";
}

// Row k is storey k, below the heading row. The shears do not hang on the method but on the forces
// summed from the top down, so the caller can pass either method's results.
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
    // A storey has one beam fewer than column lines, plus a column on each line: 3 lines give 2 +
    // 3 = 5 rows, and with 2 storeys and the heading row the table has 11.
    const int perStorey = 2 * m.AxisCount - 1;
    TextTable t(6, perStorey * m.StoreyCount + 1);
    const char* headings[] = {"Storey",
                              "Member",
                              "M left / top (kg\u00B7m)",
                              "M right / bottom (kg\u00B7m)",
                              "Shear V (kg)",
                              "Axial force (kg)"};
    for (int c = 0; c < 6; ++c)
        t.SetCell(c, 0, headings[c]);
    int row = 1;
    // Writes one member's row and moves on to the next, so the calls must come in the order the
    // rows are to stand in. It leaves column 0 alone, which belongs to the storey.
    const auto member = [&](const std::string& name, double m1, double m2, double v, double axial) {
        t.SetCell(1, row, name);
        t.SetCell(2, row, shortNumber(m1));
        t.SetCell(3, row, shortNumber(m2));
        t.SetCell(4, row, shortNumber(v));
        t.SetCell(5, row, shortNumber(axial));
        ++row;
    };
    for (int k = 1; k <= m.StoreyCount; ++k) {
        // Only the storey's first row gets a heading. ReportPages::Table reads the empty cells
        // below as one group, so it moves a storey to the next page as a whole.
        t.SetCell(0, row, FormatInteger(k));
        for (int j = 1; j < m.AxisCount; ++j) {
            const LateralBeam& b = r.Beam[j][k];
            member(BeamName(j), b.MLeft, b.MRight, b.VLeft, b.T);
        }
        for (int i = 1; i <= m.AxisCount; ++i) {
            const LateralColumn& c = r.Column[i][k];
            // The top moment comes first to match the heading "M left / top", where a beam has its
            // left one.
            member(ColumnName(i), c.MTop, c.MBottom, c.V, c.N);
        }
    }
    return t;
}

// A value without a ratio is not unsafe, and neither is one exactly at the limit. ratioTable sets
// its stars and unsafeRows its bold rows by this same test, so the two agree.
bool unsafe(const ComparedValue& v) {
    return v.Ratio && *v.Ratio < UnsafeRatio;
}

// The compared values' ratios, member by member storey by storey as the method's table: a beam's
// end moment; a column's end moment, shear and axial force. A ratio on the unsafe side is followed
// by a star, "-" stands where there is none.
TextTable ratioTable(const FrameModel& m, const LateralComparison& c) {
    // The same count of rows as in methodTable, so that a member stands on the same row in both
    // tables.
    const int perStorey = 2 * m.AxisCount - 1;
    TextTable t(5, perStorey * m.StoreyCount + 1);
    const char* headings[] = {"Storey", "Member", "End moment", "Shear V", "Axial force N"};
    for (int col = 0; col < 5; ++col)
        t.SetCell(col, 0, headings[col]);
    // A dash says that the value was compared but has no ratio. Cells that are never set, such as
    // a beam's shear and axial force, stay empty instead.
    const auto ratio = [](const ComparedValue& v) {
        return v.Ratio ? FormatRatio(*v.Ratio, DecimalMark) + (unsafe(v) ? " *" : "") : "-";
    };
    int row = 1;
    for (int k = 1; k <= m.StoreyCount; ++k) {
        t.SetCell(0, row, FormatInteger(k));
        // row runs on through this loop and the one over the columns; neither starts it again, so
        // the columns follow straight after the storey's beams.
        for (int j = 1; j < m.AxisCount; ++j, ++row) {
            t.SetCell(1, row, BeamName(j));
            t.SetCell(2, row, ratio(c.At(LateralKind::BeamMoment, j, k)));
        }
        for (int i = 1; i <= m.AxisCount; ++i, ++row) {
            t.SetCell(1, row, ColumnName(i));
            t.SetCell(2, row, ratio(c.At(LateralKind::ColumnMoment, i, k)));
            t.SetCell(3, row, ratio(c.At(LateralKind::ColumnShear, i, k)));
            t.SetCell(4, row, ratio(c.At(LateralKind::ColumnAxialForce, i, k)));
        }
    }
    return t;
}

// Whether any of a table row's members has a ratio on the unsafe side, for the bold rows.
std::vector<bool> unsafeRows(const FrameModel& m, const LateralComparison& c) {
    // The first entry stands for the heading row, so that an entry's index is the table's row
    // number. The loops below must add their rows in the order of ratioTable: with 3 column lines,
    // storey 1 takes entries 1 and 2 for beams and 3 to 5 for columns.
    std::vector<bool> rows{false};
    for (int k = 1; k <= m.StoreyCount; ++k) {
        for (int j = 1; j < m.AxisCount; ++j)
            rows.push_back(unsafe(c.At(LateralKind::BeamMoment, j, k)));
        // One value on the unsafe side is enough to make the column's whole row bold; the star
        // shows which one it is.
        for (int i = 1; i <= m.AxisCount; ++i)
            rows.push_back(unsafe(c.At(LateralKind::ColumnMoment, i, k)) ||
                           unsafe(c.At(LateralKind::ColumnShear, i, k)) ||
                           unsafe(c.At(LateralKind::ColumnAxialForce, i, k)));
    }
    return rows;
}

// Each method's worst ratio of every kind and its ratios, against the elastic frame.
void comparison(ReportPages& pages, const FrameModel& m, const ElasticResults& elastic,
                const LateralResults& portal, const LateralResults& cantilever) {
    pages.Paragraph("Ratio = approximate / elastic: the column shear V, the column axial force N, "
                    "and a member's moment at the end where the elastic one is larger. Below "
                    "0.9 the quick method is on the unsafe side by more than 10%; no ratio (-) "
                    "where the elastic value is below 1% of the largest of its kind or of the "
                    "other sign.");
    // Gathered over both methods, so that the note on the star is printed once, after the second
    // table, and only if a star was printed in either.
    bool anyUnsafe = false;
    // The pairs hold pointers so that going through the list does not copy the results; both
    // belong to the caller.
    for (const auto& [method, results] : {std::pair{LateralMethod::Portal, &portal},
                                          std::pair{LateralMethod::Cantilever, &cantilever}}) {
        const LateralComparison c = CompareLateral(*results, elastic);
        pages.Paragraph(QString(methodName(method)) + " against the elastic frame:");
        for (int kind = 0; kind < LateralKindCount; ++kind) {
            const auto worst = FindWorstRatio(c, LateralKind(kind));
            pages.Paragraph(worst ? QString::fromStdString(WorstRatioText(*worst, DecimalMark))
                                  : QString(RatioKindName(LateralKind(kind))) + ": no ratio");
        }
        const std::vector<bool> bold = unsafeRows(m, c);
        anyUnsafe = anyUnsafe || std::find(bold.begin(), bold.end(), true) != bold.end();
        TableLook look;
        // No offset is needed here, as the list has an entry for the heading row.
        look.bold = [bold](int row) { return bold[std::size_t(row)]; };
        pages.Table(ratioTable(m, c), QString(methodName(method)) + " / elastic", look);
    }
    if (anyUnsafe)
        pages.Paragraph("* Ratio below " + QString::fromStdString(FormatNumber(UnsafeRatio)) +
                        ": the approximate value is on the unsafe side by more than 10%.");
}

// The portal method's moments beside the elastic frame's, or alone where there are none.
void momentDiagram(ReportPages& pages, const FrameModel& m, const LateralResults& portal,
                   const std::optional<ElasticResults>& elastic, const ElasticSections& sections) {
    // This check comes before any heading is written, so a frame that cannot be drawn leaves no
    // trace of a diagram in the section.
    try {
        CheckDiagramFrame(m);
    } catch (const std::exception&) {
        return; // the lateral methods have refused the frame already
    }
    std::vector<MemberDiagram> diagrams =
        LateralDiagrams(m, portal, LateralMethod::Portal, DiagramQuantity::Moment);
    // The elastic diagrams are added to the same list behind the portal ones, so that a single
    // call draws both on the same frame. The title follows the same condition.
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

void LateralPages(ReportPages& pages, const FrameModel& m, const ElasticSections& sections) {
    pages.Heading("Lateral loads");
    pages.Paragraph("Each level's force F acts at its left end, on column line 1, positive to "
                    "the right; the storey shear S is the sum of the forces from the top level "
                    "down to the storey's own. The results below are those of the lateral "
                    "loads alone, without the beam loads.");
    // Declared outside the try block because the rest of the section uses them. Both are solved
    // before anything of either is printed, so a failure of the second never leaves the first
    // one's tables standing alone.
    LateralResults portal, cantilever;
    try {
        portal = SolveLateral(m, LateralMethod::Portal);
        cantilever = SolveLateral(m, LateralMethod::Cantilever);
    } catch (const std::exception& e) {
        pages.Paragraph("The lateral analysis cannot be made: " +
                        MessageAfter(e, "Lateral analysis: "));
        return;
    }
    // Printed once for both methods, from the portal results.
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

    // Stays empty if the solver throws, and that is the sign for leaving out the comparison and
    // drawing the portal method alone.
    std::optional<ElasticResults> elastic;
    try {
        const ElasticLoads loads = LateralLoadsOf(m);
        ElasticSolver solver;
        // The solver takes a list of load cases. Here it is a span over the single case in loads,
        // and front() takes the one result that belongs to it.
        elastic = solver.SolveCases(m, sections, std::span(&loads, 1)).front();
    } catch (const std::exception& e) {
        pages.Paragraph("The elastic frame cannot be solved under the lateral loads: " +
                        MessageAfter(e, "Elastic check: "));
    }
    if (elastic)
        comparison(pages, m, *elastic, portal, cantilever);
    // Reached with or without an elastic solution, since the portal method's moments are worth
    // showing alone.
    momentDiagram(pages, m, portal, elastic, sections);
}

} // namespace kestrum
