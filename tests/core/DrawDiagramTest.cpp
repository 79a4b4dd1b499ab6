/*
 * Draws small and large frames onto a canvas that records instead of painting, then reads the
 * picture back and holds it against formulas, solver results and literal texts. The scale returned
 * by DrawDiagram ties the two together: node gives a point of the frame in metres, pixel turns it
 * into canvas coordinates, diagramOf finds the curve closed on a member's ends, and beamOrdinate
 * divides its offset by pixelsPerUnit to get the value back. Labels are checked the other way
 * round, from the recorded box to the nearest member and then to that member's diagram. A picture
 * and the scale it was drawn with must therefore stay together, as they do in Drawn.
 */
#include "diagrams/DrawDiagram.h"

#include "diagrams/DiagramFrame.h"
#include "diagrams/DiagramLegend.h"
#include "elastic/ElasticSolver.h"
#include "model/Analysis.h"
#include "numeric/Errors.h"
#include "support/TestFrames.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace kestrum;

namespace {

// One Polyline call with the pen colour in force at that moment. The colour is what later tells an
// approximate curve from an elastic one on the same member.
struct Line {
    Color pen;
    std::vector<Point> points;
};

// A text with its box in pixels, x and y being the top left corner, and the font colour in force
// when it was written.
struct Label {
    int x, y, width, height;
    Color font;
    std::string text;
};

// Keeps the diagram's lines with their colours, and its texts with the boxes they cover; and
// every coordinate it was given, filled areas' and rectangles' too.
class RecordingCanvas : public Canvas {
public:
    std::vector<Line> lines;
    std::vector<Label> labels;
    // Kept as doubles, so that a value that is infinite, not a number or too large for an int is
    // still there to be found.
    std::vector<double> coordinates;
    // The current colours, copied into a line or label when it is recorded. A setter therefore has
    // to come before the drawing call it is meant for.
    Color pen = ColorBlack, font = ColorBlack;

    void SetPenColor(Color c) override { pen = c; }
    // Brush colours are dropped, so filled areas are judged by their coordinates alone.
    void SetBrushColor(Color) override {}
    void SetFontColor(Color c) override { font = c; }
    int FontSize() const override { return 8; }
    void Rectangle(int x1, int y1, int x2, int y2) override {
        coordinates.insert(coordinates.end(), {double(x1), double(y1), double(x2), double(y2)});
    }
    // Strokes made with MoveTo and LineTo leave no trace, neither in lines nor in coordinates. A
    // curve drawn that way would be missing for diagramOf.
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void TextOut(int x, int y, std::string_view text) override {
        // Measured with the same TextExtent the drawing code can ask for, so that the recorded box
        // agrees with the room the layout reckoned with.
        const TextSize size = TextExtent(text);
        labels.push_back({x, y, size.width, size.height, font, std::string(text)});
        coordinates.insert(coordinates.end(), {double(x), double(y)});
    }
    void Polyline(std::span<const Point> points) override {
        lines.push_back({pen, {points.begin(), points.end()}});
        record(points);
    }
    void FillPolygon(std::span<const Point> points) override { record(points); }
    TextSize TextExtent(std::string_view text) const override {
        return {6 * int(std::count_if(text.begin(), text.end(),
                                      [](char c) { return (c & 0xC0) != 0x80; })),
                12};
    }

private:
    void record(std::span<const Point> points) {
        for (const Point& p : points)
            coordinates.insert(coordinates.end(), {p.x, p.y});
    }
};

// Two spans of 4 m and 6 m, two storeys of 3 m and 3.5 m, a different load on every beam.
FrameModel smallFrame() {
    FrameModel m;
    m.AxisCount = 3;
    m.StoreyCount = 2;
    m.SpanLength[1] = 4;
    m.SpanLength[2] = 6;
    m.StoreyHeight[1] = 3;
    m.StoreyHeight[2] = 3.5;
    m.BeamLoad[1][1] = 1000;
    m.BeamLoad[2][1] = 2000;
    m.BeamLoad[1][2] = 1500;
    // A negative load turns this beam's signs round: its mid-span moment is 0.08 * -500 * 36 =
    // -1440, where beam 1-1 has 0.08 * 1000 * 16 = 1280.
    m.BeamLoad[2][2] = -500;
    return Analysed(m);
}

// A recorded picture and the scale that maps it back to metres and values. Neither can be read
// without the other.
struct Drawn {
    RecordingCanvas canvas;
    DiagramScale scale;
};

// The diagrams of an analysis, the elastic ones with the default sections.
Drawn draw(const FrameModel& m, DiagramQuantity q, DiagramAnalysis analysis, int width = 900,
           int height = 700) {
    Drawn d;
    d.scale =
        DrawDiagram(m, Diagrams(m, analysis, q), q, ElasticSections{}, d.canvas, width, height);
    return d;
}

// The approximate diagrams, with the elastic ones of the default sections overlaid on request.
Drawn draw(const FrameModel& m, DiagramQuantity q, int width = 900, int height = 700,
           bool elastic = false) {
    // Asking for elastic adds those curves to the approximate ones and does not replace them. A
    // test that wants the elastic curves alone passes a DiagramAnalysis to the other overload.
    return draw(m, q, elastic ? DiagramAnalysis::Both : DiagramAnalysis::Approximate, width,
                height);
}

// The frame's own coordinates of a node, from the spans and heights.
Point node(const FrameModel& m, int line, int level) {
    double x = 0, y = 0;
    for (int j = 1; j < line; ++j)
        x += m.SpanLength[j];
    for (int k = level; k <= m.StoreyCount; ++k)
        y += m.StoreyHeight[k];
    return {x, y};
}

// Canvas y grows downwards, hence the minus. With an origin of (100, 600) and 50 pixels a metre,
// the point (4, 6.5) lands on (300, 275).
Point pixel(const DiagramScale& s, Point p) {
    return {s.origin.x + p.x * s.pixelsPerMetre, s.origin.y - p.y * s.pixelsPerMetre};
}

// The tolerance is a millionth of a pixel, which works because polylines are recorded in doubles
// and not rounded to whole pixels.
bool near(Point a, Point b) {
    return std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6;
}

// The diagram line of a member in a colour: the one closed on the member's two ends.
const Line* diagramOf(const Drawn& d, Point from, Point to, Color colour) {
    // A plain stroke of two points between the same ends is not taken for a curve. The ends must
    // be given in drawing order, left to right or top to bottom. The first match wins, and the
    // pointer leads into d.canvas.lines, so it lives no longer than d.
    for (const Line& l : d.canvas.lines)
        if (l.pen == colour && l.points.size() > 2 && near(l.points.front(), from) &&
            near(l.points.back(), to))
            return &l;
    return nullptr;
}

// The value drawn a share `at` along a beam: the ordinate of the vertex there, in the sense the
// drawing gives it (up for shear and axial force, down for moment).
std::optional<double> beamOrdinate(const Drawn& d, const FrameModel& m, int j, int k, double at,
                                   DiagramQuantity q, Color colour = ApproximateColor) {
    // A beam of storey k lies at level k, the top of that storey, so k serves as both.
    const Point a = pixel(d.scale, node(m, j, k)), b = pixel(d.scale, node(m, j + 1, k));
    const Line* l = diagramOf(d, a, b, colour);
    if (!l)
        return std::nullopt;
    const double x = a.x + at * (b.x - a.x);
    // The first and last points lie on the member itself and are skipped. For a share of 0 the
    // vertex found is thus the second point, straight above or below the left node. Nothing is
    // interpolated: without a vertex at that x the result is empty.
    for (std::size_t i = 1; i + 1 < l->points.size(); ++i)
        if (std::abs(l->points[i].x - x) < 1e-6) {
            // A positive difference is below the beam, where positive moments are drawn. For the
            // other quantities the sign is turned, as they are drawn upwards.
            const double down = (l->points[i].y - a.y) / d.scale.pixelsPerUnit;
            return q == DiagramQuantity::Moment ? down : -down;
        }
    return std::nullopt;
}

} // namespace

// Goes from pixels back to values, so that a wrong curve and a wrong scale both show. The beams
// have unequal spans and loads, which keeps one beam's values from passing for another's.
TEST(DrawDiagram, ApproximateBeamOrdinatesFollowTheirFormulas) {
    const FrameModel m = smallFrame();
    const Drawn moment = draw(m, DiagramQuantity::Moment);
    const Drawn shear = draw(m, DiagramQuantity::Shear);
    struct Case {
        int j, k;
        double at;
        DiagramQuantity q;
        // The moment curve is the parabola 0.08 - 0.125 * ((0.5 - at) / 0.5)^2. At 0 it gives
        // -0.045, at 0.1 it gives 0.08 - 0.125 * 0.64 = 0, and at 0.3 it gives 0.08 - 0.125 * 0.16
        // = 0.06.
        double coefficient; // of w L^2 for moment, of w L for shear
    };
    // clang-format off
    const Case cases[] = {
        // supports -0.045 wL^2, zero a tenth of the span in, +0.08 wL^2 at mid-span
        {1, 1, 0.0, DiagramQuantity::Moment, -0.045}, {1, 1, 0.1, DiagramQuantity::Moment, 0},
        {1, 1, 0.5, DiagramQuantity::Moment, 0.08},   {1, 1, 0.9, DiagramQuantity::Moment, 0},
        {1, 1, 1.0, DiagramQuantity::Moment, -0.045}, {2, 1, 0.5, DiagramQuantity::Moment, 0.08},
        {2, 1, 0.1, DiagramQuantity::Moment, 0},      {1, 2, 0.0, DiagramQuantity::Moment, -0.045},
        {2, 2, 0.5, DiagramQuantity::Moment, 0.08},   {2, 2, 1.0, DiagramQuantity::Moment, -0.045},
        {2, 2, 0.3, DiagramQuantity::Moment, 0.08 - (0.08 + 0.045) * 0.16},
        // shear +wL/2 at the left end, -wL/2 at the right
        {1, 1, 0.0, DiagramQuantity::Shear, 0.5},     {1, 1, 1.0, DiagramQuantity::Shear, -0.5},
        {2, 2, 0.0, DiagramQuantity::Shear, 0.5},     {2, 2, 1.0, DiagramQuantity::Shear, -0.5},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "beam " << c.j << "-" << c.k << " at " << c.at);
        const double w = m.BeamLoad[c.j][c.k], L = m.SpanLength[c.j];
        const bool isMoment = c.q == DiagramQuantity::Moment;
        // Beam 2-2 at 0.3 should read 0.06 * -500 * 36 = -1080. A shear takes the span once, so
        // beam 1-1 starts at 0.5 * 1000 * 4 = 2000.
        const double expected = c.coefficient * w * L * (isMoment ? L : 1);
        const auto drawn = beamOrdinate(isMoment ? moment : shear, m, c.j, c.k, c.at, c.q);
        // Stops here when the curve has no vertex at that share, as the next line would read an
        // empty optional.
        ASSERT_TRUE(drawn.has_value());
        // A billionth of the largest mid-span moment in the frame, 0.08 * 2000 * 36 = 5760. The
        // same absolute tolerance serves the smaller beams and the shears.
        EXPECT_NEAR(*drawn, expected, 1e-9 * 0.08 * 2000 * 36);
    }
}

// How far a member's curves reach from its line, in metres: up or right, and down or left.
struct Reach {
    // Both are distances and never below 0, so a member without a curve, or with one on a single
    // side, reaches 0 where nothing is drawn.
    double plus = 0, minus = 0;
};

Reach reachOf(const Drawn& d, const FrameModel& m, bool beam, int line, int storey) {
    const Point a = pixel(d.scale, node(m, line, storey)),
                b = pixel(d.scale, beam ? node(m, line + 1, storey) : node(m, line, storey + 1));
    // Approximate and elastic curves go into one result, because overlaid curves take their room
    // from the same gap.
    Reach r;
    for (Color colour : {ApproximateColor, ElasticColor})
        if (const Line* l = diagramOf(d, a, b, colour))
            for (const Point& p : l->points) {
                // Divided by pixelsPerMetre and not pixelsPerUnit, because the reach is compared
                // with spans and storey heights, not with forces or moments.
                const double out = (beam ? a.y - p.y : p.x - a.x) / d.scale.pixelsPerMetre;
                r.plus = std::max(r.plus, out);
                r.minus = std::max(r.minus, -out);
            }
    return r;
}

// An irregular frame: three unequal spans, three unequal storeys, a different load on each beam.
FrameModel irregularFrame() {
    // Three spans make four axis lines. The nine loads run from 1100 on beam 1-1 to 3300 on beam
    // 3-3, and no two are equal.
    FrameModel m = FrameOf({3.2, 6.5, 4.8}, {4.2, 2.8, 3.5});
    for (int k = 1; k <= 3; ++k)
        for (int j = 1; j <= 3; ++j)
            m.BeamLoad[j][k] = 400.0 * j + 700.0 * k;
    return Analysed(m);
}

// Twenty storeys of 3 m on spans of 3, 4 and 5 m in turn.
FrameModel twentyByTwenty() {
    FrameModel m = StartupFrame();
    // Twenty lines bound nineteen spans. The loop below also sets SpanLength[20] along with the
    // last height, but node and the tests read no further than span 19.
    m.AxisCount = m.StoreyCount = 20;
    for (int i = 1; i <= 20; ++i) {
        m.SpanLength[i] = 3 + i % 3;
        m.StoreyHeight[i] = 3;
    }
    return Analysed(m);
}

// Holds the scale from both sides: no curve or facing pair may take more than its share of the
// room, and at least one must take all of it. A scale that is too small fails just as one that is
// too large.
TEST(DrawDiagram, FacingDiagramsShareTheRoomBetweenThemSoThatAShortBayFlattensNoOther) {
    // A bay 24 times shorter than its neighbour. If it set the scale alone, whatever faced across
    // it, the curves of the 12 m beams would shrink to almost nothing.
    const FrameModel longBesideShort = Analysed(FrameOf({12, 0.5}, {3, 3}));
    for (const FrameModel& m : {smallFrame(), irregularFrame(), longBesideShort})
        for (DiagramQuantity q :
             {DiagramQuantity::Moment, DiagramQuantity::Shear, DiagramQuantity::Axial}) {
            SCOPED_TRACE(testing::Message() << m.AxisCount << " lines, quantity " << int(q));
            const Drawn d = draw(m, q, 900, 700, true);
            const auto beam = [&](int j, int k) { return reachOf(d, m, true, j, k); };
            const auto column = [&](int i, int k) { return reachOf(d, m, false, i, k); };
            double tightest = 0; // the largest share of its room a pair of diagrams takes
            // The ratio is 1 when a reach fills exactly its share of the room. The billionth of a
            // metre allows for rounding on the way through pixels.
            const auto within = [&](double reach, double room, double share) {
                EXPECT_LE(reach, share * room + 1e-9);
                tightest = std::max(tightest, reach / room / share);
            };
            for (int k = 1; k <= m.StoreyCount; ++k) {
                for (int j = 1; j < m.AxisCount; ++j) {
                    // The beam of storey k + 1 closes storey k from below, so its upward reach and
                    // the downward reach of beam k meet in that storey's height. The lowest storey
                    // has no beam beneath it, hence the 0.
                    const double below = k < m.StoreyCount ? beam(j, k + 1).plus : 0;
                    within(beam(j, k).minus + below, m.StoreyHeight[k], FacingShare);
                    within(column(j, k).plus + column(j + 1, k).minus, m.SpanLength[j],
                           FacingShare);
                }
                // The outer sides of the first and last lines face no other member. Their reach is
                // judged alone, against the width of the bay next to them.
                within(column(1, k).minus, m.SpanLength[1], OuterShare);
                within(column(m.AxisCount, k).plus, m.SpanLength[m.AxisCount - 1], OuterShare);
            }
            // Nothing stands above the top beams either, so their upward reach is measured against
            // the top storey's height by itself.
            for (int j = 1; j < m.AxisCount; ++j)
                within(beam(j, 1).plus, m.StoreyHeight[1], OuterShare);
            EXPECT_NEAR(tightest, 1, 1e-9) << "the largest scale that keeps them apart";
        }
    // The 12 m beams' moments stay readable beside the 0.5 m bay, less so where the elastic
    // columns' moments face each other across it.
    for (auto [a, share] :
         {std::pair{DiagramAnalysis::Approximate, 0.3}, std::pair{DiagramAnalysis::Both, 0.1}}) {
        const Drawn d = draw(longBesideShort, DiagramQuantity::Moment, a);
        for (int k = 1; k <= 2; ++k) {
            const Reach r = reachOf(d, longBesideShort, true, 1, k);
            // The storeys are 3 m high, so the larger side of the curve must reach more than 0.9 m
            // for the approximate analysis and more than 0.3 m with both.
            EXPECT_GT(std::max(r.plus, r.minus), share * 3) << "storey " << k;
        }
    }
}

TEST(DrawDiagram, ColumnsShowAxialForceAsDrawnAndTheAccumulatedMomentAsALabel) {
    const FrameModel m = smallFrame();
    // P of line 2 in storey 2: the shears of both beams of both storeys meeting it.
    const double p = 0.5 * (1000 * 4 + 2000 * 6 + 1500 * 4 - 500 * 6);
    const Drawn axial = draw(m, DiagramQuantity::Axial);
    // The column of storey 2 runs from level 2 to level 3, which is the base of this two-storey
    // frame.
    const Point top = pixel(axial.scale, node(m, 2, 2)), foot = pixel(axial.scale, node(m, 2, 3));
    const Line* l = diagramOf(axial, top, foot, ApproximateColor);
    ASSERT_NE(l, nullptr);
    // A constant force gives a rectangle: the two ends of the column and two corners beside them.
    // The next loop relies on those corners being points 1 and 2.
    ASSERT_EQ(l->points.size(), 4u);
    for (const Point& q : {l->points[1], l->points[2]}) // compression to the left
        EXPECT_NEAR((top.x - q.x) / axial.scale.pixelsPerUnit, p, 1e-6);

    const Drawn moment = draw(m, DiagramQuantity::Moment);
    std::vector<std::string> columnLabels;
    // The prefix is cut off by bytes, two for the sigma and one each for M and the equals sign,
    // hence the 4.
    for (const Label& label : moment.canvas.labels)
        if (label.text.starts_with("\u03A3M="))
            columnLabels.push_back(label.text.substr(4));
    // Line 1 takes the support moments of span 1 (720, then 1080), line 3 minus those of span 2
    // (3240, then -810), line 2 the differences, each summed from the top.
    std::sort(columnLabels.begin(), columnLabels.end());
    EXPECT_EQ(columnLabels,
              (std::vector<std::string>{"-2430", "-3240", "1800", "2520", "630", "720"}));
    // A curve closed on a column begins and ends at the same x, one closed on a beam does not.
    for (const Line& line : moment.canvas.lines)
        EXPECT_FALSE(line.pen == ApproximateColor && line.points.front().x == line.points.back().x)
            << "no approximate column moment is drawn as a curve";
}

TEST(DrawDiagram, ElasticOrdinatesFollowTheElasticModel) {
    const FrameModel m = smallFrame();
    const ElasticResults r = SolveElastic(m, {});
    const Drawn d = draw(m, DiagramQuantity::Moment, 900, 700, true);
    // All four beams are taken, so the negative load of beam 2-2 is covered along with the
    // positive ones.
    for (auto [j, k] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{1, 2}, std::pair{2, 2}}) {
        SCOPED_TRACE(testing::Message() << "beam " << j << "-" << k);
        const ElasticBeam& b = r.Beam[j][k];
        const double w = m.BeamLoad[j][k], L = m.SpanLength[j];
        const double tolerance = 1e-9 * std::abs(w) * L * L;
        // The structured bindings j and k are copied into named captures, because not every
        // compiler lets a lambda capture them by reference. A missing vertex makes value() throw,
        // which fails the test.
        const auto at = [&, span = j, storey = k](double t) {
            return beamOrdinate(d, m, span, storey, t, DiagramQuantity::Moment, ElasticColor)
                .value();
        };
        EXPECT_NEAR(at(0), b.MLeft, tolerance);
        EXPECT_NEAR(at(1), b.MRight, tolerance);
        // At mid-span the load's parabola stands w L^2 / 8 off the straight line between the end
        // moments, 1000 * 16 / 8 = 2000 for beam 1-1.
        EXPECT_NEAR(at(0.5), (b.MLeft + b.MRight) / 2 + w * L * L / 8, tolerance);
        // The extreme, where the shear is zero: x* = L/2 + (M_right - M_left) / (w L).
        const double x = L / 2 + (b.MRight - b.MLeft) / (w * L);
        // The moment at the x above: the mean of the end moments, the parabola's height, and a
        // third term that vanishes when the two ends are equal. Both formulas divide by w, so a
        // beam without load could not be tested this way.
        const double extreme = (b.MLeft + b.MRight) / 2 + w * L * L / 8 +
                               (b.MRight - b.MLeft) * (b.MRight - b.MLeft) / (2 * w * L * L);
        // This also requires a vertex at the extreme itself. A curve that merely passed close by,
        // between two evenly spaced vertices, would yield no ordinate.
        EXPECT_NEAR(at(x / L), extreme, tolerance);
        // With a positive load the extreme is the beam's greatest moment. With the negative load
        // of beam 2-2 the parabola is turned over and it is the least.
        EXPECT_NEAR(extreme, w > 0 ? b.MMaxPos : b.MMin, tolerance);
    }
    // Columns: the end moments joined by a straight line, positive to the left.
    const ElasticColumn& c = r.Column[1][2];
    const Point top = pixel(d.scale, node(m, 1, 2)), foot = pixel(d.scale, node(m, 1, 3));
    const Line* l = diagramOf(d, top, foot, ElasticColor);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->points.size(), 4u);
    // Point 1 stands beside the top end and point 2 beside the foot, following the order in which
    // the curve is closed on the column.
    EXPECT_NEAR((top.x - l->points[1].x) / d.scale.pixelsPerUnit, c.MTop, 1e-6);
    EXPECT_NEAR((top.x - l->points[2].x) / d.scale.pixelsPerUnit, c.MBottom, 1e-6);
    EXPECT_GT(c.MTop, 0); // the outer face of line 1 in tension under the hogging beam end
}

TEST(DrawDiagram, LabelsNeverOverlapOnATwentyByTwentyFrame) {
    const FrameModel m = twentyByTwenty();
    for (DiagramQuantity q :
         {DiagramQuantity::Moment, DiagramQuantity::Shear, DiagramQuantity::Axial}) {
        const Drawn d = draw(m, q, 1000, 800, true);
        const std::vector<Label>& labels = d.canvas.labels;
        // Leaving out every label would also avoid overlaps, so a fair number must be there for
        // the comparison below to mean something.
        EXPECT_GT(labels.size(), 100u);
        for (std::size_t a = 0; a < labels.size(); ++a)
            for (std::size_t b = a + 1; b < labels.size(); ++b) {
                const Label &p = labels[a], &r = labels[b];
                // Strict comparisons, so boxes that touch along an edge do not count as
                // overlapping. All texts take part, the legend's too.
                const bool overlap = p.x < r.x + r.width && r.x < p.x + p.width &&
                                     p.y < r.y + r.height && r.y < p.y + p.height;
                ASSERT_FALSE(overlap) << p.text << " and " << r.text;
            }
    }
}

TEST(DrawDiagram, ANonPositiveSpanOrHeightIsRefusedBeforeDrawing) {
    FrameModel span = smallFrame(), storey = smallFrame();
    span.SpanLength[2] = 0;
    storey.StoreyHeight[2] = -3.5;
    // One canvas serves both refusals, so the last check covers them together.
    RecordingCanvas canvas;
    try {
        // No diagrams are needed, as the frame's sizes are judged before any curve matters. The
        // failure below notes a missing exception without leaving the test, so the storey case
        // still runs.
        DrawDiagram(span, {}, DiagramQuantity::Moment, {}, canvas, 900, 700);
        ADD_FAILURE();
    } catch (const KestrumError& e) {
        EXPECT_STREQ(e.what(), "Diagrams: span 2 is 0 m; every span must be longer than 0.");
    }
    try {
        DrawDiagram(storey, {}, DiagramQuantity::Moment, {}, canvas, 900, 700);
        ADD_FAILURE();
    } catch (const KestrumError& e) {
        EXPECT_STREQ(e.what(), "Diagrams: storey 2 is -3.5 m high; every storey must be higher "
                               "than 0.");
    }
    EXPECT_TRUE(canvas.lines.empty() && canvas.labels.empty());
}

// Rounding comes first and can carry into a new digit: 999.96 becomes 1000, and 999950 becomes 1E6
// where 123456.7 is still written out as 123500. At the small end 0.000123456 keeps its plain form
// but 0.00004 turns to 4E-5. Negative zero loses its sign.
TEST(DrawDiagram, ValuesAreWrittenWithFourSignificantDigitsAtMost) {
    // clang-format off
    const std::pair<double, const char*> cases[] = {
        {1280, "1280"}, {-3600, "-3600"}, {123456.7, "123500"}, {1523.456, "1523"},
        {21567, "21570"}, {12.3456, "12.35"}, {0.5, "0.5"}, {-0.000123456, "-0.0001235"},
        {0, "0"}, {-0.0, "0"}, {-0.00004, "-4E-5"}, {999.96, "1000"}, {999950, "1E6"},
        {483664913473, "4.837E11"}, {-2.5e7, "-2.5E7"}, {6e-12, "6E-12"},
    };
    // clang-format on
    for (const auto& [value, text] : cases)
        EXPECT_EQ(DiagramValueText(value), text) << value;
    // Within a billionth of the largest of its kind a value is rounding noise.
    EXPECT_EQ(DiagramValueText(6e-12, 1056), "0");
    // A billionth of 1056 is about 1.06E-6. The 6e-12 above lies below that and is written as 0,
    // while 2e-6 lies above it and keeps its digits.
    EXPECT_EQ(DiagramValueText(-2e-6, 1056), "-2E-6");
}

namespace {

// The distance between a label's box and a member's line, in pixels.
double distance(const Label& l, Point a, Point b) {
    // The gap between two intervals on one axis, 0 where they meet or overlap; p and q may come in
    // either order. A box from 10 to 40 and a vertical line at 50 give max(0, 50 - 40, 10 - 50) =
    // 10.
    const auto gap = [](double lo, double hi, double p, double q) {
        return std::max({0.0, std::min(p, q) - hi, lo - std::max(p, q)});
    };
    // Members run level or upright, so a member's line fills its own bounding box and the two gaps
    // give the true distance: 3 across and 4 down make 5.
    return std::hypot(gap(l.x, l.x + l.width, a.x, b.x), gap(l.y, l.y + l.height, a.y, b.y));
}

// Takes its argument by value because the prefix is cut off it. It goes by the characters alone,
// so any other text made up of digits passes too, and callers that must tell them apart also look
// at the font colour.
bool isValue(std::string text) {
    if (text.starts_with("\u03A3M="))
        text.erase(0, 4);
    return !text.empty() && text.find_first_not_of("-0123456789.E") == std::string::npos;
}

// A member as it lies in the picture. For a beam, line is the one at its left end.
struct Member {
    bool beam;
    int line, storey;
    Point a, b; // in pixels: a beam from left to right, a column from top to bottom
};

// Each storey adds one beam fewer than it has columns: smallFrame, with 3 lines and 2 storeys,
// gives 2 * (2 + 3) = 10 members.
std::vector<Member> members(const Drawn& d, const FrameModel& m) {
    std::vector<Member> all;
    for (int k = 1; k <= m.StoreyCount; ++k) {
        for (int j = 1; j < m.AxisCount; ++j)
            all.push_back(
                {true, j, k, pixel(d.scale, node(m, j, k)), pixel(d.scale, node(m, j + 1, k))});
        for (int i = 1; i <= m.AxisCount; ++i)
            all.push_back(
                {false, i, k, pixel(d.scale, node(m, i, k)), pixel(d.scale, node(m, i, k + 1))});
    }
    return all;
}

// Labels found in the picture against labels the diagrams asked for. The two are equal when none
// was left out for want of room.
struct Written {
    std::size_t drawn = 0, values = 0;
};

// Every value written lies within its own member's length, nearer to that member than to any
// other, in the half of it its end is in, and no member's line crosses it.
Written checkLabelsOnTheirMembers(const FrameModel& m, const std::vector<MemberDiagram>& diagrams,
                                  DiagramQuantity q, int width, int height) {
    // The largest magnitude for each prefix, since noise is judged against values of the same
    // kind: accumulated column moments are not measured against plain ones. A prefix met for the
    // first time starts at 0.
    std::map<std::string, double> largest;
    Written written;
    for (const MemberDiagram& d : diagrams)
        for (const DiagramLabel& l : d.labels) {
            largest[l.prefix] = std::max(largest[l.prefix], std::abs(l.value));
            ++written.values;
        }
    Drawn d;
    d.scale = DrawDiagram(m, diagrams, q, ElasticSections{}, d.canvas, width, height);
    const std::vector<Member> all = members(d, m);
    for (const Label& label : d.canvas.labels) {
        // Texts that do not read as a number are no member's value. Those in this one font colour
        // are passed over even when they do.
        if (!isValue(label.text) || label.font == 0x303030)
            continue;
        ++written.drawn;
        SCOPED_TRACE(label.text);
        // Hides the function near within this loop. It holds pointers into all, which must not
        // change meanwhile.
        std::vector<std::pair<double, const Member*>> near;
        for (const Member& member : all)
            near.push_back({distance(label, member.a, member.b), &member});
        std::sort(near.begin(), near.end(),
                  [](const auto& x, const auto& y) { return x.first < y.first; });
        EXPECT_GT(near[0].first, 0) << "no member's line crosses a label";
        // Half a pixel of margin, so that a reader need not guess between two members. Index 1
        // exists because even the smallest frame with a beam has two columns as well.
        EXPECT_GT(near[1].first - near[0].first, 0.5) << "one member is nearest";
        const Member& own = *near[0].second;
        // Everything is measured along the member from its start, across for a beam and down for a
        // column, so one pair of checks does for both.
        const double length = own.beam ? own.b.x - own.a.x : own.b.y - own.a.y;
        const double from = own.beam ? label.x - own.a.x : label.y - own.a.y;
        const double to = from + (own.beam ? label.width : label.height);
        EXPECT_TRUE(from > 0 && to < length) << "within the member's own length";
        const bool elastic = label.font == ElasticColor;
        bool found = false;
        for (const MemberDiagram& md : diagrams)
            if (md.isBeam == own.beam && md.line == own.line && md.storey == own.storey &&
                IsElastic(md.source) == elastic)
                for (const DiagramLabel& l : md.labels) {
                    // A value belonging to the start must begin in the first half, one belonging
                    // to the end must finish in the second. On a member 100 pixels long, a start
                    // label may begin at 49 but not at 50. Values in between may stand anywhere
                    // along it.
                    const bool half = l.at <= 0   ? from < length / 2
                                      : l.at >= 1 ? to > length / 2
                                                  : true;
                    // The number must be rounded and judged for noise just as the drawing does it,
                    // hence the same largest value. One matching entry of this member is enough.
                    found = found ||
                            (half &&
                             label.text == l.prefix + DiagramValueText(l.value, largest[l.prefix]));
                }
        EXPECT_TRUE(found) << (own.beam ? "beam " : "column ") << own.line << "-" << own.storey;
    }
    return written;
}

// The same check for the diagrams of the beam loads. Lateral diagrams are made by their own
// function and go to the overload that takes a list.
Written checkLabelsOnTheirMembers(const FrameModel& m, DiagramQuantity q, DiagramAnalysis a,
                                  int width, int height) {
    return checkLabelsOnTheirMembers(m, Diagrams(m, a, q), q, width, height);
}

} // namespace

TEST(DrawDiagram, EveryValueIsWrittenBesideItsOwnMemberOrLeftOut) {
    const FrameModel twenty = twentyByTwenty();
    const FrameModel startUp = Analysed(StartupFrame()), irregular = irregularFrame();
    for (DiagramQuantity q :
         {DiagramQuantity::Moment, DiagramQuantity::Shear, DiagramQuantity::Axial})
        for (DiagramAnalysis a :
             {DiagramAnalysis::Approximate, DiagramAnalysis::Elastic, DiagramAnalysis::Both}) {
            SCOPED_TRACE(testing::Message() << "quantity " << int(q) << ", analysis " << int(a));
            // On a small frame in a window of its size, every value has room.
            for (const FrameModel* m : {&startUp, &irregular}) {
                const Written w = checkLabelsOnTheirMembers(*m, q, a, 860, 600);
                // With both analyses overlaid, twice the labels compete for the same room and some
                // may be left out. Those that are drawn have still passed the checks on their
                // place.
                if (a != DiagramAnalysis::Both) {
                    EXPECT_EQ(w.drawn, w.values);
                }
            }
            // A large frame fitted to the window shows some, zoomed in more.
            const Written fitted = checkLabelsOnTheirMembers(twenty, q, a, 1000, 800);
            const Written zoomed = checkLabelsOnTheirMembers(twenty, q, a, 4000, 3200);
            EXPECT_GT(fitted.drawn, 0u);
            // Four times the width and height give the same members more room, so more of their
            // values must appear.
            EXPECT_GT(zoomed.drawn, fitted.drawn);
        }
}

TEST(DrawDiagram, RoundingNoiseIsWrittenAsZero) {
    // Two equal bays, heavily loaded: the middle column carries no moment and no shear but
    // for rounding.
    FrameModel m = StartUpFrame(3, 2);
    for (auto& storeys : m.BeamLoad)
        storeys.fill(1e5);
    // The loads were changed after the frame was made, so its results have to be computed again
    // before it is drawn.
    m = Analysed(m);
    for (DiagramQuantity q :
         {DiagramQuantity::Moment, DiagramQuantity::Shear, DiagramQuantity::Axial}) {
        const Drawn d = draw(m, q, DiagramAnalysis::Elastic, 1600, 1200);
        // A leftover of rounding would show up as something like 6E-12. Looking for the negative
        // exponent finds it without knowing which member it belongs to.
        for (const Label& l : d.canvas.labels)
            EXPECT_EQ(l.text.find("E-"), std::string::npos) << l.text;
    }
}

// Frames whose values or sizes lie at the ends of the number range.
TEST(DrawDiagram, NoCoordinateIsNonFiniteOrBeyondAnInt) {
    FrameModel tinyLoads = StartupFrame(), longSpans = FrameOf({4e154, 4e154}, {3, 3});
    // Below about 2.2e-308, the smallest normal double. Values this small would need a scale
    // beyond the range of numbers to become visible.
    for (auto& storeys : tinyLoads.BeamLoad)
        storeys.fill(1e-310);
    // With spans of 4e154 the square is 1.6e309, so the two moments are 0.08 * 1.6e309 = 1.28e308
    // and 0.045 * 1.6e309 = 7.2e307. Each fits in a double, but their sum of 2e308 is past the
    // limit of about 1.8e308.
    for (auto& storeys : longSpans.BeamLoad)
        storeys.fill(1); // the approximate moments' sum, +M+ plus -M-, overflows
    struct Case {
        const char* name;
        FrameModel frame;
        // Null where no particular reason is expected; the coordinates are checked all the same.
        const char* why; // the legend's reason for leaving the approximate moments out
    };
    const Case cases[] = {
        {"spans of 4e154 m", Analysed(longSpans),
         "Curves not drawn: some values are beyond the range of numbers."},
        {"loads of 1e-310 kg/m", Analysed(tinyLoads),
         "Curves not drawn: the values are too small to be drawn to scale."},
        {"spans of 1e-320 m", Analysed(FrameOf({1e-320, 1e-320}, {3, 3})), nullptr},
    };
    for (const Case& c : cases)
        for (DiagramQuantity q :
             {DiagramQuantity::Moment, DiagramQuantity::Shear, DiagramQuantity::Axial})
            for (DiagramAnalysis a : {DiagramAnalysis::Approximate, DiagramAnalysis::Elastic}) {
                SCOPED_TRACE(testing::Message()
                             << c.name << ", quantity " << int(q) << ", analysis " << int(a));
                std::vector<MemberDiagram> diagrams;
                try {
                    // A refusal here, while the curves are computed, just ends this combination.
                    // One thrown by DrawDiagram further down is not caught and fails the test.
                    diagrams = Diagrams(c.frame, a, q);
                } catch (const KestrumError&) {
                    continue; // outside the elastic check's domain
                }
                Drawn d;
                d.scale = DrawDiagram(c.frame, diagrams, q, {}, d.canvas, 900, 700);
                // Canvas calls take whole pixels, and turning a double outside the range of int
                // into an int is undefined behaviour in C++. The bounds therefore matter as much
                // as finiteness.
                for (double v : d.canvas.coordinates)
                    ASSERT_TRUE(std::isfinite(v) && v >= INT_MIN && v <= INT_MAX) << v;
                // The scale has to stay usable for callers even when the curves were left out.
                EXPECT_TRUE(std::isfinite(d.scale.pixelsPerUnit));
                if (c.why && q == DiagramQuantity::Moment && a == DiagramAnalysis::Approximate) {
                    EXPECT_TRUE(std::any_of(d.canvas.labels.begin(), d.canvas.labels.end(),
                                            [&](const Label& l) { return l.text == c.why; }));
                }
            }
    // A frame wider than the largest number has no scale at all.
    RecordingCanvas canvas;
    try {
        // The two spans add up to 2e308, which overflows to infinity, so no finite number of
        // pixels a metre can fit the frame.
        DrawDiagram(FrameOf({1e308, 1e308}, {3}), {}, DiagramQuantity::Moment, {}, canvas, 900,
                    700);
        ADD_FAILURE();
    } catch (const KestrumError& e) {
        EXPECT_STREQ(e.what(), "Diagrams: the frame is too large to be drawn to scale.");
    }
    // Nothing at all was drawn before the refusal, not even an outline or a text.
    EXPECT_TRUE(canvas.coordinates.empty());
}

TEST(DrawDiagram, TheLegendStatesTheElasticSections) {
    const FrameModel m = smallFrame();
    ElasticSections sections;
    // Two numbers and the switch are changed and the rest left at the defaults, so the legend must
    // mix given and default values correctly.
    sections.E = 3e10;
    sections.BeamInertia = 0.0054;
    sections.AxialDeformation = false;
    const auto legend = [&](DiagramAnalysis a) {
        RecordingCanvas canvas;
        // The same sections go to the calculation and to the drawing. The legend would otherwise
        // describe a different frame from the one whose curves are shown.
        DrawDiagram(m, Diagrams(m, a, DiagramQuantity::Moment, sections), DiagramQuantity::Moment,
                    sections, canvas, 900, 700);
        std::vector<std::string> texts;
        // Takes the line that begins with "sections: " and the label recorded right after it, so
        // the two must be written one after the other. Without such a line the list stays empty,
        // which is what the approximate analysis is expected to give.
        for (auto l = canvas.labels.begin(); l != canvas.labels.end(); ++l)
            if (l->text.starts_with("sections: ") && l + 1 != canvas.labels.end())
                texts = {l->text, (l + 1)->text};
        return texts;
    };
    EXPECT_EQ(legend(DiagramAnalysis::Elastic),
              (std::vector<std::string>{
                  "sections: E = 3e+10 kg/m\u00B2, axial deformation off",
                  "beams A = 0.15 m\u00B2, I = 0.0054 m\u2074; columns A = 0.16 m\u00B2, I = "
                  "0.00213333 m\u2074"}));
    EXPECT_EQ(legend(DiagramAnalysis::Approximate), std::vector<std::string>{});
}

// The table, the files and the diagrams give a quantity one sign: a beam's axial force is T,
// tension positive, a column's N, compression positive.
TEST(DiagramCurves, AxialForcesKeepTheSignsOfTheTableAndTheFiles) {
    FrameModel m = StartupFrame();
    m.BeamLoad[1][5] = 3000; // an unequal load, so that the beams carry axial force
    const ElasticResults r = SolveElastic(m, ElasticSections{});
    int beams = 0;
    for (const MemberDiagram& d : ElasticDiagrams(m, r, DiagramQuantity::Axial)) {
        const double expected =
            d.isBeam ? r.Beam[d.line][d.storey].T : r.Column[d.line][d.storey].N;
        // Compared exactly, as a value along the curve should be the solver's own number and not
        // one worked out again.
        for (const DiagramValue& v : d.curve)
            EXPECT_EQ(v.value, expected) << d.isBeam << " " << d.line << " " << d.storey;
        beams += d.isBeam && expected != 0;
    }
    // A zero has no sign worth checking, so at least one beam must carry a real axial force for
    // this test to prove anything about beams.
    EXPECT_GT(beams, 0);
}

namespace {

// The irregular frame under lateral forces at its three levels, one of them against the others.
FrameModel lateralFrame() {
    // The lateral loads are added after the beam loads have been analysed; the tests pass the
    // model on to the lateral solvers themselves. Summed from the top, the storeys carry 3000,
    // 5000 and 4500.
    FrameModel m = irregularFrame();
    m.LateralLoad[1] = 3000;
    m.LateralLoad[2] = 2000;
    m.LateralLoad[3] = -500;
    return m;
}

ElasticResults elasticLateral(const FrameModel& m) {
    // A named local, because the span merely points at it and needs it alive until SolveCases
    // returns. One case goes in, so the first result is the one wanted.
    const ElasticLoads loads = LateralLoadsOf(m);
    ElasticSolver solver;
    return solver.SolveCases(m, ElasticSections{}, std::span(&loads, 1)).front();
}

// Each moment diagram runs straight from the results' value at one end to that at the other,
// labelled there; a method's passes through zero at its mid-span or mid-height hinge.
template <typename Results>
void expectStraightMoments(const FrameModel& m, const std::vector<MemberDiagram>& diagrams,
                           const Results& r, bool hinged) {
    // A storey has one beam fewer than it has lines, and as many columns as lines: with 4 lines
    // and 3 storeys that is 7 * 3 = 21 diagrams.
    ASSERT_EQ(diagrams.size(), std::size_t((2 * m.AxisCount - 1) * m.StoreyCount));
    for (const MemberDiagram& d : diagrams) {
        SCOPED_TRACE(testing::Message()
                     << (d.isBeam ? "beam " : "column ") << d.line << "-" << d.storey);
        // Both entries are bound whatever the member is, but only the one that fits its kind is
        // read.
        const auto& beam = r.Beam[d.line][d.storey];
        const auto& column = r.Column[d.line][d.storey];
        const double from = d.isBeam ? beam.MLeft : column.MTop;
        const double to = d.isBeam ? beam.MRight : column.MBottom;
        // There must be vertices between the ends, or the straight-line check below would compare
        // nothing but the two end values.
        ASSERT_GT(d.curve.size(), 2u);
        EXPECT_EQ(d.curve.front().value, from);
        EXPECT_EQ(d.curve.back().value, to);
        for (const DiagramValue& v : d.curve)
            EXPECT_NEAR(v.value, from + (to - from) * v.at, 1e-12 * std::abs(from - to));
        if (hinged) {
            const auto middle = std::find_if(d.curve.begin(), d.curve.end(),
                                             [](const DiagramValue& v) { return v.at == 0.5; });
            ASSERT_NE(middle, d.curve.end());
            // Exactly 0, not nearly: the hinge has to be set as zero and not left as the
            // difference of two rounded numbers.
            EXPECT_EQ(middle->value, 0);
        }
        ASSERT_EQ(d.labels.size(), 2u);
        EXPECT_EQ(d.labels[0].value, from);
        EXPECT_EQ(d.labels[1].value, to);
    }
}

// The texts of the legend, below the frame: those written in the left margin.
std::vector<std::string> legendOf(const Drawn& d) {
    // Texts keep the order in which they were written, so the first entry is the legend's first
    // line.
    std::vector<std::string> texts;
    for (const Label& l : d.canvas.labels)
        if (l.x <= 8 + 12 && !isValue(l.text))
            texts.push_back(l.text);
    return texts;
}

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    // Compares whole texts; a legend line that merely includes the wanted words does not count.
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace

TEST(DiagramCurves, LateralMomentsRunStraightBetweenTheEndValuesOfTheResults) {
    const FrameModel m = lateralFrame();
    for (LateralMethod method : {LateralMethod::Portal, LateralMethod::Cantilever}) {
        SCOPED_TRACE(testing::Message() << "method " << int(method));
        const LateralResults r = SolveLateral(m, method);
        // The template reads the lateral and the elastic results alike, as both name their end
        // moments MLeft, MRight, MTop and MBottom. The last argument asks for the hinge.
        expectStraightMoments(m, LateralDiagrams(m, r, method, DiagramQuantity::Moment), r, true);
        EXPECT_EQ(LateralDiagrams(m, DiagramAnalysis::Approximate, method, DiagramQuantity::Moment)
                      .front()
                      .source,
                  method == LateralMethod::Portal ? DiagramSource::Portal
                                                  : DiagramSource::Cantilever);
    }
    const ElasticResults elastic = elasticLateral(m);
    // The elastic solution puts no hinge at the middle, so its moments need to be straight but not
    // zero there.
    expectStraightMoments(m, LateralDiagrams(m, elastic, DiagramQuantity::Moment), elastic, false);

    // Drawn to scale: the portal beam moments from M_left down through the hinge to M_right,
    // the column moments from M_top to M_bottom, on the tension side.
    const LateralResults portal = SolveLateral(m, LateralMethod::Portal);
    Drawn d;
    d.scale = DrawDiagram(m,
                          LateralDiagrams(m, DiagramAnalysis::Approximate, LateralMethod::Portal,
                                          DiagramQuantity::Moment),
                          DiagramQuantity::Moment, ElasticSections{}, d.canvas, 900, 700);
    // Scaled to a beam moment in the lowest storey. It is looser than the check on the curves
    // themselves because these values have passed through pixels and back.
    const double tolerance = 1e-6 * std::abs(portal.Beam[1][3].MLeft);
    for (int k = 1; k <= 3; ++k)
        for (int j = 1; j <= 3; ++j) {
            SCOPED_TRACE(testing::Message() << "beam " << j << "-" << k);
            const LateralBeam& b = portal.Beam[j][k];
            const auto at = [&](double t) {
                return beamOrdinate(d, m, j, k, t, DiagramQuantity::Moment).value();
            };
            EXPECT_NEAR(at(0), b.MLeft, tolerance);
            EXPECT_NEAR(at(0.5), 0, tolerance);
            EXPECT_NEAR(at(1), b.MRight, tolerance);
        }
    const LateralColumn& c = portal.Column[4][3];
    const Point top = pixel(d.scale, node(m, 4, 3)), foot = pixel(d.scale, node(m, 4, 4));
    const Line* l = diagramOf(d, top, foot, ApproximateColor);
    ASSERT_NE(l, nullptr);
    // A positive moment is drawn to the left, so the vertex has the smaller x. The foot's vertex
    // is counted from the end of the line, since the one at the hinge makes it longer than the
    // elastic column's four points.
    EXPECT_NEAR((top.x - l->points[1].x) / d.scale.pixelsPerUnit, c.MTop, tolerance);
    EXPECT_NEAR((top.x - l->points[l->points.size() - 2].x) / d.scale.pixelsPerUnit, c.MBottom,
                tolerance);
}

TEST(DiagramCurves, LateralShearsAndAxialForcesAreTheResultsAlongEachMember) {
    const FrameModel m = lateralFrame();
    const LateralResults r = SolveLateral(m, LateralMethod::Cantilever);
    for (DiagramQuantity q : {DiagramQuantity::Shear, DiagramQuantity::Axial})
        for (const MemberDiagram& d : LateralDiagrams(m, r, LateralMethod::Cantilever, q)) {
            const LateralBeam& b = r.Beam[d.line][d.storey];
            const LateralColumn& c = r.Column[d.line][d.storey];
            // Lateral loads act at the levels and not along the members, so shear and axial force
            // are constant and one number stands for the whole member. For a beam's shear that is
            // the value at its left end.
            const double expected =
                q == DiagramQuantity::Shear ? (d.isBeam ? b.VLeft : c.V) : (d.isBeam ? b.T : c.N);
            for (const DiagramValue& v : d.curve)
                EXPECT_EQ(v.value, expected) << int(q) << " " << d.isBeam << " " << d.line;
            // A constant is written once, where a moment has a label at either end.
            ASSERT_EQ(d.labels.size(), 1u);
            EXPECT_EQ(d.labels[0].value, expected);
        }
}

TEST(DrawDiagram, BothLateralAnalysesAreDrawnOverlaidAndTheLegendNamesTheCaseAndMethod) {
    const FrameModel m = lateralFrame();
    for (LateralMethod method : {LateralMethod::Portal, LateralMethod::Cantilever}) {
        SCOPED_TRACE(testing::Message() << "method " << int(method));
        Drawn d;
        d.scale = DrawDiagram(
            m, LateralDiagrams(m, DiagramAnalysis::Both, method, DiagramQuantity::Moment),
            DiagramQuantity::Moment, ElasticSections{}, d.canvas, 900, 700);
        // Each member must have a curve in both colours, beams and columns alike, which shows that
        // neither analysis replaced the other.
        for (int k = 1; k <= 3; ++k) {
            for (int j = 1; j <= 3; ++j)
                for (Color colour : {ApproximateColor, ElasticColor})
                    EXPECT_NE(diagramOf(d, pixel(d.scale, node(m, j, k)),
                                        pixel(d.scale, node(m, j + 1, k)), colour),
                              nullptr)
                        << "beam " << j << "-" << k;
            for (int i = 1; i <= 4; ++i)
                for (Color colour : {ApproximateColor, ElasticColor})
                    EXPECT_NE(diagramOf(d, pixel(d.scale, node(m, i, k)),
                                        pixel(d.scale, node(m, i, k + 1)), colour),
                              nullptr)
                        << "column " << i << "-" << k;
        }
        const std::vector<std::string> legend = legendOf(d);
        const DiagramSource source =
            method == LateralMethod::Portal ? DiagramSource::Portal : DiagramSource::Cantilever;
        EXPECT_EQ(legend.front(), LateralCaseLine());
        // The key lines come from SourceKey, so the test follows their wording while still
        // requiring that the right method is named.
        for (const std::string& key : SourceKey(source, DiagramQuantity::Moment, {}))
            EXPECT_TRUE(contains(legend, key)) << key;
        EXPECT_TRUE(contains(legend, "elastic (direct stiffness)"));
        EXPECT_FALSE(contains(legend, "approximate (0.1-span beams)"));
    }
    // The beam loads' legend says nothing of a load case, as always.
    EXPECT_FALSE(
        contains(legendOf(draw(m, DiagramQuantity::Moment, 900, 700, true)), LateralCaseLine()));
}

TEST(DrawDiagram, AFrameWithoutLateralLoadsDrawsZerosInTheLateralCase) {
    // smallFrame sets no lateral loads, so the solvers run on a case in which nothing acts.
    const FrameModel m = smallFrame();
    for (DiagramQuantity q :
         {DiagramQuantity::Moment, DiagramQuantity::Shear, DiagramQuantity::Axial})
        for (DiagramAnalysis a :
             {DiagramAnalysis::Approximate, DiagramAnalysis::Elastic, DiagramAnalysis::Both}) {
            SCOPED_TRACE(testing::Message() << "quantity " << int(q) << ", analysis " << int(a));
            const std::vector<MemberDiagram> diagrams =
                LateralDiagrams(m, a, LateralMethod::Cantilever, q);
            // The comparison accepts negative zero as well. The check on the labels below makes
            // sure that no minus sign reaches the picture.
            for (const MemberDiagram& d : diagrams)
                for (const DiagramValue& v : d.curve)
                    ASSERT_EQ(v.value, 0);
            Drawn d;
            d.scale = DrawDiagram(m, diagrams, q, ElasticSections{}, d.canvas, 900, 700);
            int values = 0;
            // The colours of the curves pick out member values; other numbers in the picture,
            // which need not be 0, are written in another colour.
            for (const Label& l : d.canvas.labels)
                if ((l.font == ApproximateColor || l.font == ElasticColor) && isValue(l.text)) {
                    EXPECT_EQ(l.text, "0");
                    ++values;
                }
            // Without this, a picture that showed no values would pass.
            EXPECT_GT(values, 0);
            EXPECT_EQ(legendOf(d).front(), LateralCaseLine());
        }
}

TEST(DrawDiagram, LateralValuesAreWrittenBesideTheirOwnMembers) {
    // Built in a lambda so that the model can be const although its loads are filled in by a loop.
    // They grow from 100 at the top level to 2000 at the lowest.
    const FrameModel m = lateralFrame(), twenty = [] {
        FrameModel f = twentyByTwenty();
        for (int k = 1; k <= 20; ++k)
            f.LateralLoad[k] = 100.0 * k;
        return f;
    }();
    for (DiagramQuantity q :
         {DiagramQuantity::Moment, DiagramQuantity::Shear, DiagramQuantity::Axial})
        for (DiagramAnalysis a :
             {DiagramAnalysis::Approximate, DiagramAnalysis::Elastic, DiagramAnalysis::Both}) {
            SCOPED_TRACE(testing::Message() << "quantity " << int(q) << ", analysis " << int(a));
            const Written small = checkLabelsOnTheirMembers(
                m, LateralDiagrams(m, a, LateralMethod::Portal, q), q, 860, 600);
            // As for the beam loads, a single analysis on a small frame must find room for all its
            // values.
            if (a != DiagramAnalysis::Both) {
                EXPECT_EQ(small.drawn, small.values);
            }
            const Written large = checkLabelsOnTheirMembers(
                twenty, LateralDiagrams(twenty, a, LateralMethod::Portal, q), q, 1000, 800);
            EXPECT_GT(large.drawn, 0u);
        }
}

// A constant's value is written beside its curve, not over it, wherever along the member it goes.
TEST(DrawDiagram, LateralConstantsAreLabelledClearOfTheirCurves) {
    const FrameModel m = lateralFrame();
    for (DiagramQuantity q : {DiagramQuantity::Shear, DiagramQuantity::Axial}) {
        SCOPED_TRACE(testing::Message() << "quantity " << int(q));
        const std::vector<MemberDiagram> diagrams =
            LateralDiagrams(m, DiagramAnalysis::Approximate, LateralMethod::Portal, q);
        Drawn d;
        d.scale = DrawDiagram(m, diagrams, q, ElasticSections{}, d.canvas, 900, 700);
        // The first label is enough, as these two quantities have one per member. The result is
        // passed to DiagramValueText so that rounding noise is written here as it is in the
        // picture.
        double largest = 0;
        for (const MemberDiagram& md : diagrams)
            largest = std::max(largest, std::abs(md.labels.front().value));
        std::size_t checked = 0;
        for (const MemberDiagram& md : diagrams) {
            // The ends come from the drawing's own geometry, in metres, and are turned into pixels
            // like those of node.
            const auto [a, b] = DiagramFrame(m).Ends(MemberOf(md));
            const Line* curve =
                diagramOf(d, pixel(d.scale, a), pixel(d.scale, b), ApproximateColor);
            ASSERT_NE(curve, nullptr);
            // The extremes start at infinity on the wrong side, so the first point replaces all
            // four.
            double left = HUGE_VAL, right = -HUGE_VAL, top = HUGE_VAL, bottom = -HUGE_VAL;
            for (const Point& p : curve->points) {
                left = std::min(left, p.x);
                right = std::max(right, p.x);
                top = std::min(top, p.y);
                bottom = std::max(bottom, p.y);
            }
            // The member's own value, or that of another member with the same.
            const std::string text = DiagramValueText(md.labels.front().value, largest);
            for (const Label& l : d.canvas.labels)
                if (l.font == ApproximateColor && l.text == text) {
                    ++checked;
                    // The curve's box is drawn in by a pixel on each side, so a label that touches
                    // it or laps over by up to a pixel still passes.
                    EXPECT_FALSE(l.x < right - 1 && left + 1 < l.x + l.width && l.y < bottom - 1 &&
                                 top + 1 < l.y + l.height)
                        << text << " over the curve of " << (md.isBeam ? "beam " : "column ")
                        << md.line << "-" << md.storey;
                }
        }
        // Members with equal values match each other's labels and are counted more than once,
        // hence at least and not exactly. A smaller count would mean that some value was never
        // written.
        EXPECT_GE(checked, diagrams.size());
    }
}
