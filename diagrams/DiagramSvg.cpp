/*
 * Draws through the shared DrawDiagram onto a canvas that collects SVG. The same canvas measures
 * the texts for the layout, and its document is read once drawing is done.
 */
#include "diagrams/DiagramSvg.h"

#include "diagrams/DrawDiagram.h"
#include "diagrams/SvgCanvas.h"

namespace kestrum {

std::string DiagramSvg(const FrameModel& model, const std::vector<MemberDiagram>& diagrams,
                       DiagramQuantity quantity, const ElasticSections& sections, int width,
                       int height, const std::vector<std::string>& caseLines) {
    SvgCanvas canvas(width, height);
    DrawDiagram(model, diagrams, quantity, sections, canvas, width, height, caseLines);
    return canvas.Svg();
}

} // namespace kestrum
