/*
 * Checks DrawPreview by replaying its canvas calls as strings and comparing them with lists worked
 * out by hand. A recording canvas writes each call down together with the current colours, so a
 * wrong colour, coordinate or order shows up as a differing string. Tests either compare the whole
 * operation list, or reduce the drawn labels to column, beam and base positions and compare those.
 * The expected pixels belong to a 542 x 424 box: the spans share 477 pixels from x = 43, the
 * storeys 373 from y = 34. Changing a margin or the drawing order in DrawPreview therefore means
 * changing the numbers here.
 */
#include "preview/DrawPreview.h"

#include "numeric/Errors.h"
#include "support/TestFrames.h"

#include <charconv>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

using namespace kestrum;

namespace {

std::string num(int n) {
    // An int of 32 bits needs at most 11 characters, sign included. to_chars writes no terminating
    // zero, so the string is built from the start of the buffer and the returned end pointer.
    char buf[16];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

std::string hex(Color c) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s(6, '0');
    // Filled from the right, since the lowest four bits are the last digit; the leading zeros come
    // from the initial string.
    for (int i = 5; i >= 0; --i, c >>= 4)
        s[i] = digits[c & 0xF];
    return s;
}

struct Text {
    int x, y;
    std::string s;
};

// Writes down every operation, with the colours that paint it, and keeps the texts apart.
class RecordingCanvas : public Canvas {
public:
    std::vector<std::string> ops;
    std::vector<Text> texts;
    // The starting black pen matters: DrawPreview draws its background rectangle before setting
    // the pen, so a fresh canvas records that outline as 000000.
    Color pen = ColorBlack, brush = ColorWhite, font = ColorBlack;
    int fontSize = 8;

    void SetPenColor(Color c) override {
        pen = c;
        ops.push_back("Pen " + hex(c));
    }
    void SetBrushColor(Color c) override {
        brush = c;
        ops.push_back("Brush " + hex(c));
    }
    void SetFontColor(Color c) override {
        font = c;
        ops.push_back("Font " + hex(c));
    }
    int FontSize() const override { return fontSize; }
    void Rectangle(int x1, int y1, int x2, int y2) override {
        ops.push_back("Rectangle " + xy(x1, y1) + " " + xy(x2, y2) + " pen " + hex(pen) +
                      " brush " + hex(brush));
    }
    void MoveTo(int x, int y) override { ops.push_back("MoveTo " + xy(x, y)); }
    // The pen is noted here and not in MoveTo, because moving paints nothing.
    void LineTo(int x, int y) override { ops.push_back("LineTo " + xy(x, y) + " pen " + hex(pen)); }
    void TextOut(int x, int y, std::string_view text) override {
        texts.push_back({x, y, std::string(text)});
        ops.push_back("TextOut " + xy(x, y) + " " + std::string(text) + " font " + hex(font) +
                      " brush " + hex(brush));
    }

    // The points are not recorded, so a call would show up just as an extra entry in the list.
    void Polyline(std::span<const Point>) override { ops.push_back("Polyline"); }
    void FillPolygon(std::span<const Point>) override { ops.push_back("FillPolygon"); }
    TextSize TextExtent(std::string_view) const override { return {0, 0}; }

    static std::string xy(int x, int y) { return num(x) + "," + num(y); }
};

FrameModel frame(std::initializer_list<double> spans, std::initializer_list<double> storeys) {
    return FrameOf(spans, storeys);
}

std::vector<std::string> draw(const FrameModel& m, int w = 542, int h = 424) {
    // A new canvas for each call keeps the colours left by one drawing out of the next.
    RecordingCanvas c;
    DrawPreview(m, c, w, h);
    return c.ops;
}

// The operations up to the pen turning white, at the first drawing on a 542 x 424 box.
const std::vector<std::string> Background = {
    "Font FFFF00", "Brush 000000", "Rectangle 0,0 542,424 pen 000000 brush 000000", "Pen FFFFFF"};

std::string text(int x, int y, const std::string& s) {
    return "TextOut " + RecordingCanvas::xy(x, y) + " " + s + " font FFFF00 brush 000000";
}

void stroke(std::vector<std::string>& ops, int x1, int y1, int x2, int y2) {
    ops.push_back("MoveTo " + RecordingCanvas::xy(x1, y1));
    ops.push_back("LineTo " + RecordingCanvas::xy(x2, y2) + " pen FFFFFF");
}

// Where the labels put the column lines, the beam levels and the base of a 542 x 424 drawing:
// column numbers start 4 pixels left of their line, storey numbers 5 above their level, "B" 6.
struct Layout {
    std::vector<int> columns, beams;
    int base = 0;
    bool operator==(const Layout&) const = default;
};

// Recovers the geometry from the labels alone. A text at y = 17 counts as a column number, so this
// works while no beam level lies at 22, where its label would also land on 17. Without a "B"
// label, base stays 0.
Layout layout(const FrameModel& m) {
    RecordingCanvas c;
    DrawPreview(m, c, 542, 424);
    Layout l;
    for (const Text& t : c.texts) {
        if (t.s == "B")
            l.base = t.y + 6;
        else if (t.y == 17)
            l.columns.push_back(t.x + 4);
        else
            l.beams.push_back(t.y + 5);
    }
    return l;
}

} // namespace

TEST(DrawPreview, StartupFrameOperationByOperation) {
    std::vector<std::string> expected = Background;
    const int columns[] = {43, 202, 361, 520};
    // Each column is finished before the next begins: the line, its number, the foot, then three
    // hatch strokes running 5 left and 5 down. Equal spans of 4 out of 12 get 477 / 3 = 159
    // pixels, hence 43, 202, 361, 520.
    for (int i = 0; i < 4; ++i) {
        const int x = columns[i];
        stroke(expected, x, 34, x, 407);
        expected.push_back(text(x - 4, 17, num(i + 1)));
        stroke(expected, x - 10, 407, x + 10, 407);
        stroke(expected, x, 407, x - 5, 412);
        stroke(expected, x - 7, 407, x - 12, 412);
        stroke(expected, x + 7, 407, x + 2, 412);
    }
    for (int k = 0; k < 5; ++k) {
        // A storey of 3 out of 15 gets 373 / 5 = 74.6 pixels, rounded to 75. Each step is rounded
        // before it is added, so five of them put the base at 34 + 375 = 409, two pixels below the
        // feet; its label sits at 403.
        const int y = 34 + 75 * k;
        stroke(expected, 43, y, 520, y);
        expected.push_back(text(21, y - 5, num(k + 1)));
    }
    expected.push_back(text(16, 403, "B"));

    EXPECT_EQ(draw(frame({4, 4, 4}, {3, 3, 3, 3, 3})), expected);
}

TEST(DrawPreview, LaterDrawingsOutlineInWhiteAndKeepTheirColours) {
    RecordingCanvas c;
    const FrameModel m = frame({4, 4, 4}, {3, 3, 3, 3, 3});
    DrawPreview(m, c, 542, 424);
    // Clears the list but not the colours, so the second rectangle is outlined with the white pen
    // left by the first drawing.
    c.ops.clear();
    DrawPreview(m, c, 542, 424);
    EXPECT_EQ(c.ops[2], "Rectangle 0,0 542,424 pen FFFFFF brush 000000");
    EXPECT_EQ(c.pen, ColorWhite);
    EXPECT_EQ(c.brush, ColorBlack);
    EXPECT_EQ(c.font, ColorYellow);
}

TEST(DrawPreview, HalvesRoundToEven) {
    // 477 / 2 = 238.5 and 373 / 2 = 186.5; the base ends one pixel above the feet at 407.
    EXPECT_EQ(layout(frame({1, 1}, {1, 1})), (Layout{{43, 281, 519}, {34, 220}, 406}));
}

TEST(DrawPreview, AllNegativeLengthsDrawAsTheirMagnitudes) {
    // The signs cancel in the division: -4 / -12 is the same share as 4 / 12.
    EXPECT_EQ(draw(frame({-4, -4, -4}, {-3, -3, -3, -3, -3})),
              draw(frame({4, 4, 4}, {3, 3, 3, 3, 3})));
    EXPECT_EQ(draw(frame({-2.5, -7, -0.25}, {-1, -4.5})), draw(frame({2.5, 7, 0.25}, {1, 4.5})));
}

TEST(DrawPreview, CountsBelowTheNormalRange) {
    // One column line needs no span sum; none at all still draws the (empty) beams and the base.
    EXPECT_EQ(layout(frame({}, {1, 1})), (Layout{{43}, {34, 220}, 406}));
    FrameModel none = frame({}, {1, 1});
    none.AxisCount = 0;
    EXPECT_EQ(layout(none), (Layout{{}, {34, 220}, 406}));
    // No storeys: no beams, and the base label at the top margin.
    EXPECT_EQ(layout(frame({4, 4, 4}, {})), (Layout{{43, 202, 361, 520}, {}, 34}));
    // The base label is the last operation even when there are no beams.
    EXPECT_EQ(draw(frame({4, 4, 4}, {})).back(), text(16, 28, "B"));
}

TEST(DrawPreview, TwentyByTwentyFits) {
    FrameModel m;
    m.AxisCount = 20;
    m.StoreyCount = 20;
    // Lengths are indexed from 1. Twenty columns use 19 spans, so entry 20 must stay out of the
    // sum; if 1e300 were added, the other widths would round to 0.
    for (int i = 1; i <= 20; ++i)
        m.SpanLength[i] = m.StoreyHeight[i] = 1.0;
    m.SpanLength[20] = 1e300; // not in use
    const Layout l = layout(m);
    ASSERT_EQ(l.columns.size(), 20u);
    ASSERT_EQ(l.beams.size(), 20u);
    EXPECT_EQ(l.columns.back(), 43 + 19 * 25); // 477 / 19 = 25.1
    EXPECT_EQ(l.beams.back(), 34 + 19 * 19);   // 373 / 20 = 18.65
    EXPECT_EQ(l.base, 34 + 20 * 19);
    EXPECT_LT(l.columns.back(), 542 - 22);
    EXPECT_LT(l.base, 424);
}

TEST(DrawPreview, NearlyCancellingSpansWrapTo32Bits) {
    // SumX = 2^-22, so the first two widths are 477 * 2^22 each and the third -477 * 2^23 + 477:
    // the running position overflows 32 bits and wraps back to the usual last line.
    const Layout l = layout(frame({1, 1, -(2 - 0x1p-22)}, {1}));
    EXPECT_EQ(l.columns, (std::vector<int>{43, 2000683051, -293601237, 520}));
    // Widths beyond 32 bits keep their low 32: 477 * 2^40 + 477 adds 477, -477 * 2^40 nothing.
    EXPECT_EQ(layout(frame({1 + 0x1p-40, -1}, {1})).columns, (std::vector<int>{43, 520, 520}));
}

struct Failure {
    const char* name;
    FrameModel model;
    int width;
    const char* message;
};

// A zero share of a zero sum is an invalid operation, while a nonzero share of a zero sum is a
// division by zero. So {0, 2, -2} already fails at its first span as invalid, whereas {2, -2}
// divides by zero. With {1, -1, 2^-60} the first width is 477 * 2^60, more than a signed 64-bit
// integer holds. The storey cases have good spans and still leave no column strokes, so both
// directions are scaled before the first line is drawn.
TEST(DrawPreview, ScalingFailuresLeaveOnlyTheBackground) {
    const char* invalid = "Invalid floating point operation";
    const char* byZero = "Floating point division by zero";
    const Failure cases[] = {
        {"all spans zero", frame({0, 0, 0}, {3}), 542, invalid},
        {"first span zero, others cancel", frame({0, 2, -2}, {3}), 542, invalid},
        {"spans cancel", frame({2, -2}, {3}), 542, byZero},
        {"spans cancel on a box without room", frame({2, -2}, {3}), 0, invalid},
        {"all storeys zero", frame({4}, {0, 0}), 542, invalid},
        {"storeys cancel", frame({4}, {1.5, -1.5}), 542, byZero},
        {"width beyond 64 bits", frame({1, -1, 0x1p-60}, {3}), 542, invalid},
        {"span sum beyond the double range", frame({1.5e308, 1.5e308}, {3}), 542,
         "Floating point overflow"},
        // Both sums come before any width: the storeys' overflow is met first.
        {"zero spans, storey sum beyond the double range", frame({0, 0}, {1.5e308, 1.5e308}), 542,
         "Floating point overflow"},
    };
    for (const Failure& f : cases) {
        SCOPED_TRACE(f.name);
        RecordingCanvas c;
        try {
            DrawPreview(f.model, c, f.width, 424);
            // Does not leave the test, so the recorded operations are still compared below.
            ADD_FAILURE() << "no error";
        } catch (const KestrumError& e) {
            EXPECT_STREQ(e.what(), f.message);
        }
        std::vector<std::string> background = Background;
        // The width appears in just this entry of the background, the third one.
        background[2] = "Rectangle 0,0 " + num(f.width) + ",424 pen 000000 brush 000000";
        EXPECT_EQ(c.ops, background);
    }
}
