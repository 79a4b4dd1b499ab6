#include "widgets/PainterCanvas.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace kestrum {

namespace {

// The part of a whole-pixel area that lies on the device, cut in 64 bits: Qt itself would
// overflow on coordinates near the 32-bit limits and fill the wrong pixels.
QRect onDevice(const QPainter& painter, std::int64_t x, std::int64_t y, std::int64_t w,
               std::int64_t h) {
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t right = std::min<std::int64_t>(x + w, painter.device()->width());
    const std::int64_t bottom = std::min<std::int64_t>(y + h, painter.device()->height());
    if (right <= left || bottom <= top)
        return {};
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

void fill(QPainter& painter, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h,
          const QColor& color) {
    if (const QRect area = onDevice(painter, x, y, w, h); !area.isEmpty())
        painter.fillRect(area, color);
}

int sign(std::int64_t v) {
    return (v > 0) - (v < 0);
}

} // namespace

QColor ToQColor(Color c) {
    return QColor::fromRgb(static_cast<QRgb>(c));
}

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QPolygonF ToPolygon(std::span<const Point> points) {
    QPolygonF polygon;
    polygon.reserve(qsizetype(points.size()));
    for (const Point& p : points)
        polygon << QPointF(p.x, p.y);
    return polygon;
}

PainterCanvas::PainterCanvas(QPainter& painter, CanvasState& state)
    : painter_(painter), state_(state) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

void PainterCanvas::SetPenColor(Color color) {
    state_.penColor = ToQColor(color);
}

void PainterCanvas::SetBrushColor(Color color) {
    state_.brushColor = ToQColor(color);
}

void PainterCanvas::SetFontColor(Color color) {
    state_.fontColor = ToQColor(color);
}

int PainterCanvas::FontSize() const {
    return PointSizeOf(state_.font);
}

int PointSizeOf(const QFont& font) {
    const int size = font.pointSize();
    // A font asked for in pixels has no point size of its own; the matched font has one.
    return size >= 0 ? size : QFontInfo(font).pointSize();
}

void PainterCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    const std::int64_t w = std::int64_t(x2) - x1, h = std::int64_t(y2) - y1;
    if (w <= 0 || h <= 0)
        return;
    fill(painter_, x1, y1, w, h, state_.brushColor);
    fill(painter_, x1, y1, w, 1, state_.penColor);
    fill(painter_, x1, y2 - 1, w, 1, state_.penColor);
    fill(painter_, x1, y1, 1, h, state_.penColor);
    fill(painter_, x2 - 1, y1, 1, h, state_.penColor);
}

void PainterCanvas::MoveTo(int x, int y) {
    state_.penPosition = QPoint(x, y);
}

// With a flat cap Qt leaves out the right-hand (or lower) end of a one-pixel line, whichever way
// the line runs, while the line must leave out its own end point. So it is drawn with both ends
// included, up to the last pixel that belongs to it. Of n steps along the major axis that pixel is
// step n - 1: on each axis it lies d / n rounded short of the end point, which is one pixel on the
// major axis and on a minor axis that moves at least half as far, else none. The pixels are exact
// for horizontal, vertical and diagonal lines, the only ones the preview draws; steeper or flatter
// lines may differ from the toolkit's by a pixel in their middle.
void PainterCanvas::LineTo(int x, int y) {
    const QPoint from = state_.penPosition;
    state_.penPosition = QPoint(x, y);
    const std::int64_t dx = std::int64_t(x) - from.x(), dy = std::int64_t(y) - from.y();
    const std::int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    if (n == 0)
        return;
    const auto shortBy = [n](std::int64_t d) { return 2 * std::llabs(d) >= n ? sign(d) : 0; };
    QPen pen(state_.penColor, 0);
    pen.setCapStyle(Qt::SquareCap);
    painter_.setPen(pen);
    painter_.drawLine(QPointF(from), QPointF(double(x - shortBy(dx)), double(y - shortBy(dy))));
}

void PainterCanvas::TextOut(int x, int y, std::string_view text) {
    const QString s = ToQString(text);
    painter_.setFont(state_.font);
    const QFontMetrics metrics(state_.font, painter_.device());
    if (onDevice(painter_, x, y, metrics.horizontalAdvance(s), metrics.height()).isEmpty())
        return;
    fill(painter_, x, y, metrics.horizontalAdvance(s), metrics.height(), state_.brushColor);
    painter_.setPen(state_.fontColor);
    painter_.drawText(QPointF(x, double(y) + metrics.ascent()), s);
}

void PainterCanvas::Polyline(std::span<const Point> points) {
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setPen(QPen(state_.penColor, 1.0));
    painter_.drawPolyline(ToPolygon(points));
    painter_.restore();
}

void PainterCanvas::FillPolygon(std::span<const Point> points) {
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(state_.brushColor);
    painter_.drawPolygon(ToPolygon(points));
    painter_.restore();
}

TextSize PainterCanvas::TextExtent(std::string_view text) const {
    const QFontMetrics metrics(state_.font, painter_.device());
    return {metrics.horizontalAdvance(ToQString(text)), metrics.height()};
}

} // namespace kestrum
