#include "diagrams/DrawDiagram.h"

#include "elastic/ElasticSolver.h"
#include "model/Analysis.h"
#include "numeric/Errors.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace kestrum;

namespace {

struct Line {
    Color pen;
    std::vector<Point> points;
};

struct Label {
    int x, y, width, height;
    Color font;
    std::string text;
};

// Keeps the diagram's lines with their colours, and its texts with the boxes they cover.
class RecordingCanvas : public Canvas {
public:
    std::vector<Line> lines;
    std::vector<Label> labels;
    Color pen = ColorBlack, font = ColorBlack;

    void SetPenColor(Color c) override { pen = c; }
    void SetBrushColor(Color) override {}
    void SetFontColor(Color c) override { font = c; }
    int FontSize() const override { return 8; }
    void Rectangle(int, int, int, int) override {}
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void TextOut(int x, int y, std::string_view text) override {
        const TextSize size = TextExtent(text);
        labels.push_back({x, y, size.width, size.height, font, std::string(text)});
    }
    void Polyline(std::span<const Point> points) override {
        lines.push_back({pen, {points.begin(), points.end()}});
    }
    void FillPolygon(std::span<const Point>) override {}
    TextSize TextExtent(std::string_view text) const override {
        return {6 * int(std::count_if(text.begin(), text.end(),
                                      [](char c) { return (c & 0xC0) != 0x80; })),
                12};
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
    m.BeamLoad[2][2] = -500;
    ComputeBeamResults(m);
    ComputeColumnResults(m);
    return m;
}

struct Drawn {
    RecordingCanvas canvas;
    DiagramScale scale;
};

// The approximate diagrams, with the elastic ones of the default sections overlaid on request.
Drawn draw(const FrameModel& m, DiagramQuantity q, int width = 900, int height = 700,
           bool elastic = false) {
    Drawn d;
    d.scale = DrawDiagram(
        m, Diagrams(m, elastic ? DiagramAnalysis::Both : DiagramAnalysis::Approximate, q), q,
        d.canvas, width, height);
    return d;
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

Point pixel(const DiagramScale& s, Point p) {
    return {s.origin.x + p.x * s.pixelsPerMetre, s.origin.y - p.y * s.pixelsPerMetre};
}

bool near(Point a, Point b) {
    return std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6;
}

// The diagram line of a member in a colour: the one closed on the member's two ends.
const Line* diagramOf(const Drawn& d, Point from, Point to, Color colour) {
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
    const Point a = pixel(d.scale, node(m, j, k)), b = pixel(d.scale, node(m, j + 1, k));
    const Line* l = diagramOf(d, a, b, colour);
    if (!l)
        return std::nullopt;
    const double x = a.x + at * (b.x - a.x);
    for (std::size_t i = 1; i + 1 < l->points.size(); ++i)
        if (std::abs(l->points[i].x - x) < 1e-6) {
            const double down = (l->points[i].y - a.y) / d.scale.pixelsPerUnit;
            return q == DiagramQuantity::Moment ? down : -down;
        }
    return std::nullopt;
}

} // namespace

TEST(DrawDiagram, ApproximateBeamOrdinatesFollowTheirFormulas) {
    const FrameModel m = smallFrame();
    const Drawn moment = draw(m, DiagramQuantity::Moment);
    const Drawn shear = draw(m, DiagramQuantity::Shear);
    struct Case {
        int j, k;
        double at;
        DiagramQuantity q;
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
        const double expected = c.coefficient * w * L * (isMoment ? L : 1);
        const auto drawn = beamOrdinate(isMoment ? moment : shear, m, c.j, c.k, c.at, c.q);
        ASSERT_TRUE(drawn.has_value());
        EXPECT_NEAR(*drawn, expected, 1e-9 * 0.08 * 2000 * 36);
    }
}

TEST(DrawDiagram, LargestOrdinateIsAShareOfTheSmallestBay) {
    const FrameModel m = smallFrame();
    for (DiagramQuantity q :
         {DiagramQuantity::Moment, DiagramQuantity::Shear, DiagramQuantity::Axial}) {
        const Drawn d = draw(m, q);
        double largest = 0;
        for (const Line& l : d.canvas.lines) {
            if (l.pen != ApproximateColor)
                continue;
            const Point base = l.points.front(), end = l.points.back();
            const bool beam = base.y == end.y;
            for (const Point& p : l.points)
                largest = std::max(largest, beam ? std::abs(p.y - base.y) : std::abs(p.x - base.x));
        }
        EXPECT_NEAR(largest, OrdinateShare * 3 * d.scale.pixelsPerMetre, 1e-9);
    }
}

TEST(DrawDiagram, ColumnsShowAxialForceAsDrawnAndTheAccumulatedMomentAsALabel) {
    const FrameModel m = smallFrame();
    // P of line 2 in storey 2: the shears of both beams of both storeys meeting it.
    const double p = 0.5 * (1000 * 4 + 2000 * 6 + 1500 * 4 - 500 * 6);
    const Drawn axial = draw(m, DiagramQuantity::Axial);
    const Point top = pixel(axial.scale, node(m, 2, 2)), foot = pixel(axial.scale, node(m, 2, 3));
    const Line* l = diagramOf(axial, top, foot, ApproximateColor);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->points.size(), 4u);
    for (const Point& q : {l->points[1], l->points[2]}) // compression to the left
        EXPECT_NEAR((top.x - q.x) / axial.scale.pixelsPerUnit, p, 1e-6);

    const Drawn moment = draw(m, DiagramQuantity::Moment);
    std::vector<std::string> columnLabels;
    for (const Label& label : moment.canvas.labels)
        if (label.text.starts_with("\u03A3M="))
            columnLabels.push_back(label.text.substr(4));
    // Line 1 takes the support moments of span 1 (720, then 1080), line 3 minus those of span 2
    // (3240, then -810), line 2 the differences, each summed from the top.
    std::sort(columnLabels.begin(), columnLabels.end());
    EXPECT_EQ(columnLabels,
              (std::vector<std::string>{"-2430", "-3240", "1800", "2520", "630", "720"}));
    for (const Line& line : moment.canvas.lines)
        EXPECT_FALSE(line.pen == ApproximateColor && line.points.front().x == line.points.back().x)
            << "no approximate column moment is drawn as a curve";
}

TEST(DrawDiagram, ElasticOrdinatesFollowTheElasticModel) {
    const FrameModel m = smallFrame();
    const ElasticResults r = SolveElastic(m, {});
    const Drawn d = draw(m, DiagramQuantity::Moment, 900, 700, true);
    for (auto [j, k] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{1, 2}, std::pair{2, 2}}) {
        SCOPED_TRACE(testing::Message() << "beam " << j << "-" << k);
        const ElasticBeam& b = r.Beam[j][k];
        const double w = m.BeamLoad[j][k], L = m.SpanLength[j];
        const double tolerance = 1e-9 * std::abs(w) * L * L;
        const auto at = [&, span = j, storey = k](double t) {
            return beamOrdinate(d, m, span, storey, t, DiagramQuantity::Moment, ElasticColor)
                .value();
        };
        EXPECT_NEAR(at(0), b.MLeft, tolerance);
        EXPECT_NEAR(at(1), b.MRight, tolerance);
        EXPECT_NEAR(at(0.5), (b.MLeft + b.MRight) / 2 + w * L * L / 8, tolerance);
        // The extreme, where the shear is zero: x* = L/2 + (M_right - M_left) / (w L).
        const double x = L / 2 + (b.MRight - b.MLeft) / (w * L);
        const double extreme = (b.MLeft + b.MRight) / 2 + w * L * L / 8 +
                               (b.MRight - b.MLeft) * (b.MRight - b.MLeft) / (2 * w * L * L);
        EXPECT_NEAR(at(x / L), extreme, tolerance);
        EXPECT_NEAR(extreme, w > 0 ? b.MMaxPos : b.MMin, tolerance);
    }
    // Columns: the end moments joined by a straight line, positive to the left.
    const ElasticColumn& c = r.Column[1][2];
    const Point top = pixel(d.scale, node(m, 1, 2)), foot = pixel(d.scale, node(m, 1, 3));
    const Line* l = diagramOf(d, top, foot, ElasticColor);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->points.size(), 4u);
    EXPECT_NEAR((top.x - l->points[1].x) / d.scale.pixelsPerUnit, c.MTop, 1e-6);
    EXPECT_NEAR((top.x - l->points[2].x) / d.scale.pixelsPerUnit, c.MBottom, 1e-6);
    EXPECT_GT(c.MTop, 0); // the outer face of line 1 in tension under the hogging beam end
}

TEST(DrawDiagram, LabelsNeverOverlapOnATwentyByTwentyFrame) {
    FrameModel m = StartupFrame();
    m.AxisCount = m.StoreyCount = 20;
    for (int i = 1; i <= 20; ++i) {
        m.SpanLength[i] = 3 + i % 3;
        m.StoreyHeight[i] = 3;
    }
    ComputeBeamResults(m);
    ComputeColumnResults(m);
    for (DiagramQuantity q :
         {DiagramQuantity::Moment, DiagramQuantity::Shear, DiagramQuantity::Axial}) {
        const Drawn d = draw(m, q, 1000, 800, true);
        const std::vector<Label>& labels = d.canvas.labels;
        EXPECT_GT(labels.size(), 100u);
        for (std::size_t a = 0; a < labels.size(); ++a)
            for (std::size_t b = a + 1; b < labels.size(); ++b) {
                const Label &p = labels[a], &r = labels[b];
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
    RecordingCanvas canvas;
    try {
        DrawDiagram(span, {}, DiagramQuantity::Moment, canvas, 900, 700);
        ADD_FAILURE();
    } catch (const KestrumError& e) {
        EXPECT_STREQ(e.what(), "Diagrams: span 2 is 0 m; every span must be longer than 0.");
    }
    try {
        DrawDiagram(storey, {}, DiagramQuantity::Moment, canvas, 900, 700);
        ADD_FAILURE();
    } catch (const KestrumError& e) {
        EXPECT_STREQ(e.what(), "Diagrams: storey 2 is -3.5 m high; every storey must be higher "
                               "than 0.");
    }
    EXPECT_TRUE(canvas.lines.empty() && canvas.labels.empty());
}

TEST(DrawDiagram, ValuesAreWrittenWithFourSignificantDigitsAtMost) {
    // clang-format off
    const std::pair<double, const char*> cases[] = {
        {1280, "1280"}, {-3600, "-3600"}, {123456.7, "123457"}, {1523.456, "1523"},
        {12.3456, "12.35"}, {0.5, "0.5"}, {-0.000123456, "-0.0001235"}, {0, "0"},
        {-0.0, "0"}, {-0.00004, "-4E-5"}, {999.96, "1000"},
    };
    // clang-format on
    for (const auto& [value, text] : cases)
        EXPECT_EQ(DiagramValueText(value), text) << value;
}
