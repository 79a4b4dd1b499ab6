/*
 * Builds an SVG document by appending one element to a body string for each drawing call, in call
 * order, so later shapes cover earlier ones. The pen, brush and font colours are state read when
 * an element is written, so they must be set before the call they are meant for.
 */
#include "diagrams/SvgCanvas.h"

#include "numeric/NumberText.h"

#include <charconv>
#include <cmath>

namespace kestrum {

namespace {

void append(std::string& out, double v) {
    char buffer[32];
    // to_chars ignores the locale, so the decimal separator is a point, as SVG requires.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 2);
    out.append(buffer, end.ptr);
}

std::string colour(Color c) {
    static const char digits[] = "0123456789abcdef";
    std::string s = "#000000";
    // Fills from the right, lowest four bits first: 0x1565C0 becomes #1565c0.
    for (int i = 6; i >= 1; --i, c >>= 4)
        s[i] = digits[c & 0xF];
    return s;
}

void escaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
}

// Characters, not bytes: a UTF-8 continuation byte starts no character.
int characters(std::string_view text) {
    int n = 0;
    for (char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

} // namespace

SvgCanvas::SvgCanvas(int width, int height, int fontPoints)
    : width_(width), height_(height), fontPoints_(fontPoints), fontPixels_(fontPoints * 4 / 3.0) {}

void SvgCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (x2 <= x1 || y2 <= y1)
        return;
    body_ += "<rect x=\"";
    // The one-pixel stroke is centred on the edge, so x1 = 10 and x2 = 20 give 10.5 and width 9,
    // which covers pixels 10 to 19 and leaves 20 free.
    append(body_, x1 + 0.5);
    body_ += "\" y=\"";
    append(body_, y1 + 0.5);
    body_ += "\" width=\"";
    AppendInteger(body_, x2 - x1 - 1);
    body_ += "\" height=\"";
    AppendInteger(body_, y2 - y1 - 1);
    body_ += "\" fill=\"" + colour(brush_) + "\" stroke=\"" + colour(pen_) + "\"/>\n";
}

void SvgCanvas::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void SvgCanvas::LineTo(int x, int y) {
    const Point line[] = {{penX_ + 0.5, penY_ + 0.5}, {x + 0.5, y + 0.5}};
    Polyline(line);
    MoveTo(x, y);
}

void SvgCanvas::TextOut(int x, int y, std::string_view text) {
    // SVG text has no background of its own, so a brush-coloured rectangle of the measured size
    // goes first.
    const TextSize size = TextExtent(text);
    body_ += "<rect x=\"";
    AppendInteger(body_, x);
    body_ += "\" y=\"";
    AppendInteger(body_, y);
    body_ += "\" width=\"";
    AppendInteger(body_, size.width);
    body_ += "\" height=\"";
    AppendInteger(body_, size.height);
    body_ += "\" fill=\"" + colour(brush_) + "\" stroke=\"none\"/>\n<text x=\"";
    AppendInteger(body_, x);
    body_ += "\" y=\"";
    // SVG places text by its baseline while y is the top, hence the shift down by most of the font
    // size.
    append(body_, y + fontPixels_ * 0.95);
    body_ += "\" fill=\"" + colour(font_) + "\">";
    escaped(body_, text);
    body_ += "</text>\n";
}

void SvgCanvas::points(std::span<const Point> points) {
    body_ += " points=\"";
    for (const Point& p : points) {
        append(body_, p.x);
        body_ += ',';
        append(body_, p.y);
        body_ += ' ';
    }
    // With no points there is no trailing space, and pop_back would remove the opening quote.
    if (!points.empty())
        body_.pop_back();
    body_ += '"';
}

void SvgCanvas::Polyline(std::span<const Point> ps) {
    body_ += "<polyline";
    points(ps);
    body_ += " fill=\"none\" stroke=\"" + colour(pen_) + "\"/>\n";
}

void SvgCanvas::FillPolygon(std::span<const Point> ps) {
    body_ += "<polygon";
    points(ps);
    body_ += " fill=\"" + colour(brush_) + "\" stroke=\"none\"/>\n";
}

TextSize SvgCanvas::TextExtent(std::string_view text) const {
    // At 8 points the font is 10.67 pixels, so five characters measure 33.07, rounded up to 34, by
    // 14 high.
    return {int(std::ceil(characters(text) * fontPixels_ * 0.62)),
            int(std::ceil(fontPixels_ * 1.25))};
}

// Leaves the body untouched, so drawing can go on afterwards and a later call returns the longer
// document.
std::string SvgCanvas::Svg() const {
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
    AppendInteger(svg, width_);
    svg += "\" height=\"";
    AppendInteger(svg, height_);
    svg += "\" viewBox=\"0 0 ";
    AppendInteger(svg, width_);
    svg += ' ';
    AppendInteger(svg, height_);
    svg += "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"";
    append(svg, fontPixels_);
    svg += "px\">\n" + body_ + "</svg>\n";
    return svg;
}

} // namespace kestrum
