#pragma once

// Keeps the texts already written on a drawing, so that a new one is put only where it overlaps
// none of them: on a crowded drawing the later (less important) labels are the ones left out.

#include <unordered_map>
#include <vector>

namespace kestrum {

struct Box {
    int x, y, width, height;
    bool Overlaps(const Box& other) const {
        return x < other.x + other.width && other.x < x + width && y < other.y + other.height &&
               other.y < y + height;
    }
};

class LabelPlacer {
public:
    // Labels stay wholly inside bounds.
    explicit LabelPlacer(Box bounds) : bounds_(bounds) {}

    // Keeps an area free of labels.
    void Reserve(const Box& box);

    // Whether a label fits inside the bounds and stays apart from every area kept, by a gap
    // wide enough that two numbers side by side never read as one.
    bool Free(const Box& box) const;

private:
    template <typename Visit> void forCells(const Box& box, Visit visit) const;

    Box bounds_;
    std::vector<Box> taken_;
    // The boxes touching each square cell of the drawing, so that a test looks only nearby.
    std::unordered_map<long long, std::vector<int>> cells_;
};

} // namespace kestrum
