#pragma once

#include "model/FrameModel.h"
#include "widgets/PaintBox.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace kestrum {

// The frame preview: a paint box that draws the model's frame and reports its own failures.
// A redraw for a handler draws at once and hands a failure to that handler. A repaint of its own
// reports a failure from the event loop, and only once while the same drawing fails the same
// way: closing the error box uncovers the preview and repaints it, which would otherwise chain
// error boxes without end.
class FramePreview : public PaintBox {
    Q_OBJECT

public:
    explicit FramePreview(QWidget* parent = nullptr);

    void SetModel(const FrameModel& model) { model_ = &model; }

    // Draws the whole frame on the canvas; the handler of paint().
    void PaintFrame();
    // Draws at once, hidden too (then on no surface, for the drawing's failures alone), and
    // throws what the drawing throws.
    void Redraw();

private:
    // What a failed drawing depended on, so that an unchanged failure is reported only once.
    struct DrawingFailure {
        std::vector<double> inputs;
        std::string message;
        bool operator==(const DrawingFailure&) const = default;
    };
    DrawingFailure failureOf(const std::string& message) const;
    void reportFailure(const std::string& message);

    const FrameModel* model_ = nullptr;
    bool drawingForHandler_ = false;
    std::exception_ptr handlerDrawingError_;
    std::optional<DrawingFailure> lastReportedFailure_;
};

} // namespace kestrum
