#pragma once

#include "drawing/Canvas.h"
#include "model/FrameModel.h"

namespace kestrum {

// Draws the frame outline, scaled to a width x height paint box, from the model's counts, spans
// and storey heights. Throws InvalidOperationError, ZeroDivideError or OverflowError where the
// scaling fails, with the drawing done so far left on the canvas.
void DrawPreview(const FrameModel& model, Canvas& canvas, int width, int height);

} // namespace kestrum
