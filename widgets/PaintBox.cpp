/*
 * Lends paint() handlers a canvas for the length of one paint event. paintEvent() builds painter
 * and canvas on its stack and publishes the canvas through canvas_, which canvas() checks.
 */
#include "widgets/PaintBox.h"

#include <QPainter>
#include <QtDebug>
#include <exception>
#include <stdexcept>

namespace kestrum {

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {}

Canvas& PaintBox::canvas() {
    if (!canvas_)
        throw std::logic_error("PaintBox::canvas() used outside paint()");
    return *canvas_;
}

QSize PaintBox::sizeHint() const {
    return {542, 424};
}

void PaintBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    state_.font = font();
    state_.fontColor = palette().color(QPalette::WindowText);
    state_.brushColor = palette().color(backgroundRole());
    PainterCanvas canvas(painter, state_);
    canvas_ = &canvas;
    // The handler reports its own failures; nothing may unwind through Qt's event dispatch.
    try {
        emit paint();
    } catch (const std::exception& e) {
        qWarning() << "PaintBox: paint handler failed:" << e.what();
    } catch (...) {
        qWarning() << "PaintBox: paint handler failed";
    }
    // Reached after a failed handler too: the local canvas dies here, and canvas() must throw
    // rather than return a dangling reference.
    canvas_ = nullptr;
}

} // namespace kestrum
