#pragma once

// The member sizes of the elastic check: one modulus and one section for all beams and one for
// all columns. Units: E in kg/m2, A in m2, I in m4.

namespace kestrum {

struct ElasticSections {
    double E = 2.1e9;                   // concrete
    double BeamArea = 0.15;             // 0.30 x 0.50 m
    double BeamInertia = 0.003125;      // 0.30 * 0.50^3 / 12
    double ColumnArea = 0.16;           // 0.40 x 0.40 m
    double ColumnInertia = 0.0256 / 12; // 0.40 * 0.40^3 / 12
    bool AxialDeformation = true;       // false: members keep their length (the hand methods' view)

    bool operator==(const ElasticSections&) const = default;
};

// The rectangles the default sections come from: width, then depth in the plane of the frame.
inline constexpr double DefaultBeamWidth = 0.30, DefaultBeamDepth = 0.50;
inline constexpr double DefaultColumnWidth = 0.40, DefaultColumnDepth = 0.40;

// Area and second moment of a solid rectangle, width across the bending axis, depth in the plane
// of the frame.
struct RectangleSection {
    double Area;
    double Inertia;
};
RectangleSection RectangleOf(double width, double depth);

} // namespace kestrum
