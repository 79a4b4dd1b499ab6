/*
 * Draws the model's frame and routes a failure by who asked for the drawing. Redraw() raises
 * drawingForHandler_ around a synchronous repaint(), so PaintFrame() stores the exception and
 * Redraw() rethrows it once the paint event is over. Other paints go to reportFailure().
 * SetModel() must come first, as model_ is dereferenced unchecked.
 */
#include "widgets/FramePreview.h"

#include "drawing/NullCanvas.h"
#include "preview/DrawPreview.h"
#include "widgets/ErrorBox.h"

#include <utility>

namespace kestrum {

FramePreview::FramePreview(QWidget* parent) : PaintBox(parent) {}

void FramePreview::PaintFrame() {
    try {
        DrawPreview(*model_, canvas(), width(), height());
        // A success forgets the last failure, so the same one is reported again if it returns.
        lastReportedFailure_.reset();
    } catch (const std::exception& e) {
        // No exception may leave a paint event.
        if (drawingForHandler_)
            handlerDrawingError_ = std::current_exception();
        else
            reportFailure(e.what());
    }
}

void FramePreview::Redraw() {
    if (!isVisible()) {
        NullCanvas canvas(PointSizeOf(font())); // as the paint box's canvas reports it
        DrawPreview(*model_, canvas, width(), height());
        return;
    }
    drawingForHandler_ = true;
    repaint();
    drawingForHandler_ = false;
    if (handlerDrawingError_) {
        const std::exception_ptr error = std::exchange(handlerDrawingError_, nullptr);
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            // Recorded here too, so that later repaints don't report what the handler already
            // received.
            lastReportedFailure_ = failureOf(e.what());
            throw;
        }
    }
}

void FramePreview::reportFailure(const std::string& message) {
    DrawingFailure failure = failureOf(message);
    if (lastReportedFailure_ == failure)
        return;
    lastReportedFailure_ = std::move(failure);
    ShowErrorBoxLater(message);
}

FramePreview::DrawingFailure FramePreview::failureOf(const std::string& message) const {
    const FrameModel& m = *model_;
    // With 3 axes and 2 storeys the inputs are 3, 2, two spans and two heights.
    DrawingFailure failure{{double(m.AxisCount), double(m.StoreyCount)}, message};
    for (int j = 1; j < m.AxisCount; ++j)
        failure.inputs.push_back(m.SpanLength[j]);
    for (int k = 1; k <= m.StoreyCount; ++k)
        failure.inputs.push_back(m.StoreyHeight[k]);
    return failure;
}

} // namespace kestrum
