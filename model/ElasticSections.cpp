#include "model/ElasticSections.h"

namespace kestrum {

// The inertia is b d^3 / 12, so swapping width and depth changes it.
RectangleSection RectangleOf(double width, double depth) {
    return {width * depth, width * depth * depth * depth / 12};
}

} // namespace kestrum
