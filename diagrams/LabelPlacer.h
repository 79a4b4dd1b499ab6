#pragma once

// Finds each label a place beside its point where it overlaps no label placed before it, or
// none at all: on a crowded drawing the later (less important) labels are the ones left out.

#include <optional>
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
    void Reserve(const Box& box) { taken_.push_back(box); }

    // A free place for a width x height label at the point (x, y), on the side the unit vector
    // (dx, dy) points to, near the point; the place is taken. None when every nearby place is.
    std::optional<Box> Place(double x, double y, double dx, double dy, int width, int height);

private:
    bool free(const Box& box) const;

    Box bounds_;
    std::vector<Box> taken_;
};

} // namespace kestrum
