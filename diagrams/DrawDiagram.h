#pragma once

#include "diagrams/DiagramCurves.h"
#include "drawing/Canvas.h"
#include "model/ElasticSections.h"
#include "model/FrameModel.h"

#include <string>
#include <vector>

namespace kestrum {

inline constexpr Color ApproximateColor = 0xC62828;
inline constexpr Color ElasticColor = 0x1565C0;

// One scale serves all the diagrams of a drawing, the largest that keeps them apart: two
// diagrams facing each other across a bay or storey take at most FacingShare of it together, a
// diagram on the frame's outer side at most OuterShare of the bay or storey next to it. A short
// bay so limits only the diagrams that reach into it.
inline constexpr double FacingShare = 0.5;
inline constexpr double OuterShare = 0.25;

// How the drawing placed the frame and its ordinates on the canvas.
struct DiagramScale {
    double pixelsPerMetre = 0;
    double pixelsPerUnit = 0; // per kg·m or kg of ordinate; 0 when no curve is drawn
    Point origin{};           // the foot of column line 1
};

// Draws the frame to scale on a white width x height area with the diagrams of one quantity,
// each in its analysis's colour on the side its sign gives (the legend states the convention
// and, with elastic diagrams, the sections they were computed with), and the values beside
// their own members where there is room for them. Where the values allow no finite scale, the
// frame is drawn without curves and the legend says why. Checks the frame first, as
// CheckDiagramFrame, before drawing anything. The case lines head the legend where the diagrams
// themselves cannot say what load case they are of (a combination's name).
DiagramScale DrawDiagram(const FrameModel& model, const std::vector<MemberDiagram>& diagrams,
                         DiagramQuantity quantity, const ElasticSections& sections, Canvas& canvas,
                         int width, int height, const std::vector<std::string>& caseLines = {});

// Where DrawDiagram would place the frame, without drawing: the canvas only measures texts.
DiagramScale DiagramLayout(const FrameModel& model, const std::vector<MemberDiagram>& diagrams,
                           DiagramQuantity quantity, const ElasticSections& sections,
                           const Canvas& canvas, int width, int height,
                           const std::vector<std::string>& caseLines = {});

// Throws KestrumError naming the first span or storey height that is not above zero, or saying
// that the frame is too large or too small for any finite scale, where a frame cannot be drawn.
void CheckDiagramFrame(const FrameModel& model);

// A diagram value as written beside the curve: four significant digits at most, in plain digits
// below a million, from there as 4.837E11; 0 for a value within a billionth of the largest of
// its kind, which is rounding noise.
std::string DiagramValueText(double value, double largestOfKind = 0);

} // namespace kestrum
