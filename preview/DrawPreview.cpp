/*
 * Draws a frame as a pixel sketch: column lines with support marks, storey lines, and their
 * numbers in the top and left margins. The margins come off the box first, then each span and
 * storey height becomes a whole number of pixels, its share of the room left, and only then are
 * the lines drawn from running positions. A scaling error therefore leaves the background with no
 * part of the frame on it.
 */
#include "preview/DrawPreview.h"

#include "numeric/Errors.h"
#include "numeric/Extended.h"
#include "numeric/NumberText.h"

#include <array>
#include <cstdint>

namespace kestrum {

namespace {

// The extended values nearest to the margin fractions, not the doubles.
constexpr Extended WideMargin = Extended::FromBits({0xa3d70a3d70a3d70a, 0x3ffb});   // 0.08
// Half of WideMargin: the same significand, the exponent one lower.
constexpr Extended NarrowMargin = Extended::FromBits({0xa3d70a3d70a3d70a, 0x3ffa}); // 0.04

// Pixel positions are 32-bit and wrap on overflow: widths that nearly cancel can carry the
// running position far beyond the box and back.
std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t wrappingSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::int32_t margin(std::int32_t size, Extended fraction) {
    return static_cast<std::int32_t>((size * fraction).RoundedToInteger().TruncatedToInt64());
}

double sum(const EntryArray& values, int count) {
    double total = 0.0;
    // Entries count from 1. The total goes back to a double after each addition, so the extra
    // precision lasts for one step only.
    for (int i = 1; i <= count; ++i)
        total = StoreDouble(Extended(total) + values[i]);
    return total;
}

// (room * part) / total, rounded through a 64-bit integer of which the low 32 bits are kept.
// Over a zero total, a zero dividend is an invalid operation and any other a division by zero.
std::int32_t scaled(std::int32_t room, double part, double total) {
    // Multiplied before dividing: a room of 563 with a part of 6 in 18 gives 3378 / 18, about
    // 187.67, and so 188.
    const Extended dividend = Extended(room) * part;
    if (total == 0.0) {
        if (dividend == 0)
            throw InvalidOperationError();
        throw ZeroDivideError();
    }
    const Extended r = (dividend / total).RoundedToInteger();
    constexpr Extended Limit = 0x1p63;
    // A negated range test also refuses a NaN, for which both comparisons are false. 2^63 itself
    // is out of range, -2^63 is not.
    if (!(r >= -Limit && r < Limit))
        throw InvalidOperationError();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(r.TruncatedToInt64()));
}

void line(Canvas& canvas, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

void supportMark(Canvas& canvas, std::int32_t x, std::int32_t yFoot) {
    const std::int32_t below = wrappingAdd(yFoot, 5);
    line(canvas, wrappingSub(x, 10), yFoot, wrappingAdd(x, 10), yFoot);
    line(canvas, x, yFoot, wrappingSub(x, 5), below);
    line(canvas, wrappingSub(x, 7), yFoot, wrappingSub(x, 12), below);
    line(canvas, wrappingAdd(x, 7), yFoot, wrappingAdd(x, 2), below);
}

} // namespace

void DrawPreview(const FrameModel& model, Canvas& canvas, int width, int height) {
    const std::int32_t W = width, H = height;
    const std::int32_t Lm = margin(W, WideMargin);
    const std::int32_t Rm = margin(W, NarrowMargin);
    const std::int32_t Bm = margin(H, NarrowMargin);
    const std::int32_t Tm = margin(H, WideMargin);
    const std::int32_t yFoot = wrappingSub(H, Bm);

    canvas.SetFontColor(ColorYellow);
    canvas.SetBrushColor(ColorBlack);
    canvas.Rectangle(0, 0, W, H);
    canvas.SetPenColor(ColorWhite);

    const int spanCount = model.AxisCount - 1;
    const double sumX = sum(model.SpanLength, spanCount);
    const double sumY = sum(model.StoreyHeight, model.StoreyCount);

    std::array<std::int32_t, MaxCount + 1> w{}, h{};
    const std::int32_t roomX = wrappingSub(wrappingSub(W, Lm), Rm);
    // Each width is rounded by itself, so together they can miss the room: a width of 640 leaves
    // 563 between margins of 51 and 26, and three equal spans take 188 each, 564 in all. With a
    // single axis nothing is scaled, so the zero sum does no harm.
    for (int j = 1; j <= spanCount; ++j)
        w[j] = scaled(roomX, model.SpanLength[j], sumX);
    const std::int32_t roomY = wrappingSub(wrappingSub(H, Tm), Bm);
    for (int k = 1; k <= model.StoreyCount; ++k)
        h[k] = scaled(roomY, model.StoreyHeight[k], sumY);

    std::int32_t x = Lm;
    for (int i = 1; i <= model.AxisCount; ++i) {
        line(canvas, x, Tm, x, yFoot);
        canvas.TextOut(wrappingSub(x, canvas.FontSize() / 2), Tm / 2, FormatInteger(i));
        supportMark(canvas, x, yFoot);
        if (i < model.AxisCount)
            x = wrappingAdd(x, w[i]);
    }

    // Storey 1 is the top one: y starts at the upper margin and goes down by each height, and the
    // label B goes at the level reached last.
    std::int32_t y = Tm;
    for (int k = 1; k <= model.StoreyCount; ++k) {
        // x still holds the last column line, as it does not advance after it. Ending there, not
        // at the margin, makes the storey lines meet that column whatever the rounding.
        line(canvas, Lm, y, x, y);
        canvas.TextOut(Lm / 2, wrappingSub(wrappingSub(y, canvas.FontSize() / 2), 1),
                       FormatInteger(k));
        y = wrappingAdd(y, h[k]);
    }
    canvas.TextOut(Lm / 2 - 5, wrappingSub(wrappingSub(y, canvas.FontSize() / 2), 2), "B");
}

} // namespace kestrum
