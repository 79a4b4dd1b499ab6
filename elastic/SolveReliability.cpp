/*
 * Judges a finished solution by the balance of the whole frame and words the error for a frame
 * that fails. LoadsOnTheBase sums what was applied, CheckBaseEquilibrium compares it with what the
 * lowest columns deliver, and ThrowOutOfProportion looks for the input most likely to be in the
 * wrong unit. The column forces must be filled in before the check, including N in the axially
 * rigid variant.
 */
#include "elastic/SolveReliability.h"

#include "elastic/ElasticSolver.h"
#include "numeric/NumberText.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace kestrum {

BaseLoad LoadsOnTheBase(const FrameModel& frame, const ElasticLoads& loads) {
    BaseLoad load;
    for (int k = 1; k <= frame.StoreyCount; ++k) {
        for (int j = 1; j < frame.AxisCount; ++j) {
            const double W = loads.BeamLoad[j][k] * frame.SpanLength[j];
            load.Downward += W;
            // Magnitudes add up even where loads cancel: beams carrying 1000 and -1000 give
            // Downward 0 but Magnitude 2000, so the permitted miss stays above zero.
            load.Magnitude += std::abs(W);
        }
        load.Rightward += loads.LateralLoad[k];
        load.Magnitude += std::abs(loads.LateralLoad[k]);
    }
    return load;
}

void CheckBaseEquilibrium(const ElasticResults& results, const BaseLoad& load,
                          const FrameModel& frame, const ElasticSections& sections) {
    // The base pushes up by the columns' compression and to the right by their shear.
    double upward = 0, rightward = 0;
    for (int i = 1; i <= results.AxisCount; ++i) {
        upward += results.Column[i][results.StoreyCount].N;
        rightward += results.Column[i][results.StoreyCount].V;
    }
    // V acts on the column's top joint and so opposes the load, which is why the horizontal terms
    // are added: a load of 1000 on two columns with V = -500 each leaves 0.
    const double miss =
        std::max(std::abs(upward - load.Downward), std::abs(rightward + load.Rightward));
    // The strict comparison lets an unloaded frame with zero results pass, as 0 > 0 is false.
    if (miss > SolveErrorBound * load.Magnitude)
        ThrowOutOfProportion(frame, sections);
}

void ThrowOutOfProportion(const FrameModel& frame, const ElasticSections& sections) {
    // The frame's lengths against the longest; the sections by how far a member of that length
    // bends more stiffly than it stretches, against a real section's 1/100 or so. Whichever lies
    // the more orders of magnitude out is named.
    double longest = 0, shortest = INFINITY;
    std::string shortestName;
    const auto length = [&](const std::string& name, double value) {
        longest = std::max(longest, value);
        // On a tie the first length keeps its name, spans before storey heights.
        if (value < shortest) {
            shortest = value;
            shortestName = name;
        }
    };
    for (int j = 1; j < frame.AxisCount; ++j)
        length("span " + FormatInteger(j), frame.SpanLength[j]);
    for (int k = 1; k <= frame.StoreyCount; ++k)
        length("storey height " + FormatInteger(k), frame.StoreyHeight[k]);
    const double lengthsOut = std::log10(longest / shortest);
    double sectionsOut = 0;
    if (sections.AxialDeformation) {
        for (const auto& [area, inertia] : {std::pair{sections.BeamArea, sections.BeamInertia},
                                            std::pair{sections.ColumnArea, sections.ColumnInertia}})
            sectionsOut = std::max(
                sectionsOut, std::abs(std::log10(12 * inertia / (area * longest * longest) * 100)));
    }
    // In the axially rigid variant sectionsOut stays 0, so a length is named; ties go to the
    // length too.
    if (lengthsOut >= sectionsOut)
        throw ElasticDomainError("Elastic check: " + shortestName + ", " + FormatNumber(shortest) +
                                 " m, differs from the longest member, " + FormatNumber(longest) +
                                 " m, by too many orders of magnitude to solve reliably; check "
                                 "that every length is in m.");
    throw ElasticDomainError(
        "Elastic check: the sections differ from the spans by too many orders of magnitude to "
        "solve reliably; check that A is in m2 and I in m4 (a beam 0.30 m wide and 0.50 m deep "
        "has A = 0.15 m2 and I = 0.003125 m4).");
}

} // namespace kestrum
