#include "diagrams/LabelPlacer.h"

#include <cmath>

namespace kestrum {

namespace {
constexpr int Gap = 2;
} // namespace

bool LabelPlacer::free(const Box& box) const {
    if (box.x < bounds_.x || box.y < bounds_.y || box.x + box.width > bounds_.x + bounds_.width ||
        box.y + box.height > bounds_.y + bounds_.height)
        return false;
    for (const Box& other : taken_)
        if (box.Overlaps(other))
            return false;
    return true;
}

std::optional<Box> LabelPlacer::Place(double x, double y, double dx, double dy, int width,
                                      int height) {
    // The box's centre goes out from the point along (dx, dy) until the box clears the point,
    // then, failing that, slides along the member (across the direction) and further out.
    const bool acrossX = std::abs(dy) >= std::abs(dx);
    const double clear = acrossX ? height / 2.0 : width / 2.0;
    const double slide = acrossX ? width / 2.0 + Gap : height + Gap;
    for (int out = 0; out < 3; ++out) {
        const double reach = clear + Gap + out * (acrossX ? height : width / 2.0);
        for (int s : {0, 1, -1, 2, -2}) {
            double cx = x + dx * reach, cy = y + dy * reach;
            (acrossX ? cx : cy) += s * slide;
            const Box box{int(std::lround(cx - width / 2.0)), int(std::lround(cy - height / 2.0)),
                          width, height};
            if (free(box)) {
                taken_.push_back(box);
                return box;
            }
        }
    }
    return std::nullopt;
}

} // namespace kestrum
