/*
 * Works out beam moments and shears from load and span, then sums them down each column line. The
 * two stages share the model as their only state, so the beam stage must run first; the column
 * stage would otherwise add up results of an earlier run.
 */
#include "model/Analysis.h"

#include "numeric/Extended.h"

namespace kestrum {

namespace {
// The extended values nearest to the coefficients, not the doubles.
constexpr Extended MidSpanCoefficient = Extended::FromBits({0xa3d70a3d70a3d70a, 0x3ffb}); // 0.08
constexpr Extended SupportCoefficient = Extended::FromBits({0xb851eb851eb851ec, 0x3ffa}); // 0.045
constexpr Extended ShearCoefficient = 0.5;
} // namespace

void ComputeBeamResults(FrameModel& m) {
    for (int k = 1; k <= m.StoreyCount; ++k) {
        for (int j = 1; j <= m.AxisCount - 1; ++j) {
            // Taking w and L as Extended keeps the products below in extended precision, with one
            // rounding at the store. With w = 1000 and L = 4 the results are 1280, 720 and 2000.
            const Extended w = m.BeamLoad[j][k];
            const Extended L = m.SpanLength[j];
            m.BeamMomentPos[j][k] = StoreDouble(MidSpanCoefficient * w * L * L);
            m.BeamMomentNeg[j][k] = StoreDouble(SupportCoefficient * w * L * L);
            m.BeamShear[j][k] = StoreDouble(ShearCoefficient * w * L);
        }
    }
}

void ComputeColumnResults(FrameModel& m) {
    // Each step is rounded to a double before the next, so the running value lives in the model.
    const auto add = [](double& into, double term) { into = StoreDouble(Extended(into) + term); };
    const auto subtract = [](double& from, double term) {
        from = StoreDouble(Extended(from) - term);
    };
    // Storeys must run from 1 upwards, because each one starts from the finished values of storey
    // k - 1.
    for (int k = 1; k <= m.StoreyCount; ++k) {
        for (int i = 1; i <= m.AxisCount; ++i) {
            double& moment = m.ColumnMoment[i][k];
            // Clears the previous run's value before the sums build on it.
            moment = +0.0;
            if (k > 1)
                add(moment, m.ColumnMoment[i][k - 1]);
            if (i > 1)
                subtract(moment, m.BeamMomentNeg[i - 1][k]);
            if (i < m.AxisCount)
                add(moment, m.BeamMomentNeg[i][k]);

            double& axial = m.ColumnAxial[i][k];
            axial = +0.0;
            if (k > 1)
                add(axial, m.ColumnAxial[i][k - 1]);
            if (i > 1)
                add(axial, m.BeamShear[i - 1][k]);
            if (i < m.AxisCount)
                add(axial, m.BeamShear[i][k]);
        }
    }
}

} // namespace kestrum
