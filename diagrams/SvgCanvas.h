#pragma once

#include "drawing/Canvas.h"

#include <string>

namespace kestrum {

// A canvas that writes SVG: the diagrams as a file for the batch tool and the program's export.
// Text is measured from the font size alone (digits of the usual sans-serif fonts are about 0.6
// of the size wide), so its backgrounds are a little generous rather than short.
class SvgCanvas : public Canvas {
public:
    SvgCanvas(int width, int height, int fontPoints = 8);

    void SetPenColor(Color color) override { pen_ = color; }
    void SetBrushColor(Color color) override { brush_ = color; }
    void SetFontColor(Color color) override { font_ = color; }
    int FontSize() const override { return fontPoints_; }
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, std::string_view text) override;
    void Polyline(std::span<const Point> points) override;
    void FillPolygon(std::span<const Point> points) override;
    TextSize TextExtent(std::string_view text) const override;

    // The whole document, closed.
    std::string Svg() const;

private:
    void points(std::span<const Point> points);

    int width_, height_, fontPoints_;
    double fontPixels_;
    Color pen_ = ColorBlack, brush_ = ColorWhite, font_ = ColorBlack;
    int penX_ = 0, penY_ = 0;
    std::string body_;
};

} // namespace kestrum
