/*
 * Draws a frame with its force diagrams, legend and value labels onto a Canvas, after working out
 * one scale for the whole picture. A Drawing object does its layout in the constructor: it sorts
 * the diagrams by member and role, builds the legend, finds the largest ordinates that fit, then
 * fits frame and legend into the window. Draw paints in a fixed order, with labels last, since
 * each text drawn earlier reserves its box in the placer. CheckDiagramFrame must pass before a
 * Drawing is made, because the layout divides by the frame's dimensions.
 */
#include "diagrams/DrawDiagram.h"

#include "diagrams/DiagramFrame.h"
#include "diagrams/DiagramLegend.h"
#include "diagrams/LabelPlacer.h"
#include "numeric/Errors.h"
#include "numeric/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

namespace kestrum {

namespace {

constexpr Color FrameColor = 0x303030;
constexpr Color Background = ColorWhite;
constexpr Color ApproximateTint = 0xF6D5D5;
constexpr Color ElasticTint = 0xD3E2F5;
constexpr int Margin = 8;
constexpr double LabelGap = 3;  // between a label and its curve or member, in pixels
constexpr double LabelStep = 3; // how far a label slides along its member at a time
constexpr double Noise = 1e-9;  // of the largest value of a kind: below it a value prints as 0

// Sources share two colours by role, so the portal, cantilever and approximate diagrams all look
// alike and the legend's key tells them apart.
Color colorOf(DiagramSource source) {
    return IsElastic(source) ? ElasticColor : ApproximateColor;
}

// Where positive ordinates go from a member, in the frame's axes (X right, Y up).
Point normalOf(DiagramQuantity quantity, bool isBeam) {
    // The vectors have length 1 and are multiplied by a signed value, so a negative ordinate lands
    // on the opposite side without further cases. The legend describes these same directions in
    // words.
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

// How far a member's diagrams reach on each side of it, in units of the quantity.
struct Extents {
    double up = 0, down = 0, left = 0, right = 0;
};

// Keeps references to the model, the diagrams and the sections, and pointers to single diagrams,
// so all of these must outlive it and the diagram list must not change meanwhile. The constructor
// settles the layout; Draw does not change the scale.
class Drawing {
public:
    Drawing(const FrameModel& m, const std::vector<MemberDiagram>& diagrams,
            DiagramQuantity quantity, const ElasticSections& sections, const Canvas& measure,
            int width, int height, const std::vector<std::string>& caseLines)
        : m_(m), diagrams_(diagrams), quantity_(quantity), sections_(sections), frame_(m),
          width_(width), height_(height), textHeight_(measure.TextExtent("0").height),
          placer_({0, 0, width, height}) {
        for (const MemberDiagram& d : diagrams_) {
            // Both roles' diagrams of a member end up in one entry, so a label can later keep
            // clear of all the curves drawn on that member.
            members_[MemberOf(d)].push_back(&d);
            std::optional<DiagramSource>& role = IsElastic(d.source) ? elastic_ : approximate_;
            // The first source met in a role supplies that role's key; later diagrams of the role
            // use its colour without adding a key.
            if (!role)
                role = d.source;
            lateral_ = lateral_ || IsLateral(d.source);
        }
        legend_ = caseLines;
        if (lateral_)
            legend_.push_back(LateralCaseLine());
        for (const std::string& s : LegendLines(quantity_))
            legend_.push_back(s);
        // Marks where the lines in the frame's colour end and the coloured keys begin; drawLegend
        // goes by this index.
        commonLines_ = legend_.size();
        for (const std::optional<DiagramSource>& source : {approximate_, elastic_})
            if (source)
                for (const std::string& s : SourceKey(*source, quantity_, sections_))
                    legend_.push_back(s);
        // The ordinates come first: they fix how far diagrams stick out beyond the frame, and
        // whether the legend needs one more line to say that no curves are drawn. layOut uses
        // both.
        const double metresPerUnit = scaleOrdinates();
        layOut(measure, metresPerUnit);
        // Ordinates of a few pixels per unit can still be too many.
        if (noCurves_ == NoCurves::None && !std::isfinite(scale_.pixelsPerUnit)) {
            // Both factors can be finite and their product not: 1e307 metres per unit at 100
            // pixels per metre overflows. The layout is then done again without ordinates, with
            // the outer room given back to the frame and a legend line set aside for the message.
            noCurves_ = NoCurves::TooSmall;
            outerLeft_ = outerRight_ = outerTop_ = 0;
            layOut(measure, 0);
        }
    }

    DiagramScale Scale() const { return scale_; }

    void Draw(Canvas& canvas) {
        canvas.SetBrushColor(Background);
        canvas.SetPenColor(Background);
        canvas.Rectangle(0, 0, width_, height_);
        if (noCurves_ == NoCurves::None) {
            // Areas are tinted only when exactly one role is present, since the tint of a second
            // one would cover the first. Tints go under the frame and the outlines go over it, so
            // both lines stay visible.
            if (approximate_.has_value() != elastic_.has_value())
                for (const MemberDiagram& d : diagrams_)
                    fill(canvas, d, approximate_ ? ApproximateTint : ElasticTint);
        }
        drawFrame(canvas);
        if (noCurves_ == NoCurves::None)
            for (const MemberDiagram& d : diagrams_)
                outline(canvas, d);
        // The legend comes before the labels because its texts reserve their boxes, and a label
        // may only take a place that is still free.
        drawLegend(canvas);
        drawLabels(canvas);
    }

private:
    // The metres of ordinate per unit of the quantity: the largest that keeps facing diagrams
    // within their share of the bay or storey between them. Notes why there is none.
    double scaleOrdinates() {
        std::map<MemberId, Extents> extents;
        for (const MemberDiagram& d : diagrams_) {
            // Both are kept as magnitudes and start from 0: a curve from 30 to -10 gives pos = 30
            // and neg = 10, and one that stays positive has neg = 0.
            double pos = 0, neg = 0;
            for (const DiagramValue& v : d.curve) {
                // A single infinite or undefined value stops all the curves, as no common scale
                // could hold it. Members and legend are still drawn.
                if (!std::isfinite(v.value)) {
                    noCurves_ = NoCurves::NotFinite;
                    return 0;
                }
                pos = std::max(pos, v.value);
                neg = std::max(neg, -v.value);
            }
            const Point n = normalOf(quantity_, d.isBeam);
            Extents& e = extents[MemberOf(d)];
            // Translates signs into sides. Positive beam moments point down, so a beam with pos =
            // 30 and neg = 50 reaches 50 up and 30 down. Taking the maximum covers several
            // diagrams on one member.
            const bool along = d.isBeam ? n.y > 0 : n.x > 0;
            double& plus = d.isBeam ? e.up : e.right;
            double& minus = d.isBeam ? e.down : e.left;
            plus = std::max(plus, along ? pos : neg);
            minus = std::max(minus, along ? neg : pos);
        }
        // A member without diagrams counts as reaching nowhere, so the loops below need not know
        // which members have one.
        const auto of = [&](bool isBeam, int line, int storey) {
            const auto found = extents.find({isBeam, line, storey});
            return found == extents.end() ? Extents{} : found->second;
        };
        double perUnit = HUGE_VAL;
        bool limited = false; // by some value other than zero
        // An extent of 0 sets no limit and would divide by zero. The flag is needed because a tiny
        // extent can push room / extent to infinity, leaving perUnit as it started; without the
        // flag that would look like a frame of zeros.
        const auto limit = [&](double room, double extent) {
            if (extent > 0) {
                perUnit = std::min(perUnit, room / extent);
                limited = true;
            }
        };
        const int axes = m_.AxisCount, storeys = m_.StoreyCount;
        for (int k = 1; k <= storeys; ++k) {
            for (int j = 1; j < axes; ++j) {
                // Storey k lies between its own beam and the one below, so what hangs from the
                // upper and what rises from the lower share its height. With 3 m, 20 down and 10
                // up, the scale is at most FacingShare * 3 / 30. Below the lowest storey's beam is
                // the base, which has no diagram.
                const double below = k < storeys ? of(true, j, k + 1).up : 0;
                limit(FacingShare * m_.StoreyHeight[k], of(true, j, k).down + below);
                // Nothing faces the top beam from above or the outer columns from outside, so
                // these are held to a share of the storey or span next to them.
                if (k == 1)
                    limit(OuterShare * m_.StoreyHeight[1], of(true, j, 1).up);
                limit(FacingShare * m_.SpanLength[j],
                      of(false, j, k).right + of(false, j + 1, k).left);
            }
            limit(OuterShare * m_.SpanLength[1], of(false, 1, k).left);
            limit(OuterShare * m_.SpanLength[axes - 1], of(false, axes, k).right);
        }
        // This is no failure: noCurves_ stays None and the curves are drawn flat on their members.
        if (!limited) // every value is zero
            return 0;
        // An infinite scale means values too small to enlarge. Zero means values too large, as
        // when two facing extents of 1e308 add up to infinity and the room divided by that is 0.
        if (!std::isfinite(perUnit))
            noCurves_ = NoCurves::TooSmall;
        else if (!(perUnit > 0))
            noCurves_ = NoCurves::TooLarge;
        if (noCurves_ != NoCurves::None)
            return 0;
        // Turns the outward reaches into metres, so layOut can count them as part of the frame's
        // width and height.
        for (int k = 1; k <= storeys; ++k) {
            outerLeft_ = std::max(outerLeft_, of(false, 1, k).left * perUnit);
            outerRight_ = std::max(outerRight_, of(false, axes, k).right * perUnit);
        }
        for (int j = 1; j < axes; ++j)
            outerTop_ = std::max(outerTop_, of(true, j, 1).up * perUnit);
        return perUnit;
    }

    // Fits the frame and its ordinates above the legend, leaving room for labels around them.
    void layOut(const Canvas& measure, double metresPerUnit) {
        // The legend is anchored to the bottom edge and its top follows from its line count. Seven
        // lines of text 14 pixels high in a window of 760 start at 760 - 8 - 7 * 16 = 640.
        legendTop_ = height_ - Margin -
                     int(legend_.size() + (noCurves_ != NoCurves::None)) * (textHeight_ + 2);
        // Sets aside the width of a typical label on both sides, so that values beside the outer
        // columns find a place within the window.
        const int side = measure.TextExtent("-00000").width + Margin;
        const int below = 8 + textHeight_ + Margin; // support marks and column numbers
        const double room = width_ - 2.0 * side,
                     roomY = legendTop_ - Margin - 2.0 * textHeight_ - below;
        const double wide = frame_.Width() + outerLeft_ + outerRight_,
                     high = frame_.Height() + outerTop_;
        // One scale serves both directions, so the smaller ratio decides: 10 m in 800 pixels
        // allows 80, 7 m in 420 allows 60, and 60 is used. A window too small for legend and
        // margins gives a negative ratio, which becomes 0.
        const double ppm = std::max(0.0, std::min(room / wide, roomY / high));
        scale_.pixelsPerMetre = ppm;
        scale_.pixelsPerUnit = metresPerUnit * ppm;
        scale_.origin = {side + (room - wide * ppm) / 2 + outerLeft_ * ppm,
                         Margin + 2.0 * textHeight_ + high * ppm};
    }

    Point pixel(Point p) const {
        return {scale_.origin.x + p.x * scale_.pixelsPerMetre,
                scale_.origin.y - p.y * scale_.pixelsPerMetre};
    }

    // The pixel of the diagram's ordinate at a position along the member.
    Point ordinate(const MemberDiagram& d, double at, double value) const {
        const auto [a, b] = frame_.Ends(MemberOf(d));
        const Point base = pixel({a.x + at * (b.x - a.x), a.y + at * (b.y - a.y)});
        const Point n = normalOf(quantity_, d.isBeam);
        const double offset = value * scale_.pixelsPerUnit;
        // The normal points up for positive y while pixels count downwards, hence the minus here
        // and the plus for x.
        return {base.x + n.x * offset, base.y - n.y * offset};
    }

    // Adds a point of zero ordinate at each end, so the outline rises from the member and returns
    // to it. The curve must not be empty, as front() and back() are read; both callers check this.
    std::vector<Point> closedCurve(const MemberDiagram& d) const {
        std::vector<Point> points{ordinate(d, d.curve.front().at, 0)};
        for (const DiagramValue& v : d.curve)
            points.push_back(ordinate(d, v.at, v.value));
        points.push_back(ordinate(d, d.curve.back().at, 0));
        return points;
    }

    void fill(Canvas& canvas, const MemberDiagram& d, Color tint) const {
        if (d.curve.empty())
            return;
        canvas.SetBrushColor(tint);
        canvas.FillPolygon(closedCurve(d));
    }

    void outline(Canvas& canvas, const MemberDiagram& d) const {
        if (d.curve.empty())
            return;
        canvas.SetPenColor(colorOf(d.source));
        canvas.Polyline(closedCurve(d));
    }

    void line(Canvas& canvas, Point a, Point b) const {
        const Point points[] = {pixel(a), pixel(b)};
        canvas.Polyline(points);
    }

    void text(Canvas& canvas, int x, int y, const std::string& s, Color color) {
        canvas.SetFontColor(color);
        canvas.SetBrushColor(Background);
        canvas.TextOut(x, y, s);
        // Reserving the box here keeps value labels off the numbers and the legend.
        placer_.Reserve({x, y, canvas.TextExtent(s).width, textHeight_});
    }

    void drawFrame(Canvas& canvas) {
        canvas.SetPenColor(FrameColor);
        const int axes = m_.AxisCount, storeys = m_.StoreyCount;
        const double top = frame_.Height();
        // Column lines and levels are drawn as whole lines across the frame instead of member by
        // member; the sums of spans and heights put the members' ends on them.
        for (int i = 1; i <= axes; ++i)
            line(canvas, {frame_.X(i), top}, {frame_.X(i), 0});
        for (int k = 1; k <= storeys; ++k)
            line(canvas, {0, frame_.Y(k)}, {frame_.Width(), frame_.Y(k)});
        for (int i = 1; i <= axes; ++i) {
            const Point foot = pixel({frame_.X(i), 0});
            const Point bar[] = {{foot.x - 8, foot.y}, {foot.x + 8, foot.y}};
            canvas.Polyline(bar);
            // Four strokes, at -8, -4, 0 and 4, hang from the 16-pixel bar as the mark of a fixed
            // support.
            for (int h = -8; h < 8; h += 4) {
                const Point hatch[] = {{foot.x + h + 4, foot.y}, {foot.x + h, foot.y + 5}};
                canvas.Polyline(hatch);
            }
            const std::string number = FormatInteger(i);
            text(canvas, int(std::lround(foot.x)) - canvas.TextExtent(number).width / 2,
                 int(std::lround(foot.y)) + 8, number, FrameColor);
        }
        // Storey numbers stand left of the first column line, clear of its labels.
        const int left = std::max(
            Margin, int(scale_.origin.x - outerLeft_ * scale_.pixelsPerMetre) -
                        canvas.TextExtent("-00000").width - Margin - canvas.TextExtent("20").width);
        for (int k = 1; k <= storeys; ++k) {
            const Point level = pixel({0, frame_.Y(k)});
            text(canvas, left, int(std::lround(level.y)) - textHeight_ / 2, FormatInteger(k),
                 FrameColor);
        }
    }

    void drawLegend(Canvas& canvas) {
        // y and line run on through the common lines, the keys and the closing message. This must
        // use up exactly the lines the constructor counted, or the text would no longer fit the
        // room layOut gave it.
        int y = legendTop_;
        std::size_t line = 0;
        for (; line < commonLines_; ++line, y += textHeight_ + 2)
            text(canvas, Margin, y, legend_[line], FrameColor);
        const auto key = [&](DiagramSource source) {
            const Color color = colorOf(source);
            canvas.SetPenColor(color);
            canvas.SetBrushColor(color);
            canvas.Rectangle(Margin, y + 2, Margin + textHeight_ - 4, y + textHeight_ - 2);
            placer_.Reserve({Margin, y, textHeight_, textHeight_});
            // Counts the key's lines by asking for them again with the constructor's arguments;
            // the texts themselves come from legend_.
            const std::size_t lines = SourceKey(source, quantity_, sections_).size();
            for (std::size_t i = 0; i < lines; ++i, ++line, y += textHeight_ + 2)
                text(canvas, Margin + textHeight_, y, legend_[line], color);
        };
        for (const std::optional<DiagramSource>& source : {approximate_, elastic_})
            if (source)
                key(*source);
        if (noCurves_ != NoCurves::None)
            text(canvas, Margin, y, NoCurvesText(noCurves_), FrameColor);
    }

    // The most telling values first: extremes and constants, then ends, largest first.
    void drawLabels(Canvas& canvas) {
        struct Item {
            const MemberDiagram* member;
            const DiagramLabel* label;
        };
        std::vector<Item> items;
        std::map<std::string, double> largest; // of each kind, told apart by the prefix
        for (const MemberDiagram& d : diagrams_)
            for (const DiagramLabel& l : d.labels)
                if (std::isfinite(l.value)) {
                    // The pointers refer to labels inside diagrams_, which is not changed during
                    // drawing. The largest value is kept per prefix, so big accumulated column
                    // moments do not make ordinary moments round to 0.
                    items.push_back({&d, &l});
                    double& most = largest[l.prefix];
                    most = std::max(most, std::abs(l.value));
                }
        // Earlier items get first choice of place. The stable sort leaves equal values in the
        // order of the diagrams, so the same input gives the same picture.
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.label->rank != b.label->rank)
                return a.label->rank < b.label->rank;
            return std::abs(a.label->value) > std::abs(b.label->value);
        });
        // At scale 0 each member has length 0 in pixels, and placeLabel would divide by it.
        if (!(scale_.pixelsPerMetre > 0))
            return;
        for (const Item& item : items) {
            const DiagramLabel& l = *item.label;
            const std::string s = l.prefix + DiagramValueText(l.value, largest[l.prefix]);
            // A label for which no place is found is left out rather than drawn over something
            // else.
            if (const auto box = placeLabel(*item.member, l, canvas.TextExtent(s))) {
                canvas.SetFontColor(colorOf(item.member->source));
                canvas.SetBrushColor(Background);
                canvas.TextOut(box->x, box->y, s);
            }
        }
    }

    // How far the member's curves reach, in pixels, on one side of it between two positions.
    double curveReach(const MemberId& id, double side, double from, double to) const {
        double reach = 0;
        // Looks one step beyond the label at each end, so a label narrower than the sampling
        // distance still meets a curve point. The reach starts at 0, so a curve lying wholly on
        // the other side adds nothing.
        const double margin = 1.0 / CurveSteps;
        for (const MemberDiagram* d : members_.at(id))
            for (const DiagramValue& v : d->curve)
                if (v.at >= from - margin && v.at <= to + margin)
                    reach = std::max(reach, side * v.value * scale_.pixelsPerUnit);
        return reach;
    }

    // Where a label goes, if anywhere: beside its own member, within that member's length and
    // near the end or point it tells of, beyond the curve, and nearer to that member than to any
    // other; it slides along the member, then tries the far side, until it is clear of every
    // text written before it.
    std::optional<Box> placeLabel(const MemberDiagram& d, const DiagramLabel& l, TextSize size) {
        const MemberId id = MemberOf(d);
        const auto [frameA, frameB] = frame_.Ends(id);
        const Point a = pixel(frameA), b = pixel(frameB);
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const Point u{(b.x - a.x) / length, (b.y - a.y) / length};
        const Point normal = normalOf(quantity_, d.isBeam);
        const Point n{normal.x, -normal.y}; // in pixels, y down
        // A beam's label runs along it with its width, but a column's label, which is not turned,
        // with its height. The names along and across let one search serve both.
        const double along = d.isBeam ? size.width : size.height;
        const double across = d.isBeam ? size.height : size.width;
        // These are the outermost centres that keep the label within the member with a gap at both
        // ends. For a length of 100 and a label 40 wide they are 23 and 77. A longer label than
        // the member can hold gets no place.
        const double first = along / 2 + LabelGap, last = length - along / 2 - LabelGap;
        if (!(first <= last))
            return std::nullopt;

        // A few dozen places along the member at most, however long it is drawn.
        const double step = std::max(LabelStep, length / 64);
        std::vector<double> places;
        if (l.at <= 0) { // from the end to the middle
            // With those numbers and a step of 3 the places are 23, 26 and so on up to 50.
            // Stopping at the middle keeps an end value from being read as that of the other end.
            for (double p = first; p <= std::min(last, std::max(first, length / 2)); p += step)
                places.push_back(p);
        } else if (l.at >= 1) {
            for (double p = last; p >= std::max(first, std::min(last, length / 2)); p -= step)
                places.push_back(p);
        } else { // from the point outwards, either way
            const double at = std::clamp(l.at * length, first, last);
            places.push_back(at);
            // Places alternate right and left of the point at growing distance, so the closest
            // free one wins. The loop goes on while either side has room, and the inner test drops
            // places past an end.
            for (double s = step; at - s >= first || at + s <= last; s += step)
                for (double p : {at + s, at - s})
                    if (p >= first && p <= last)
                        places.push_back(p);
        }

        const Area area = frame_.Around(id);
        // The vertical axis flips, so the area's top becomes the smaller pixel value and low is
        // the upper left corner. An unbounded side stays infinite, which needs the scale above 0
        // that drawLabels has checked.
        const Point low = pixel({area.left, area.top}), high = pixel({area.right, area.bottom});
        const std::vector<MemberId> neighbours = frame_.Neighbours(id);
        // A label starts on the side where its value is plotted: along the normal when positive,
        // against it when negative. Without a curve the sign has no side, and the normal is used.
        const double primary = d.curve.empty() || l.value >= 0 ? 1 : -1;
        for (double s : places)
            for (double side : {primary, -primary})
                for (int further = 0; further < 2; ++further) {
                    const double from = (s - along / 2) / length, to = (s + along / 2) / length;
                    // This is the distance from the member to the label's centre. A curve reaching
                    // 20 and a label 14 across give 20 + 3 + 7 = 30, and the second try moves out
                    // by 17 to 47. When no curves are drawn their reach does not count.
                    const double out =
                        (noCurves_ == NoCurves::None ? curveReach(id, side, from, to) : 0) +
                        LabelGap + further * (across + LabelGap) + across / 2;
                    const Point centre{a.x + u.x * s + side * n.x * out,
                                       a.y + u.y * s + side * n.y * out};
                    // The box is rounded to whole pixels before it is tested, so the tests judge
                    // the place where the text will really stand.
                    const Box box{int(std::lround(centre.x - size.width / 2.0)),
                                  int(std::lround(centre.y - size.height / 2.0)), size.width,
                                  size.height};
                    const Point corner{double(box.x), double(box.y)},
                        far{double(box.x + box.width), double(box.y + box.height)};
                    const bool inside = corner.x > low.x + 1 && far.x < high.x - 1 &&
                                        corner.y > low.y + 1 && far.y < high.y - 1;
                    if (!inside || !placer_.Free(box))
                        continue;
                    // The label must keep at least a pixel from its own member and be more than a
                    // pixel nearer to it than to each neighbour, so a reader can tell which member
                    // it belongs to.
                    const double own = Distance(corner, far, a, b);
                    const bool nearest =
                        own >= 1 &&
                        std::all_of(neighbours.begin(), neighbours.end(), [&](const MemberId& o) {
                            const auto [oa, ob] = frame_.Ends(o);
                            return own + 1 < Distance(corner, far, pixel(oa), pixel(ob));
                        });
                    if (nearest) {
                        // Reserved at once, so labels placed later cannot overlap it.
                        placer_.Reserve(box);
                        return box;
                    }
                }
        return std::nullopt;
    }

    const FrameModel& m_;
    const std::vector<MemberDiagram>& diagrams_;
    DiagramQuantity quantity_;
    const ElasticSections& sections_;
    DiagramFrame frame_;
    int width_, height_, textHeight_;
    LabelPlacer placer_;
    std::map<MemberId, std::vector<const MemberDiagram*>> members_;
    // The source shown in each role, and whether they are the lateral load case's.
    std::optional<DiagramSource> approximate_, elastic_;
    bool lateral_ = false;
    std::vector<std::string> legend_;
    std::size_t commonLines_ = 0; // the legend's lines before the keys
    int legendTop_ = 0;
    NoCurves noCurves_ = NoCurves::None;
    double outerLeft_ = 0, outerRight_ = 0, outerTop_ = 0; // ordinates beyond the frame, in m
    DiagramScale scale_;
};

} // namespace

// Runs before any layout because DiagramFrame and the scale rely on lengths above zero. The tests
// are written as !(x > 0) so that an undefined length fails them too. The sums are checked on
// their own: two spans of 1e308 are finite, their total is not.
void CheckDiagramFrame(const FrameModel& m) {
    double width = 0, height = 0;
    for (int j = 1; j < m.AxisCount; ++j) {
        if (!(m.SpanLength[j] > 0))
            throw KestrumError("Diagrams: span " + FormatInteger(j) + " is " +
                               FormatNumber(m.SpanLength[j]) +
                               " m; every span must be longer than 0.");
        width += m.SpanLength[j];
    }
    for (int k = 1; k <= m.StoreyCount; ++k) {
        if (!(m.StoreyHeight[k] > 0))
            throw KestrumError("Diagrams: storey " + FormatInteger(k) + " is " +
                               FormatNumber(m.StoreyHeight[k]) +
                               " m high; every storey must be higher than 0.");
        height += m.StoreyHeight[k];
    }
    if (!std::isfinite(width) || !std::isfinite(height))
        throw KestrumError("Diagrams: the frame is too large to be drawn to scale.");
    // A frame this small would need more pixels per metre than there are numbers.
    if (!(std::max(width, height) >= 1e-290))
        throw KestrumError("Diagrams: the frame is too small to be drawn to scale.");
}

// Values lost in the noise of their kind print as 0: with a largest value of 1000 the limit is
// 1e-6, so 1e-7 becomes 0. Others keep four significant digits, written plainly below a million
// and with an exponent from there on.
std::string DiagramValueText(double value, double largestOfKind) {
    if (!(std::abs(value) > Noise * largestOfKind) || value == 0)
        return "0";
    // Rounded once, correctly, to four significant digits.
    char digits[32];
    // One digit before the point and three after it give the four: 1234.56 becomes 1.235e+03 and
    // is read back as 1235. Neither function depends on the locale, so the point can be relied on
    // below.
    const auto end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 3).ptr;
    double rounded = 0;
    std::from_chars(digits, end, rounded);
    // The test uses the rounded value, so 999960, which rounds to 1.000e+06, is written as 1E6.
    if (std::abs(rounded) < 1e6)
        return FormatNumber(rounded);
    // d.ddde+XX: the mantissa without trailing zeros, the exponent without sign or zeros.
    const std::string_view text(digits, end - digits);
    // Values here are at least 1e6 in size, so the exponent is positive and two characters, the e
    // and its plus sign, are skipped.
    const std::size_t e = text.find('e');
    std::string mantissa(text.substr(0, e));
    // 1.200 becomes 1.2 and 3.000 becomes 3. with its point, which the next step removes. The
    // decimal mark is exchanged only after that, because the trimming looks for a point.
    mantissa.erase(mantissa.find_last_not_of('0') + 1);
    if (mantissa.back() == '.')
        mantissa.pop_back();
    std::replace(mantissa.begin(), mantissa.end(), '.', DecimalMark);
    std::string exponent(text.substr(e + 2));
    // 07 becomes 7. The limit of size() - 1 leaves at least one digit, even if all of them were
    // zeros.
    exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
    return mantissa + "E" + exponent;
}

// Builds the same Drawing as DrawDiagram but paints nothing, so for equal arguments and text sizes
// both report the same scale.
DiagramScale DiagramLayout(const FrameModel& model, const std::vector<MemberDiagram>& diagrams,
                           DiagramQuantity quantity, const ElasticSections& sections,
                           const Canvas& canvas, int width, int height,
                           const std::vector<std::string>& caseLines) {
    CheckDiagramFrame(model);
    return Drawing(model, diagrams, quantity, sections, canvas, width, height, caseLines).Scale();
}

DiagramScale DrawDiagram(const FrameModel& model, const std::vector<MemberDiagram>& diagrams,
                         DiagramQuantity quantity, const ElasticSections& sections, Canvas& canvas,
                         int width, int height, const std::vector<std::string>& caseLines) {
    CheckDiagramFrame(model);
    // The canvas serves twice: it measures texts for the layout here and is painted on afterwards,
    // so the measured sizes are those of the texts drawn.
    Drawing drawing(model, diagrams, quantity, sections, canvas, width, height, caseLines);
    drawing.Draw(canvas);
    return drawing.Scale();
}

} // namespace kestrum
