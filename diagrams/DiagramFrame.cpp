/*
 * Places the frame's members in a plane, in the model's own lengths, and answers where a member
 * lies, which members surround it and how much room it has. The constructor accumulates the
 * coordinates that Ends and Around read. Storeys count from the top while y grows upwards from 0
 * at the foot of the lowest one.
 */
#include "diagrams/DiagramFrame.h"

#include <algorithm>
#include <cmath>

namespace kestrum {

DiagramFrame::DiagramFrame(const FrameModel& m)
    : axes_(m.AxisCount), storeys_(m.StoreyCount), x_(m.AxisCount + 1, 0.0),
      y_(m.StoreyCount + 2, 0.0) {
    for (int j = 1; j < axes_; ++j)
        x_[j + 1] = x_[j] + m.SpanLength[j];
    // Runs from the bottom up because each level builds on the one below. Heights of 3 for storey
    // 1 and 4 for storey 2 give y_[3] = 0, y_[2] = 4 and y_[1] = 7.
    for (int k = storeys_; k >= 1; --k)
        y_[k] = y_[k + 1] + m.StoreyHeight[k];
}

std::pair<Point, Point> DiagramFrame::Ends(const MemberId& d) const {
    if (d.isBeam)
        return {{x_[d.line], y_[d.storey]}, {x_[d.line + 1], y_[d.storey]}};
    return {{x_[d.line], y_[d.storey]}, {x_[d.line], y_[d.storey + 1]}};
}

std::vector<MemberId> DiagramFrame::Members() const {
    std::vector<MemberId> members;
    for (int k = 1; k <= storeys_; ++k) {
        for (int j = 1; j < axes_; ++j)
            members.push_back({true, j, k});
        for (int i = 1; i <= axes_; ++i)
            members.push_back({false, i, k});
    }
    return members;
}

std::vector<MemberId> DiagramFrame::Neighbours(const MemberId& d) const {
    std::vector<MemberId> candidates;
    const int l = d.line, k = d.storey;
    if (d.isBeam)
        candidates = {{true, l, k - 1},  {true, l, k + 1},     {true, l - 1, k},
                      {true, l + 1, k},  {false, l, k},        {false, l + 1, k},
                      {false, l, k - 1}, {false, l + 1, k - 1}};
    else
        candidates = {{false, l - 1, k}, {false, l + 1, k}, {false, l, k - 1},    {false, l, k + 1},
                      {true, l - 1, k},  {true, l, k},      {true, l - 1, k + 1}, {true, l, k + 1}};
    // Candidates are listed without regard to the frame's edges and cut here. The beam of a
    // one-bay, one-storey frame keeps just its two columns.
    std::erase_if(candidates, [&](const MemberId& n) {
        return n.storey < 1 || n.storey > storeys_ || n.line < 1 ||
               n.line > (n.isBeam ? axes_ - 1 : axes_);
    });
    return candidates;
}

Area DiagramFrame::Around(const MemberId& d) const {
    const int l = d.line, k = d.storey;
    // The top beam has no level above it, and y_[0] is only a filler 0, hence the unbounded side.
    if (d.isBeam)
        return {x_[l], x_[l + 1], y_[k + 1], k > 1 ? y_[k - 1] : HUGE_VAL};
    return {l > 1 ? x_[l - 1] : -HUGE_VAL, l < axes_ ? x_[l + 1] : HUGE_VAL, y_[k + 1], y_[k]};
}

double Distance(Point a1, Point a2, Point b1, Point b2) {
    // Gap between two intervals, 0 where they touch or overlap, with ends in either order. Gaps of
    // 3 in x and 4 in y give a distance of 5.
    const auto gap = [](double p1, double p2, double q1, double q2) {
        return std::max(
            {0.0, std::min(q1, q2) - std::max(p1, p2), std::min(p1, p2) - std::max(q1, q2)});
    };
    return std::hypot(gap(a1.x, a2.x, b1.x, b2.x), gap(a1.y, a2.y, b1.y, b2.y));
}

} // namespace kestrum
