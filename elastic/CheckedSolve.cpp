#include "elastic/CheckedSolve.h"

#include <algorithm>
#include <cmath>

namespace kestrum {

namespace {

// (load - K x) / scale, summed in a fixed order. Scaled before the product, so that loads near the
// double range give no overflow on the way.
Eigen::VectorXd scaledMiss(const StiffnessMatrix& lower, const Eigen::VectorXd& x,
                           const Eigen::VectorXd& load, double scale) {
    const Eigen::VectorXd scaled = x / scale;
    Eigen::VectorXd miss = load / scale;
    for (int column = 0; column < lower.outerSize(); ++column) {
        for (StiffnessMatrix::InnerIterator entry(lower, column); entry; ++entry) {
            const int row = static_cast<int>(entry.row());
            miss[row] -= entry.value() * scaled[column];
            if (row != column)
                miss[column] -= entry.value() * scaled[row];
        }
    }
    return miss;
}

double largestMagnitude(const Eigen::VectorXd& v) {
    double largest = 0;
    for (const double value : v)
        largest = std::max(largest, std::abs(value));
    return largest;
}

} // namespace

double RelativeResidual(const StiffnessMatrix& lower, const Eigen::VectorXd& x,
                        const Eigen::VectorXd& load) {
    const double scale = largestMagnitude(load);
    if (scale == 0)
        return largestMagnitude(x) == 0 ? 0 : INFINITY;
    const double residual = largestMagnitude(scaledMiss(lower, x, load, scale));
    return std::isnan(residual) ? INFINITY : residual;
}

Eigen::VectorXd SolveChecked(const StiffnessFactor& factor, const StiffnessMatrix& lower,
                             const Eigen::VectorXd& load, const FrameModel& frame,
                             const ElasticSections& sections) {
    Eigen::VectorXd x = factor.solve(load);
    if (RelativeResidual(lower, x, load) <= SolveErrorBound)
        return x;
    // One step of refinement: the factorisation solves for what the first solution missed.
    const double scale = largestMagnitude(load);
    x += scale * factor.solve(scaledMiss(lower, x, load, scale));
    if (RelativeResidual(lower, x, load) > SolveErrorBound)
        ThrowOutOfProportion(frame, sections);
    return x;
}

} // namespace kestrum
