/*
 * Supplies the legend's wording as separate lines, in the order in which they are to be drawn. The
 * sign texts describe the directions that normalOf in the drawing code applies, so the two must
 * change together. The drawing code asks for a source's key more than once and relies on getting
 * the same number of lines for the same arguments.
 */
#include "diagrams/DiagramLegend.h"

#include "elastic/ComparisonTable.h"
#include "numeric/NumberText.h"

namespace kestrum {

namespace {

// On two lines, so that a window of the smallest size shows them whole.
std::vector<std::string> sectionsText(const ElasticSections& s) {
    // Numbers go through one formatter with the program's decimal mark, so E, the areas and the
    // inertias are written alike.
    const auto n = [](double v) { return FormatShortNumber(v, DecimalMark); };
    return {"sections: E = " + n(s.E) + " kg/m\u00B2, axial deformation " +
                (s.AxialDeformation ? "on" : "off"),
            "beams A = " + n(s.BeamArea) + " m\u00B2, I = " + n(s.BeamInertia) +
                " m\u2074; columns A = " + n(s.ColumnArea) + " m\u00B2, I = " + n(s.ColumnInertia) +
                " m\u2074"};
}

} // namespace

// Each quantity has its own sign rule for beams and for columns, because an axial force is
// positive in compression for a column but in tension for a beam.
std::vector<std::string> LegendLines(DiagramQuantity quantity) {
    switch (quantity) {
    case DiagramQuantity::Moment:
        return {"Bending moment, kg\u00B7m, drawn on the tension side",
                "beams: sagging +, hogging -; columns: + when the left face is in tension"};
    case DiagramQuantity::Shear:
        return {"Shear force, kg",
                "beams: + when the left part is pushed up, drawn above; columns: + when the "
                "column pushes its top joint right, drawn right"};
    case DiagramQuantity::Axial:
        return {"Axial force, kg: columns compression +, beams tension +",
                "drawn left of columns and above beams"};
    }
    // Reached only by a value that is none of the enumerators; it then adds no lines.
    return {};
}

const char* LateralCaseLine() {
    return "Load case: lateral, the levels' forces at column line 1 alone, no beam loads";
}

std::vector<std::string> SourceKey(DiagramSource source, DiagramQuantity quantity,
                                   const ElasticSections& sections) {
    switch (source) {
    case DiagramSource::Elastic:
    case DiagramSource::ElasticLateral:
    case DiagramSource::CombinationElastic: {
        // The envelope differs from the other elastic sources in its heading alone. The two lines
        // of section data follow in each case, so an elastic key has three lines.
        std::vector<std::string> key{source == DiagramSource::CombinationElastic
                                         ? "elastic envelope (direct stiffness): max and min"
                                         : "elastic (direct stiffness)"};
        for (std::string& line : sectionsText(sections))
            key.push_back(std::move(line));
        return key;
    }
    case DiagramSource::Portal:
        return {"portal method: hinges at mid-height of columns and mid-span of beams;",
                "an interior column takes twice the shear of an outer one"};
    case DiagramSource::Cantilever:
        return {"cantilever method: hinges at mid-height of columns and mid-span of beams;",
                "column axial forces in proportion to the distance from the columns' centroid"};
    case DiagramSource::CombinationApproximate:
        return {"approximate combination: 0.1-span beams, full loads, no patterns"};
    case DiagramSource::Approximate:
        // The plain approximate analysis leaves this switch because its key depends on the
        // quantity, which the second switch looks at; the other sources have returned by then.
        break;
    }
    switch (quantity) {
    case DiagramQuantity::Moment:
        return {"approximate (0.1-span beams)",
                "\u03A3M beside a column: the beams' unbalanced support moments summed",
                "from the top storey, not a bending moment"};
    case DiagramQuantity::Shear:
        return {"approximate (half the load at each beam end); no column shear"};
    case DiagramQuantity::Axial:
        return {"approximate (beam end shears summed from the top); no beam axial force"};
    }
    return {};
}

const char* NoCurvesText(NoCurves why) {
    switch (why) {
    case NoCurves::NotFinite:
        return "Curves not drawn: some values are beyond the range of numbers.";
    case NoCurves::TooSmall:
        return "Curves not drawn: the values are too small to be drawn to scale.";
    case NoCurves::TooLarge:
        return "Curves not drawn: the values are too large to be drawn to scale.";
    case NoCurves::None:
        break;
    }
    // With nothing to explain the text is empty, not null, so the result can be made into a string
    // in every case.
    return "";
}

} // namespace kestrum
