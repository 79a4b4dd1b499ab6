#pragma once

#include "diagrams/DiagramCurves.h"
#include "model/FrameModel.h"
#include "drawing/Canvas.h"

#include <string>
#include <vector>

namespace kestrum {

inline constexpr Color ApproximateColor = 0xC62828;
inline constexpr Color ElasticColor = 0x1565C0;

// The largest ordinate drawn is this share of the smallest span or storey height, so that the
// diagrams of neighbouring members never meet.
inline constexpr double OrdinateShare = 0.3;

// How the drawing placed the frame and its ordinates on the canvas.
struct DiagramScale {
    double pixelsPerMetre = 0;
    double pixelsPerUnit = 0; // per kg·m or kg of ordinate; 0 when every value is zero
    Point origin{};           // the foot of column line 1
};

// Draws the frame to scale on a white width x height area with the diagrams of one quantity,
// each in its analysis's colour on the side its sign gives (the legend states the convention),
// values beside them where they do not overlap each other. Checks the frame first, as
// CheckDiagramFrame, before drawing anything.
DiagramScale DrawDiagram(const FrameModel& model, const std::vector<MemberDiagram>& diagrams,
                         DiagramQuantity quantity, Canvas& canvas, int width, int height);

// Throws KestrumError naming the first span or storey height that is not above zero, where a
// frame cannot be drawn to scale.
void CheckDiagramFrame(const FrameModel& model);

// A diagram value as written beside the curve: at most four significant digits, none after the
// decimal mark from 1000 up.
std::string DiagramValueText(double value);

} // namespace kestrum
