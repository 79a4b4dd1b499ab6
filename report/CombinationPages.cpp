/*
 * Writes the report's section on load combinations: first what the combinations are, then how the
 * approximate results compare with the elastic envelope, then a moment diagram. CombinationPages
 * sends each piece to the pages as soon as it is ready, so when a later step cannot go on, what is
 * already written stays and the section ends there. One analysis result feeds both the ratio table
 * and the diagram. The helpers before it only build tables and touch no pages.
 */
#include "report/CombinationPages.h"

#include "combinations/CombinationAnalysis.h"
#include "combinations/CombinationTable.h"
#include "diagrams/CombinationDiagrams.h"
#include "diagrams/DrawDiagram.h"
#include "elastic/ComparisonTable.h"
#include "numeric/NumberText.h"
#include "report/DiagramPages.h"
#include "report/LateralPages.h"

#include <exception>

namespace kestrum {

namespace {

// The enumerator's numeric value is the index, so the names must stay in the order of
// CombinedQuantity, and a new quantity needs its name at the matching place.
const char* quantityName(CombinedQuantity quantity) {
    const char* names[] = {"M left (kg\u00B7m)", "M right (kg\u00B7m)",  "M span (kg\u00B7m)",
                           "V left (kg)",        "V right (kg)",         "N (kg)",
                           "M top (kg\u00B7m)",  "M bottom (kg\u00B7m)", "V (kg)"};
    return names[static_cast<int>(quantity)];
}

// Cells are addressed column first, then row. Row 0 holds the headings, so combination i stands on
// row i + 1.
TextTable factorTable(std::span<const LoadCombination> combinations) {
    TextTable t(4, int(combinations.size()) + 1);
    const char* headings[] = {"Combination", "\u03B3G", "\u03B3Q", "\u03B3W"};
    for (int c = 0; c < 4; ++c)
        t.SetCell(c, 0, headings[c]);
    for (std::size_t i = 0; i < combinations.size(); ++i) {
        const LoadCombination& c = combinations[i];
        const int row = int(i) + 1;
        t.SetCell(0, row, c.Name);
        t.SetCell(1, row, FormatNumber(c.G));
        t.SetCell(2, row, FormatNumber(c.Q));
        t.SetCell(3, row, FormatNumber(c.W));
    }
    return t;
}

// For each combination, the lowest ratio of each kind and the two values it sets against each
// other: at most six rows a combination, whatever the frame's size.
struct WorstRows {
    TextTable table{7, 1};
    std::vector<bool> unsafe{false}; // per row, the heading's too
};

// Rows are gathered before the table is made, because their number depends on which kinds have a
// ratio. The unsafe flags grow in step but start with the heading's entry, so rows[r] has its flag
// at r + 1. Two combinations with 3 and 2 ratios give 5 rows, a table of 6 and 6 flags.
// Comparisons must be in the order of the combinations, as one index serves both.
WorstRows worstRows(std::span<const LoadCombination> combinations,
                    const CombinationAnalysis& analysis) {
    WorstRows w;
    const char* headings[] = {"Combination", "Kind",    "Member, storey", "Quantity",
                              "Approximate", "Elastic", "Ratio"};
    std::vector<std::vector<std::string>> rows;
    for (std::size_t c = 0; c < combinations.size(); ++c) {
        bool first = true;
        for (int kind = 0; kind < CombinedKindCount; ++kind) {
            const auto worst = FindWorstRatio(analysis.Comparisons[c], CombinedKind(kind));
            // A kind without a ratio gets no row and leaves first set, so the combination's name
            // still appears on the first row it does get.
            if (!worst)
                continue;
            // A ratio exactly at UnsafeRatio is not marked. This one flag decides the star, the
            // bold row and the footnote.
            const bool unsafe = worst->Ratio < UnsafeRatio;
            // Member numbers count beams or columns depending on the quantity, so the quantity has
            // to choose the naming.
            const std::string member = IsBeamQuantity(worst->Quantity) ? BeamName(worst->Member)
                                                                       : ColumnName(worst->Member);
            rows.push_back({first ? combinations[c].Name : "", CombinedKindName(CombinedKind(kind)),
                            member + ", " + FormatInteger(worst->Storey),
                            quantityName(worst->Quantity),
                            FormatShortNumber(worst->Approximate, DecimalMark),
                            FormatShortNumber(worst->Elastic, DecimalMark),
                            FormatRatio(worst->Ratio, DecimalMark) + (unsafe ? " *" : "")});
            w.unsafe.push_back(unsafe);
            first = false;
        }
    }
    w.table = TextTable(7, int(rows.size()) + 1);
    for (int col = 0; col < 7; ++col)
        w.table.SetCell(col, 0, headings[col]);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int col = 0; col < 7; ++col)
            w.table.SetCell(col, int(r) + 1, rows[r][std::size_t(col)]);
    return w;
}

} // namespace

// Indices start at 1, and a frame with 4 axes has beams 1 to 3, hence the strict bound on j.
// Lateral loads are asked about only when no beam has an imposed load.
bool HasCombinedLoads(const FrameModel& model) {
    for (int k = 1; k <= model.StoreyCount; ++k)
        for (int j = 1; j < model.AxisCount; ++j)
            if (model.ImposedLoad[j][k] != 0)
                return true;
    return HasLateralLoads(model);
}

void CombinationPages(ReportPages& pages, const FrameModel& m, const ElasticSections& sections,
                      std::span<const LoadCombination> combinations, LateralMethod method) {
    pages.Heading("Load combinations");
    pages.Paragraph("Each combination's loads are \u03B3G\u00B7G + \u03B3Q\u00B7Q + "
                    "\u03B3W\u00B7W: G the beam loads above, Q the imposed loads, W the lateral "
                    "forces. The elastic envelope takes each beam's imposed load in full or not "
                    "at all, whichever is worse for each result; the approximate combination "
                    "takes the full loads, the lateral forces by the " +
                    QString(method == LateralMethod::Portal ? "portal" : "cantilever") +
                    " method.");
    if (combinations.empty()) {
        pages.Paragraph("The frame has no combinations.");
        return;
    }
    pages.Table(factorTable(combinations), "Combinations");
    // Declared outside the try because the table and the diagram below both read it. The solver
    // lives only inside, so a failure to construct it is reported like a failed analysis.
    CombinationAnalysis analysis;
    try {
        ElasticSolver solver;
        analysis = AnalyseCombinations(solver, m, sections, combinations, method);
    } catch (const std::exception& e) {
        pages.Paragraph("The combinations cannot be analysed: " + MessageAfter(e, ""));
        return;
    }
    // The 0.9 and 10% are fixed wording, whereas the footnote prints UnsafeRatio itself; a change
    // to that constant must be carried into the text by hand.
    pages.Paragraph("Ratio = approximate / elastic envelope, the lowest of each kind in each "
                    "combination; below 0.9 the quick method is on the unsafe side by more than "
                    "10%. No ratio where the elastic value is below 1% of the largest of its "
                    "kind or of the other sign.");
    const WorstRows worst = worstRows(combinations, analysis);
    TableLook look;
    look.fullWidth = true;
    // The callback holds worst by reference, so worst must outlive every use of look.
    look.bold = [&](int row) { return bool(worst.unsafe[std::size_t(row)]); };
    pages.Table(worst.table, "Worst ratios, approximate against the elastic envelope", look);
    if (std::find(worst.unsafe.begin(), worst.unsafe.end(), true) != worst.unsafe.end())
        pages.Paragraph("* Ratio below " + QString::fromStdString(FormatNumber(UnsafeRatio)) +
                        ": the approximate value is on the unsafe side by more than 10%.");
    // Checked before any diagram page is begun, so a frame that cannot be drawn ends the section
    // after the ratio table.
    try {
        CheckDiagramFrame(m);
    } catch (const std::exception&) {
        return; // the elastic check has said why already
    }
    // The combination count is one past the last index and stands here for the envelope of all.
    // Both calls must get the same value, or the case lines would not describe the curves drawn.
    DiagramPages(pages, m, sections,
                 CombinationDiagrams(m, analysis, combinations, combinations.size(),
                                     DiagramAnalysis::Both, DiagramQuantity::Moment),
                 DiagramQuantity::Moment,
                 "Bending moment diagram, envelope of all combinations, approximate and elastic",
                 CombinationCaseLines(combinations, combinations.size(), method));
}

} // namespace kestrum
