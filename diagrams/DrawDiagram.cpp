#include "diagrams/DrawDiagram.h"

#include "diagrams/LabelPlacer.h"
#include "numeric/Errors.h"
#include "numeric/NumberText.h"

#include <algorithm>
#include <cmath>

namespace kestrum {

namespace {

constexpr Color FrameColor = 0x303030;
constexpr Color Background = ColorWhite;
constexpr Color ApproximateTint = 0xF6D5D5;
constexpr Color ElasticTint = 0xD3E2F5;
constexpr int Margin = 8;

// Where positive ordinates go from a member, in the frame's axes (X right, Y up).
Point normalOf(DiagramQuantity quantity, bool isBeam) {
    switch (quantity) {
    case DiagramQuantity::Moment: // the tension side: below a sagging beam, left of a column
        return isBeam ? Point{0, -1} : Point{-1, 0};
    case DiagramQuantity::Shear:
        return isBeam ? Point{0, 1} : Point{1, 0};
    case DiagramQuantity::Axial: // compression
        return isBeam ? Point{0, 1} : Point{-1, 0};
    }
    return {0, 0};
}

std::vector<std::string> legendLines(DiagramQuantity quantity) {
    switch (quantity) {
    case DiagramQuantity::Moment:
        return {"Bending moment, kg\u00B7m, drawn on the tension side",
                "beams: sagging +, hogging -; columns: + when the left face is in tension"};
    case DiagramQuantity::Shear:
        return {"Shear force, kg",
                "beams: + when the left part is pushed up, drawn above; columns: + when the "
                "column pushes its top joint right, drawn right"};
    case DiagramQuantity::Axial:
        return {"Axial force, kg, compression +", "drawn above beams and left of columns"};
    }
    return {};
}

// The key of an analysis's colour, and what its diagrams leave out or are not.
std::vector<std::string> sourceKey(DiagramSource source, DiagramQuantity quantity) {
    if (source == DiagramSource::Elastic)
        return {"elastic (direct stiffness)"};
    switch (quantity) {
    case DiagramQuantity::Moment:
        return {"approximate (0.1-span beams)",
                "\u03A3M beside a column: the beams' unbalanced support moments summed from the "
                "top storey, not a bending moment"};
    case DiagramQuantity::Shear:
        return {"approximate (half the load at each beam end); no column shear"};
    case DiagramQuantity::Axial:
        return {"approximate (beam end shears summed from the top); no beam axial force"};
    }
    return {};
}

// The frame's nodes: column line positions from line 1, beam levels from the base.
struct Geometry {
    std::vector<double> x, y; // x[i] for line i, y[k] for level k (y[StoreyCount + 1] = 0)
    double width = 0, height = 0, smallestBay = 0;

    explicit Geometry(const FrameModel& m) : x(m.AxisCount + 1, 0.0), y(m.StoreyCount + 2, 0.0) {
        smallestBay = HUGE_VAL;
        for (int j = 1; j < m.AxisCount; ++j) {
            x[j + 1] = x[j] + m.SpanLength[j];
            smallestBay = std::min(smallestBay, m.SpanLength[j]);
        }
        for (int k = m.StoreyCount; k >= 1; --k) {
            y[k] = y[k + 1] + m.StoreyHeight[k];
            smallestBay = std::min(smallestBay, m.StoreyHeight[k]);
        }
        width = x[m.AxisCount];
        height = y[1];
    }

    // The member's two ends: a beam from left to right, a column segment from top to bottom.
    std::pair<Point, Point> Ends(const MemberDiagram& d) const {
        if (d.isBeam)
            return {{x[d.line], y[d.storey]}, {x[d.line + 1], y[d.storey]}};
        return {{x[d.line], y[d.storey]}, {x[d.line], y[d.storey + 1]}};
    }
};

class Drawing {
public:
    Drawing(const FrameModel& m, DiagramQuantity quantity, Canvas& canvas, int width, int height)
        : m_(m), quantity_(quantity), canvas_(canvas), geometry_(m), width_(width), height_(height),
          textHeight_(canvas.TextExtent("0").height), placer_({0, 0, width, height}) {}

    DiagramScale Draw(const std::vector<MemberDiagram>& diagrams) {
        const bool approximate = present(diagrams, DiagramSource::Approximate);
        const bool elastic = present(diagrams, DiagramSource::Elastic);
        const std::vector<std::string> legend = legendLines(quantity_);
        std::size_t lines = legend.size();
        for (auto [source, shown] : {std::pair{DiagramSource::Approximate, approximate},
                                     std::pair{DiagramSource::Elastic, elastic}})
            lines += shown ? sourceKey(source, quantity_).size() : 0;
        const int legendTop = height_ - Margin - int(lines) * (textHeight_ + 2);
        layOut(diagrams, legendTop);

        canvas_.SetBrushColor(Background);
        canvas_.SetPenColor(Background);
        canvas_.Rectangle(0, 0, width_, height_);
        if (approximate != elastic)
            for (const MemberDiagram& d : diagrams)
                fill(d, approximate ? ApproximateTint : ElasticTint);
        drawFrame();
        for (const MemberDiagram& d : diagrams)
            outline(d);
        drawLegend(legend, approximate, elastic, legendTop);
        drawLabels(diagrams);
        return scale_;
    }

private:
    static bool present(const std::vector<MemberDiagram>& diagrams, DiagramSource source) {
        return std::any_of(diagrams.begin(), diagrams.end(),
                           [source](const MemberDiagram& d) { return d.source == source; });
    }

    // Fits the frame and its ordinates above the legend, leaving room for labels around them.
    void layOut(const std::vector<MemberDiagram>& diagrams, int legendTop) {
        double largest = 0;
        for (const MemberDiagram& d : diagrams)
            for (const DiagramValue& v : d.curve)
                largest = std::max(largest, std::abs(v.value));
        const double reach = reach_ = largest > 0 ? OrdinateShare * geometry_.smallestBay : 0;
        const int side = canvas_.TextExtent("-00000").width + Margin;
        const int below = 8 + textHeight_ + Margin; // support marks and column numbers
        const double room = width_ - 2.0 * side,
                     roomY = legendTop - Margin - 2.0 * textHeight_ - below;
        const double ppm = std::max(0.0, std::min(room / (geometry_.width + 2 * reach),
                                                  roomY / (geometry_.height + reach)));
        scale_.pixelsPerMetre = ppm;
        scale_.pixelsPerUnit = largest > 0 ? reach * ppm / largest : 0;
        scale_.origin = {side + (room - (geometry_.width + 2 * reach) * ppm) / 2 + reach * ppm,
                         Margin + 2.0 * textHeight_ + (geometry_.height + reach) * ppm};
    }

    Point pixel(Point p) const {
        return {scale_.origin.x + p.x * scale_.pixelsPerMetre,
                scale_.origin.y - p.y * scale_.pixelsPerMetre};
    }

    // The pixel of the diagram's ordinate at a position along the member.
    Point ordinate(const MemberDiagram& d, double at, double value) const {
        const auto [a, b] = geometry_.Ends(d);
        const Point base = pixel({a.x + at * (b.x - a.x), a.y + at * (b.y - a.y)});
        const Point n = normalOf(quantity_, d.isBeam);
        const double offset = value * scale_.pixelsPerUnit;
        return {base.x + n.x * offset, base.y - n.y * offset};
    }

    std::vector<Point> closedCurve(const MemberDiagram& d) const {
        std::vector<Point> points{ordinate(d, d.curve.front().at, 0)};
        for (const DiagramValue& v : d.curve)
            points.push_back(ordinate(d, v.at, v.value));
        points.push_back(ordinate(d, d.curve.back().at, 0));
        return points;
    }

    void fill(const MemberDiagram& d, Color tint) {
        if (d.curve.empty())
            return;
        canvas_.SetBrushColor(tint);
        canvas_.FillPolygon(closedCurve(d));
    }

    void outline(const MemberDiagram& d) {
        if (d.curve.empty())
            return;
        canvas_.SetPenColor(d.source == DiagramSource::Approximate ? ApproximateColor
                                                                   : ElasticColor);
        canvas_.Polyline(closedCurve(d));
    }

    void line(Point a, Point b) {
        const Point points[] = {pixel(a), pixel(b)};
        canvas_.Polyline(points);
    }

    void text(int x, int y, const std::string& s, Color color) {
        canvas_.SetFontColor(color);
        canvas_.SetBrushColor(Background);
        canvas_.TextOut(x, y, s);
        placer_.Reserve({x, y, canvas_.TextExtent(s).width, textHeight_});
    }

    void drawFrame() {
        const std::vector<double>&x = geometry_.x, &y = geometry_.y;
        canvas_.SetPenColor(FrameColor);
        for (int i = 1; i <= m_.AxisCount; ++i)
            line({x[i], y[1]}, {x[i], 0});
        for (int k = 1; k <= m_.StoreyCount; ++k)
            line({x[1], y[k]}, {x[m_.AxisCount], y[k]});
        for (int i = 1; i <= m_.AxisCount; ++i) {
            const Point foot = pixel({x[i], 0});
            const Point bar[] = {{foot.x - 8, foot.y}, {foot.x + 8, foot.y}};
            canvas_.Polyline(bar);
            for (int h = -8; h < 8; h += 4) {
                const Point hatch[] = {{foot.x + h + 4, foot.y}, {foot.x + h, foot.y + 5}};
                canvas_.Polyline(hatch);
            }
            const std::string number = FormatInteger(i);
            text(int(std::lround(foot.x)) - canvas_.TextExtent(number).width / 2,
                 int(std::lround(foot.y)) + 8, number, FrameColor);
        }
        // Storey numbers stand left of the first column line, clear of its labels.
        const int left = std::max(Margin, int(scale_.origin.x - reach_ * scale_.pixelsPerMetre) -
                                              canvas_.TextExtent("-00000").width - Margin -
                                              canvas_.TextExtent("20").width);
        for (int k = 1; k <= m_.StoreyCount; ++k) {
            const Point level = pixel({0, y[k]});
            text(left, int(std::lround(level.y)) - textHeight_ / 2, FormatInteger(k), FrameColor);
        }
    }

    void drawLegend(const std::vector<std::string>& lines, bool approximate, bool elastic,
                    int top) {
        int y = top;
        for (const std::string& s : lines) {
            text(Margin, y, s, FrameColor);
            y += textHeight_ + 2;
        }
        const auto key = [&](DiagramSource source, Color color) {
            canvas_.SetPenColor(color);
            canvas_.SetBrushColor(color);
            canvas_.Rectangle(Margin, y + 2, Margin + textHeight_ - 4, y + textHeight_ - 2);
            placer_.Reserve({Margin, y, textHeight_, textHeight_});
            for (const std::string& s : sourceKey(source, quantity_)) {
                text(Margin + textHeight_, y, s, color);
                y += textHeight_ + 2;
            }
        };
        if (approximate)
            key(DiagramSource::Approximate, ApproximateColor);
        if (elastic)
            key(DiagramSource::Elastic, ElasticColor);
    }

    // The most telling values first: extremes and constants, then ends, largest first.
    void drawLabels(const std::vector<MemberDiagram>& diagrams) {
        struct Item {
            const MemberDiagram* member;
            const DiagramLabel* label;
        };
        std::vector<Item> items;
        for (const MemberDiagram& d : diagrams)
            for (const DiagramLabel& l : d.labels)
                items.push_back({&d, &l});
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.label->rank != b.label->rank)
                return a.label->rank < b.label->rank;
            return std::abs(a.label->value) > std::abs(b.label->value);
        });
        for (const Item& item : items) {
            const MemberDiagram& d = *item.member;
            const DiagramLabel& l = *item.label;
            const bool drawn = !d.curve.empty();
            const Point at = ordinate(d, l.at, drawn ? l.value : 0);
            const Point n = normalOf(quantity_, d.isBeam);
            const double sign = drawn && l.value < 0 ? -1 : 1;
            const std::string s = l.prefix + DiagramValueText(l.value);
            const TextSize size = canvas_.TextExtent(s);
            const auto box =
                placer_.Place(at.x, at.y, sign * n.x, -sign * n.y, size.width, size.height);
            if (!box)
                continue;
            canvas_.SetFontColor(d.source == DiagramSource::Approximate ? ApproximateColor
                                                                        : ElasticColor);
            canvas_.SetBrushColor(Background);
            canvas_.TextOut(box->x, box->y, s);
        }
    }

    const FrameModel& m_;
    DiagramQuantity quantity_;
    Canvas& canvas_;
    Geometry geometry_;
    int width_, height_, textHeight_;
    LabelPlacer placer_;
    DiagramScale scale_;
    double reach_ = 0; // the largest ordinate, in metres of the frame
};

} // namespace

void CheckDiagramFrame(const FrameModel& m) {
    for (int j = 1; j < m.AxisCount; ++j)
        if (!(m.SpanLength[j] > 0))
            throw KestrumError("Diagrams: span " + FormatInteger(j) + " is " +
                               FormatNumber(m.SpanLength[j]) +
                               " m; every span must be longer than 0.");
    for (int k = 1; k <= m.StoreyCount; ++k)
        if (!(m.StoreyHeight[k] > 0))
            throw KestrumError("Diagrams: storey " + FormatInteger(k) + " is " +
                               FormatNumber(m.StoreyHeight[k]) +
                               " m high; every storey must be higher than 0.");
}

std::string DiagramValueText(double value) {
    const double magnitude = std::abs(value);
    const int decimals = magnitude >= 1000 || magnitude == 0
                             ? 0
                             : std::clamp(3 - int(std::floor(std::log10(magnitude))), 0, 12);
    const double unit = std::pow(10.0, decimals);
    const double rounded = std::round(value * unit) / unit;
    return FormatNumber(rounded == 0 ? 0.0 : rounded);
}

DiagramScale DrawDiagram(const FrameModel& model, const std::vector<MemberDiagram>& diagrams,
                         DiagramQuantity quantity, Canvas& canvas, int width, int height) {
    CheckDiagramFrame(model);
    return Drawing(model, quantity, canvas, width, height).Draw(diagrams);
}

} // namespace kestrum
