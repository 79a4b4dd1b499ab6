#pragma once

// The drawing surface the frame preview and the force diagrams need, so that the drawings
// themselves stay free of any window toolkit.

#include <cstdint>
#include <span>
#include <string_view>

namespace kestrum {

using Color = std::uint32_t; // 0xRRGGBB
inline constexpr Color ColorBlack = 0x000000;
inline constexpr Color ColorWhite = 0xFFFFFF;
inline constexpr Color ColorYellow = 0xFFFF00;

// A position in pixels, between pixel centres where the drawing needs it.
struct Point {
    double x, y;
};

struct TextSize {
    int width, height;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void SetPenColor(Color color) = 0;
    virtual void SetBrushColor(Color color) = 0;
    virtual void SetFontColor(Color color) = 0;
    // The point size of the current font.
    virtual int FontSize() const = 0;

    // Fills (x1, y1) up to but not including (x2, y2) with the brush, outlined with the pen.
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    virtual void MoveTo(int x, int y) = 0;
    // A pen line from the current position to (x, y), the end point not drawn.
    virtual void LineTo(int x, int y) = 0;
    // Text with its top-left corner at (x, y), in the font colour on the brush colour.
    virtual void TextOut(int x, int y, std::string_view text) = 0;

    // What the diagrams need beyond the preview: smooth lines through points in the pen colour,
    // areas filled with the brush colour and no outline, and the size a TextOut would take.
    virtual void Polyline(std::span<const Point> points) = 0;
    virtual void FillPolygon(std::span<const Point> points) = 0;
    virtual TextSize TextExtent(std::string_view text) const = 0;
};

} // namespace kestrum
