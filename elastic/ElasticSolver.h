#pragma once

// The elastic check: a direct-stiffness analysis of the frame with fixed bases, rigid joints and
// prismatic members under the beams' uniform loads.

#include "elastic/ElasticResults.h"
#include "model/ElasticSections.h"
#include "model/FrameModel.h"
#include "numeric/Errors.h"

namespace kestrum {

// A frame or a section outside the elastic check's domain, named in the message.
class ElasticDomainError : public KestrumError {
public:
    using KestrumError::KestrumError;
};

// Throws ElasticDomainError for the first span, storey height or section value in range that is
// not above zero, e.g. "Elastic check: span 3 is 0 m; every span must be longer than 0."
void CheckElasticDomain(const FrameModel& frame, const ElasticSections& sections);

// Solves the frame's meaningful entries (counts, spans, storey heights, loads) in the variant the
// sections choose. Throws ElasticDomainError as CheckElasticDomain does, and OverflowError when a
// result lies beyond the double range.
ElasticResults SolveElastic(const FrameModel& frame, const ElasticSections& sections);

} // namespace kestrum
