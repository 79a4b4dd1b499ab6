#pragma once

#include "drawing/Canvas.h"

namespace kestrum {

// A canvas that draws nothing: the drawing's arithmetic, and so its failures, without a surface.
class NullCanvas : public Canvas {
public:
    explicit NullCanvas(int fontSize) : fontSize_(fontSize) {}

    void SetPenColor(Color) override {}
    void SetBrushColor(Color) override {}
    void SetFontColor(Color) override {}
    int FontSize() const override { return fontSize_; }
    void Rectangle(int, int, int, int) override {}
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void TextOut(int, int, std::string_view) override {}
    void Polyline(std::span<const Point>) override {}
    void FillPolygon(std::span<const Point>) override {}
    TextSize TextExtent(std::string_view) const override { return {0, 0}; }

private:
    int fontSize_;
};

} // namespace kestrum
