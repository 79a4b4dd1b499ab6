#pragma once

// The elastic check's equations solved and then checked against their loads. A factorisation in
// double precision loses about as many digits as the members' stiffnesses span orders of
// magnitude; beyond some 15 the solution looks normal but is wrong, so every solve is checked.

#include "elastic/SolveReliability.h"

#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

namespace kestrum {

using StiffnessMatrix = Eigen::SparseMatrix<double>; // the lower triangle of a symmetric matrix
using StiffnessFactor = Eigen::SimplicialLDLT<StiffnessMatrix, Eigen::Lower>;

// How far x misses the equations K x = load: the largest |load - K x| over the largest |load|;
// 0 without load. Summed in a fixed order, so that it is the same on every system.
double RelativeResidual(const StiffnessMatrix& lower, const Eigen::VectorXd& x,
                        const Eigen::VectorXd& load);

// The solution of K x = load, refined once where its residual exceeds SolveErrorBound. Throws as
// ThrowOutOfProportion does when the residual stays above.
Eigen::VectorXd SolveChecked(const StiffnessFactor& factor, const StiffnessMatrix& lower,
                             const Eigen::VectorXd& load, const FrameModel& frame,
                             const ElasticSections& sections);

} // namespace kestrum
