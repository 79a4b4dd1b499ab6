#pragma once

// The preview's Canvas on a QPainter, with the conventions of the toolkit canvas the drawing was
// made for: rectangles and lines stop short of their far corner or end point, text sits on an
// opaque box of the brush colour, and no edge is smoothed. Only the diagrams' polylines and
// polygons, which the toolkit canvas did not have, are smoothed.

#include "drawing/Canvas.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QPolygonF>
#include <QString>

class QPainter;

namespace kestrum {

// The canvas settings a paint box keeps from one paint to the next. The pen starts black, so
// the first outline vanishes on the black background.
struct CanvasState {
    QColor penColor = Qt::black;
    QColor brushColor = Qt::white;
    QColor fontColor = Qt::black;
    QFont font;
    QPoint penPosition;
};

// Draws with painter for the length of one paint, reading and changing state.
class PainterCanvas : public Canvas {
public:
    PainterCanvas(QPainter& painter, CanvasState& state);

    void SetPenColor(Color color) override;
    void SetBrushColor(Color color) override;
    void SetFontColor(Color color) override;
    int FontSize() const override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, std::string_view text) override;
    void Polyline(std::span<const Point> points) override;
    void FillPolygon(std::span<const Point> points) override;
    TextSize TextExtent(std::string_view text) const override;

private:
    QPainter& painter_;
    CanvasState& state_;
};

// The font's size in points, as a canvas reports it.
int PointSizeOf(const QFont& font);

// The canvas's colours, texts and points as Qt's, for every canvas drawn with a QPainter.
QColor ToQColor(Color color);
QString ToQString(std::string_view text);
QPolygonF ToPolygon(std::span<const Point> points);

} // namespace kestrum
