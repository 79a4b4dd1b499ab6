#pragma once

// A drawing for paper: the diagrams' canvas as lines, areas and text of a QPainter, so that
// printed values stay sharp at any size and a reader can search them.

#include "drawing/Canvas.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRectF>

class QPainter;

namespace kestrum {

// One canvas pixel is one unit of the painter's coordinates. Whatever lies wholly outside the
// visible area is left out, so that a page showing part of a large drawing carries none of the
// rest; without a painter nothing is drawn and only text is measured.
class VectorCanvas : public Canvas {
public:
    VectorCanvas(QPainter* painter, const QFont& font, double lineWidth, const QRectF& visible);

    void SetPenColor(Color color) override;
    void SetBrushColor(Color color) override;
    void SetFontColor(Color color) override;
    // The font's size in canvas pixels.
    int FontSize() const override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, std::string_view text) override;
    void Polyline(std::span<const Point> points) override;
    void FillPolygon(std::span<const Point> points) override;
    TextSize TextExtent(std::string_view text) const override;

private:
    bool shows(const QRectF& area) const;

    QPainter* painter_;
    QFont font_;
    double lineWidth_;
    QRectF visible_;
    QColor pen_ = Qt::black, brush_ = Qt::white, fontColor_ = Qt::black;
    QPoint position_;
};

} // namespace kestrum
