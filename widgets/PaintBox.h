#pragma once

// A paint box: an area whose owner draws everything on it from its paint() handler, on a
// canvas that keeps its pen, brush and font settings from one paint to the next.

#include "widgets/PainterCanvas.h"

#include <QWidget>

namespace kestrum {

class PaintBox : public QWidget {
    Q_OBJECT

public:
    explicit PaintBox(QWidget* parent = nullptr);

    // The canvas to draw on, only while paint() is being handled; throws std::logic_error at
    // any other time, since outside a paint there is nothing to draw on (call repaint() instead).
    Canvas& canvas();

    QSize sizeHint() const override;

signals:
    // Draw the whole box on canvas(). Before it, the font is reset to the box's font in the
    // window-text colour and the brush to the box's background colour; the pen is kept.
    void paint();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CanvasState state_;
    PainterCanvas* canvas_ = nullptr;
};

} // namespace kestrum
