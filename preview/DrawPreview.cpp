#include "preview/DrawPreview.h"

namespace kestrum {

void DrawPreview(const FrameModel&, Canvas&, int, int) {}

} // namespace kestrum
