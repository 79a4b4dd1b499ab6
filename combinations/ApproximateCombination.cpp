/*
 * Builds one combination's quick estimate by running the gravity analysis on a copy of the frame
 * and adding the lateral results to it. The gravity factors go into the loads before that
 * analysis, while the lateral factor multiplies finished results, so the lateral values passed in
 * must be unfactored. The caller's frame is read but not changed.
 */
#include "combinations/ApproximateCombination.h"

#include "model/Analysis.h"
#include "numeric/Extended.h"

#include <memory>

namespace kestrum {

ApproximateCombination CombineApproximately(const FrameModel& frame, const LateralResults& lateral,
                                            const LoadCombination& c) {
    // The analysis runs on a copy whose beam loads are the combined ones, exactly as "Start
    // Analys..." runs on the frame's own.
    auto combined = std::make_unique<FrameModel>(frame);
    FrameModel& m = *combined;
    const Extended gG = c.G, gQ = c.Q, gW = c.W;
    for (int k = 1; k <= frame.StoreyCount; ++k)
        for (int j = 1; j < frame.AxisCount; ++j)
            m.BeamLoad[j][k] =
                StoreDouble(gG * frame.BeamLoad[j][k] + gQ * frame.ImposedLoad[j][k]);
    // These work on the copy, so they must follow the load loop above and come before the sums
    // below, which read their results from it.
    ComputeBeamResults(m);
    ComputeColumnResults(m);

    ApproximateCombination a;
    a.AxisCount = frame.AxisCount;
    a.StoreyCount = frame.StoreyCount;
    // With gravity -100, gW 1.5 and a lateral value of 40 the sum is -40; with -40 it is -160.
    const auto plusLateral = [&](Extended gravity, double lateralValue) {
        return StoreDouble(gravity + gW * lateralValue);
    };
    for (int k = 1; k <= frame.StoreyCount; ++k) {
        for (int j = 1; j < frame.AxisCount; ++j) {
            const LateralBeam& l = lateral.Beam[j][k];
            // Negated to give hogging its minus sign; both beam ends start from this same gravity
            // moment.
            const Extended hogging = -Extended(m.BeamMomentNeg[j][k]);
            a.Beam(j, k) = {plusLateral(hogging, l.MLeft), plusLateral(hogging, l.MRight),
                            m.BeamMomentPos[j][k], plusLateral(m.BeamShear[j][k], l.VLeft),
                            plusLateral(m.BeamShear[j][k], l.VRight)};
        }
        for (int i = 1; i <= frame.AxisCount; ++i) {
            const LateralColumn& l = lateral.Column[i][k];
            a.Column(i, k) = {plusLateral(m.ColumnAxial[i][k], l.N), plusLateral(0.0, l.MTop),
                              plusLateral(0.0, l.MBottom), plusLateral(0.0, l.V),
                              m.ColumnMoment[i][k]};
        }
    }
    return a;
}

} // namespace kestrum
