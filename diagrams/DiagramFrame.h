#pragma once

// The frame's members as the diagrams see them: where each lies in the frame's own metres
// (X right from column line 1, Y up from the base), which members stand next to it, and the
// open area around it that holds nothing but that member.

#include "diagrams/DiagramCurves.h"
#include "drawing/Canvas.h"
#include "model/FrameModel.h"

#include <utility>
#include <vector>

namespace kestrum {

struct MemberId {
    bool isBeam;
    int line; // the span of a beam, the column line of a column segment
    int storey;
    friend bool operator==(const MemberId&, const MemberId&) = default;
    friend auto operator<=>(const MemberId&, const MemberId&) = default;
};

inline MemberId MemberOf(const MemberDiagram& d) {
    return {d.isBeam, d.line, d.storey};
}

// An axis-aligned rectangle in the frame's metres; a side may be unbounded (infinite).
struct Area {
    double left, right, bottom, top;
};

class DiagramFrame {
public:
    // The frame's spans and heights must be above zero with finite sums (CheckDiagramFrame).
    explicit DiagramFrame(const FrameModel& model);

    double Width() const { return x_.back(); }
    double Height() const { return y_[1]; }
    double X(int line) const { return x_[line]; }
    double Y(int level) const { return y_[level]; } // level StoreyCount + 1 is the base

    // The member's two ends: a beam from left to right, a column segment from top to bottom.
    std::pair<Point, Point> Ends(const MemberId& member) const;
    // Every member of the frame, and those whose line a label beside the member could be
    // nearer to: the members in line with it and those across the bays or storeys next to it.
    std::vector<MemberId> Members() const;
    std::vector<MemberId> Neighbours(const MemberId& member) const;
    // Between the parallel members on either side (or without bound where there is none):
    // within it, only the member itself and its neighbours are near.
    Area Around(const MemberId& member) const;

private:
    int axes_, storeys_;
    std::vector<double> x_, y_;
};

// The shortest distance between two axis-aligned rectangles given by their corners; a segment
// along an axis is a rectangle without width or height.
double Distance(Point a1, Point a2, Point b1, Point b2);

} // namespace kestrum
