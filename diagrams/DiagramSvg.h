#pragma once

#include "diagrams/DiagramCurves.h"
#include "model/FrameModel.h"

#include <string>
#include <vector>

namespace kestrum {

// The diagram drawing as a whole SVG document of width x height pixels, the case lines heading
// its legend; throws as DrawDiagram.
std::string DiagramSvg(const FrameModel& model, const std::vector<MemberDiagram>& diagrams,
                       DiagramQuantity quantity, const ElasticSections& sections, int width = 1000,
                       int height = 760, const std::vector<std::string>& caseLines = {});

} // namespace kestrum
