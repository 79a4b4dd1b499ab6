/*
 * Decides where labels may go by filing each reserved box under the square grid cells it touches.
 * A candidate is compared just with boxes that share a cell with it.
 */
#include "diagrams/LabelPlacer.h"

#include <algorithm>

namespace kestrum {

namespace {
constexpr int GapX = 4, GapY = 1;
constexpr int CellSize = 64;

Box widened(const Box& b) {
    return {b.x - GapX, b.y - GapY, b.width + 2 * GapX, b.height + 2 * GapY};
}
} // namespace

template <typename Visit> void LabelPlacer::forCells(const Box& box, Visit visit) const {
    // Rounds down for negative coordinates too: -1 and -64 both give cell -1, where plain division
    // would put -1 into cell 0.
    const auto cell = [](int v) { return v >= 0 ? v / CellSize : (v + 1) / CellSize - 1; };
    for (int cy = cell(box.y); cy <= cell(box.y + box.height); ++cy)
        for (int cx = cell(box.x); cx <= cell(box.x + box.width); ++cx)
            visit((static_cast<long long>(cy) << 32) ^ static_cast<unsigned>(cx));
}

void LabelPlacer::Reserve(const Box& box) {
    const int index = int(taken_.size());
    taken_.push_back(box);
    forCells(box, [&](long long key) { cells_[key].push_back(index); });
}

bool LabelPlacer::Free(const Box& box) const {
    if (box.x < bounds_.x || box.y < bounds_.y || box.x + box.width > bounds_.x + bounds_.width ||
        box.y + box.height > bounds_.y + bounds_.height)
        return false;
    // Only the candidate is widened, as reserved boxes are stored bare, so the gap counts once.
    const Box wide = widened(box);
    bool free = true;
    forCells(wide, [&](long long key) {
        if (const auto found = cells_.find(key); free && found != cells_.end())
            free = std::none_of(found->second.begin(), found->second.end(),
                                [&](int i) { return wide.Overlaps(taken_[i]); });
    });
    return free;
}

} // namespace kestrum
