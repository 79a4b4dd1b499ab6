#pragma once

#include "diagrams/DiagramCurves.h"
#include "model/FrameModel.h"
#include "report/ReportPages.h"

#include <QString>
#include <string>
#include <vector>

namespace kestrum {

// The diagrams on pages of their own at a size that can be read on paper: on one page, turned
// the way that draws them largest, if that shows the smallest span or storey at least an inch
// long; else at that size in parts over as many pages as it takes, each headed with the part
// of the frame it shows. Values are printed at 7 points; the case lines head the legend.
void DiagramPages(ReportPages& pages, const FrameModel& model, const ElasticSections& sections,
                  const std::vector<MemberDiagram>& diagrams, DiagramQuantity quantity,
                  const QString& title, const std::vector<std::string>& caseLines = {});

} // namespace kestrum
