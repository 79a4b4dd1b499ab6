/*
 * Turns canvas calls into QPainter calls. The colour setters and MoveTo only store state; each
 * drawing call first tests its area with shows and then gives the painter the pen, brush or font
 * it needs, so no colour is left over from an earlier call. A null painter fails the same test, so
 * it is not used.
 */
#include "report/VectorCanvas.h"

#include "widgets/PainterCanvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <cmath>

namespace kestrum {

VectorCanvas::VectorCanvas(QPainter* painter, const QFont& font, double lineWidth,
                           const QRectF& visible)
    : painter_(painter), font_(font), lineWidth_(lineWidth), visible_(visible) {}

void VectorCanvas::SetPenColor(Color color) {
    pen_ = ToQColor(color);
}

void VectorCanvas::SetBrushColor(Color color) {
    brush_ = ToQColor(color);
}

void VectorCanvas::SetFontColor(Color color) {
    fontColor_ = ToQColor(color);
}

int VectorCanvas::FontSize() const {
    // QFont gives -1 here for a font sized in points, so the font has to be set in pixels.
    return font_.pixelSize();
}

bool VectorCanvas::shows(const QRectF& area) const {
    const double reach = lineWidth_; // a line's width beyond its points
    // The widening also gives a level or upright line an area; its bare box has none, and
    // intersects would be false.
    return painter_ && area.adjusted(-reach, -reach, reach, reach).intersects(visible_);
}

void VectorCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    const QRectF area(QPointF(x1, y1), QPointF(x2, y2));
    if (area.isEmpty() || !shows(area))
        return;
    painter_->setPen(QPen(pen_, lineWidth_));
    painter_->setBrush(brush_);
    const double inside = lineWidth_ / 2; // the outline within the area, as a pixel one is
    painter_->drawRect(area.adjusted(inside, inside, -inside, -inside));
}

void VectorCanvas::MoveTo(int x, int y) {
    position_ = QPoint(x, y);
}

void VectorCanvas::LineTo(int x, int y) {
    const QPoint from = position_;
    // Moved on before the test, so that the next line starts here even if this one is left out.
    position_ = QPoint(x, y);
    // Without normalized a line running left would have a negative width, which the widening in
    // shows would shrink: 10 to 0 with a reach of 1 would cover 1 to 9.
    if (!shows(QRectF(from, position_).normalized()))
        return;
    painter_->setPen(QPen(pen_, lineWidth_));
    painter_->drawLine(from, position_);
}

void VectorCanvas::TextOut(int x, int y, std::string_view text) {
    const QString s = ToQString(text);
    const QFontMetricsF metrics(font_);
    const QRectF box(x, y, metrics.horizontalAdvance(s), metrics.height());
    if (!shows(box))
        return;
    painter_->fillRect(box, brush_);
    painter_->setFont(font_);
    painter_->setPen(fontColor_);
    // drawText takes the baseline, while y is the top of the text.
    painter_->drawText(QPointF(x, y + metrics.ascent()), s);
}

void VectorCanvas::Polyline(std::span<const Point> points) {
    const QPolygonF polygon = ToPolygon(points);
    if (!shows(polygon.boundingRect()))
        return;
    painter_->setPen(QPen(pen_, lineWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter_->drawPolyline(polygon);
}

void VectorCanvas::FillPolygon(std::span<const Point> points) {
    const QPolygonF polygon = ToPolygon(points);
    if (!shows(polygon.boundingRect()))
        return;
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(brush_);
    painter_->drawPolygon(polygon);
}

TextSize VectorCanvas::TextExtent(std::string_view text) const {
    const QFontMetricsF metrics(font_);
    // Rounded up, so that a width of 12.2 is given as 13.
    return {int(std::ceil(metrics.horizontalAdvance(ToQString(text)))),
            int(std::ceil(metrics.height()))};
}

} // namespace kestrum
