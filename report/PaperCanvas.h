#pragma once

#include "drawing/Canvas.h"

namespace kestrum {

// The preview drawn for a black-and-white printer: its black background comes out as white
// paper and every line and text, white or yellow on the screen, as black ink.
class PaperCanvas : public Canvas {
public:
    explicit PaperCanvas(Canvas& screen) : screen_(screen) {}

    void SetPenColor(Color color) override { screen_.SetPenColor(ink(color)); }
    void SetBrushColor(Color color) override { screen_.SetBrushColor(ink(color)); }
    void SetFontColor(Color color) override { screen_.SetFontColor(ink(color)); }
    int FontSize() const override { return screen_.FontSize(); }
    void Rectangle(int x1, int y1, int x2, int y2) override { screen_.Rectangle(x1, y1, x2, y2); }
    void MoveTo(int x, int y) override { screen_.MoveTo(x, y); }
    void LineTo(int x, int y) override { screen_.LineTo(x, y); }
    void TextOut(int x, int y, std::string_view text) override { screen_.TextOut(x, y, text); }
    void Polyline(std::span<const Point> points) override { screen_.Polyline(points); }
    void FillPolygon(std::span<const Point> points) override { screen_.FillPolygon(points); }
    TextSize TextExtent(std::string_view text) const override { return screen_.TextExtent(text); }

private:
    static Color ink(Color color) { return color == ColorBlack ? ColorWhite : ColorBlack; }

    Canvas& screen_;
};

} // namespace kestrum
