#pragma once

// The texts of a diagram's legend: the quantity and its sign convention, the key of each
// analysis shown, and why no curve is drawn where none is.

#include "diagrams/DiagramCurves.h"
#include "model/ElasticSections.h"

#include <string>
#include <vector>

namespace kestrum {

// The quantity, its units, and the side each sign is drawn on.
std::vector<std::string> LegendLines(DiagramQuantity quantity);

// The line above those that says the diagrams are of the lateral loads alone; the beam loads'
// diagrams, which have always been the only ones, go without.
const char* LateralCaseLine();

// The key of an analysis's colour, and what its diagrams leave out or are not; a lateral
// method's names its assumptions, the elastic one the sections its diagrams were computed with.
std::vector<std::string> SourceKey(DiagramSource source, DiagramQuantity quantity,
                                   const ElasticSections& sections);

// Why the curves cannot be drawn, or nothing when they can.
enum class NoCurves { None, NotFinite, TooSmall, TooLarge };

const char* NoCurvesText(NoCurves why);

} // namespace kestrum
