/*
 * Turns the results of load combinations into curves with labelled values for each member, and
 * into the legend lines that name the load case. Elastic results become a max and a min curve per
 * member, through one template that serves both a single combination and the envelope of all.
 * Approximate results become one curve per member, and for the envelope these are merged point by
 * point into a max and min pair. Every pair passes through the same step, which puts max first and
 * drops repeated labels. An index equal to the size of the combination list selects the envelope.
 */
#include "diagrams/CombinationDiagrams.h"

#include "numeric/NumberText.h"

#include <algorithm>

namespace kestrum {

namespace {

constexpr DiagramSource Elastic = DiagramSource::CombinationElastic;
constexpr DiagramSource Approximate = DiagramSource::CombinationApproximate;

// The overloads of high and low read a plain bound or a governed one, which lets envelopeDiagrams
// take either envelope type. The governing index is dropped here.
double high(const Range<double>& r) {
    return r.Max;
}
double low(const Range<double>& r) {
    return r.Min;
}
double high(const Range<Governed>& r) {
    return r.Max.Value;
}
double low(const Range<Governed>& r) {
    return r.Min.Value;
}

// Labels at the member's ends carry 1 as their last field and labels inside it 0, here and in the
// other curve builders.
MemberDiagram line(bool isBeam, int member, int k, DiagramSource source, double from, double to) {
    return {
        isBeam, member, k, source, SampledLine(from, to), {{0.0, from, "", 1}, {1.0, to, "", 1}}};
}

MemberDiagram constant(bool isBeam, int member, int k, DiagramSource source, double value) {
    return {isBeam, member, k, source, SampledLine(value, value), {{0.5, value, "", 0}}};
}

// The span moment through the eleven stations, straight between them; its ends and, where the
// curve goes beyond both ends at an inner station (above them when it is the max curve), that
// station's value are written.
MemberDiagram stationCurve(int j, int k, const std::array<double, SpanStations>& values,
                           bool isMax) {
    // CurveSteps has to be a multiple of the ten intervals. Otherwise perStation is rounded down
    // and t runs past the last station.
    MemberDiagram d{true, j, k, Elastic, {}, {}};
    constexpr int perStation = CurveSteps / (SpanStations - 1);
    for (int i = 0; i <= CurveSteps; ++i) {
        // With perStation 4, step 6 gives t = 1 and r = 2, halfway between stations 1 and 2. The
        // last step has r = 0, so values[t + 1] is never read beyond the array.
        const int t = i / perStation, r = i % perStation;
        const double value =
            r == 0 ? values[t] : values[t] + (values[t + 1] - values[t]) * r / perStation;
        d.curve.push_back({double(i) / CurveSteps, value});
    }
    // Strict, so an inner station that only equals an end gets no label, and of equal inner
    // stations the first is kept.
    const auto beyond = [&](double a, double b) { return isMax ? a > b : a < b; };
    int extreme = 1;
    for (int t = 2; t < SpanStations - 1; ++t)
        if (beyond(values[t], values[extreme]))
            extreme = t;
    // On a max curve with ends -50 and -60 and an inner peak of 80, the 80 is written. On a min
    // curve with ends -90 and -80 and inner values above them, only the ends are.
    if (beyond(values[extreme], values.front()) && beyond(values[extreme], values.back()))
        d.labels.push_back({extreme / 10.0, values[extreme], "", 0});
    d.labels.push_back({0.0, values.front(), "", 1});
    d.labels.push_back({1.0, values.back(), "", 1});
    return d;
}

// Leaves out the min curve's labels that say what the max curve's say at the same place.
void writeOnce(const MemberDiagram& max, MemberDiagram& min) {
    // Exact comparison is enough where both bounds come from the same number, such as an end
    // moment of -120 that no pattern changes. Only the label goes; the min curve keeps all its
    // points.
    std::erase_if(min.labels, [&](const DiagramLabel& l) {
        return std::any_of(max.labels.begin(), max.labels.end(), [&](const DiagramLabel& o) {
            return o.at == l.at && o.value == l.value;
        });
    });
}

// Takes both diagrams by value so that callers can move them in. The labels must be compared
// before the moves, which may leave max empty.
void addPair(std::vector<MemberDiagram>& diagrams, MemberDiagram max, MemberDiagram min) {
    writeOnce(max, min);
    diagrams.push_back(std::move(max));
    diagrams.push_back(std::move(min));
}

// Envelope needs Beam(j, k), Column(i, k) and bounds that high and low accept. The order is by
// storey from 1 up, beams before columns, two diagrams a member.
template <class Envelope>
std::vector<MemberDiagram> envelopeDiagrams(const FrameModel& m, const Envelope& e,
                                            DiagramQuantity quantity) {
    std::vector<MemberDiagram> diagrams;
    for (int k = 1; k <= m.StoreyCount; ++k) {
        for (int j = 1; j < m.AxisCount; ++j) {
            const auto& b = e.Beam(j, k);
            if (quantity == DiagramQuantity::Moment) {
                std::array<double, SpanStations> max{}, min{};
                for (int t = 0; t < SpanStations; ++t) {
                    // The ends come from the end moments themselves, the same results that
                    // stations 0 and 10 repeat.
                    const auto& station = t == 0                  ? b.MLeft
                                          : t == SpanStations - 1 ? b.MRight
                                                                  : b.Station[t];
                    max[t] = high(station);
                    min[t] = low(station);
                }
                addPair(diagrams, stationCurve(j, k, max, true), stationCurve(j, k, min, false));
            } else if (quantity == DiagramQuantity::Shear) {
                // The diagram shows -V_right at the right end, so its max is -min(V_right).
                addPair(diagrams, line(true, j, k, Elastic, high(b.VLeft), -low(b.VRight)),
                        line(true, j, k, Elastic, low(b.VLeft), -high(b.VRight)));
            } else {
                addPair(diagrams, constant(true, j, k, Elastic, high(b.T)),
                        constant(true, j, k, Elastic, low(b.T)));
            }
        }
        for (int i = 1; i <= m.AxisCount; ++i) {
            const auto& c = e.Column(i, k);
            if (quantity == DiagramQuantity::Moment)
                addPair(diagrams, line(false, i, k, Elastic, high(c.MTop), high(c.MBottom)),
                        line(false, i, k, Elastic, low(c.MTop), low(c.MBottom)));
            else if (quantity == DiagramQuantity::Shear)
                addPair(diagrams, constant(false, i, k, Elastic, high(c.V)),
                        constant(false, i, k, Elastic, low(c.V)));
            else
                addPair(diagrams, constant(false, i, k, Elastic, high(c.N)),
                        constant(false, i, k, Elastic, low(c.N)));
        }
    }
    return diagrams;
}

// The parabola through the three values, exact at them.
MemberDiagram parabola(int j, int k, double left, double mid, double right) {
    // u runs from -1 at the left end to 1 at the right. With left -40, mid 30 and right -60, the
    // point at three quarters has u = 0.5 and value 30 - 5 - 20 = 5. The ends are set directly, so
    // rounding cannot part them from their labels.
    MemberDiagram d{true, j, k, Approximate, {}, {}};
    for (int i = 0; i <= CurveSteps; ++i) {
        const double u = 2.0 * i / CurveSteps - 1;
        const double value =
            i == 0            ? left
            : i == CurveSteps ? right
                              : mid + (right - left) / 2 * u + ((left + right) / 2 - mid) * u * u;
        d.curve.push_back({double(i) / CurveSteps, value});
    }
    // The order of these labels is fixed, because ApproximateEnvelopeDiagrams matches labels by
    // position.
    d.labels = {{0.5, mid, "", 0}, {0.0, left, "", 1}, {1.0, right, "", 1}};
    return d;
}

// Tests each storey's force rather than their sum, so forces that cancel out still count.
bool hasLateralForces(const FrameModel& m) {
    for (int k = 1; k <= m.StoreyCount; ++k)
        if (m.LateralLoad[k] != 0)
            return true;
    return false;
}

} // namespace

std::vector<MemberDiagram> EnvelopeDiagrams(const FrameModel& model,
                                            const CombinationEnvelope& envelope,
                                            DiagramQuantity quantity) {
    return envelopeDiagrams(model, envelope, quantity);
}

std::vector<MemberDiagram> EnvelopeDiagrams(const FrameModel& model,
                                            const GoverningEnvelope& envelope,
                                            DiagramQuantity quantity) {
    return envelopeDiagrams(model, envelope, quantity);
}

std::vector<MemberDiagram> ApproximateCombinationDiagrams(const FrameModel& m,
                                                          const ApproximateCombination& a,
                                                          bool lateral, DiagramQuantity quantity) {
    // Which diagrams are made, and in what order, depends only on the frame, lateral and quantity,
    // never on the combination's values. ApproximateEnvelopeDiagrams relies on this to match
    // diagrams by index. For axial force the beams give none, and without lateral the columns give
    // only their axial force.
    std::vector<MemberDiagram> diagrams;
    for (int k = 1; k <= m.StoreyCount; ++k) {
        for (int j = 1; j < m.AxisCount; ++j) {
            const ApproximateBeam& b = a.Beam(j, k);
            if (quantity == DiagramQuantity::Moment)
                diagrams.push_back(parabola(j, k, b.MLeft, b.MMid, b.MRight));
            else if (quantity == DiagramQuantity::Shear)
                diagrams.push_back(line(true, j, k, Approximate, b.VLeft, -b.VRight));
        }
        for (int i = 1; i <= m.AxisCount; ++i) {
            const ApproximateColumn& c = a.Column(i, k);
            if (quantity == DiagramQuantity::Axial)
                diagrams.push_back(constant(false, i, k, Approximate, c.N));
            else if (lateral && quantity == DiagramQuantity::Moment)
                diagrams.push_back(line(false, i, k, Approximate, c.MTop, c.MBottom));
            else if (lateral)
                diagrams.push_back(constant(false, i, k, Approximate, c.V));
        }
    }
    return diagrams;
}

std::vector<MemberDiagram>
ApproximateEnvelopeDiagrams(const FrameModel& model, const CombinationAnalysis& analysis,
                            std::span<const LoadCombination> combinations,
                            DiagramQuantity quantity) {
    // Every combination gives the same members and points, the columns' lateral ones too where
    // any combination has lateral forces, so that they are enveloped point by point.
    const bool lateral =
        hasLateralForces(model) && std::any_of(combinations.begin(), combinations.end(),
                                               [](const LoadCombination& c) { return c.W != 0; });
    std::vector<MemberDiagram> max, min;
    for (std::size_t c = 0; c < combinations.size(); ++c) {
        // analysis.Approximate must hold one entry per combination, in the order of the list.
        const std::vector<MemberDiagram> each =
            ApproximateCombinationDiagrams(model, analysis.Approximate[c], lateral, quantity);
        if (c == 0) {
            // The first combination seeds both sides, so that no bound starts from an invented
            // zero.
            max = min = each;
            continue;
        }
        for (std::size_t d = 0; d < each.size(); ++d) {
            for (std::size_t p = 0; p < each[d].curve.size(); ++p) {
                max[d].curve[p].value = std::max(max[d].curve[p].value, each[d].curve[p].value);
                min[d].curve[p].value = std::min(min[d].curve[p].value, each[d].curve[p].value);
            }
            // Labels are enveloped like the points, so the label at mid-span shows the largest or
            // smallest M_mid. Their positions stay those of the first combination, which all the
            // others share.
            for (std::size_t l = 0; l < each[d].labels.size(); ++l) {
                max[d].labels[l].value = std::max(max[d].labels[l].value, each[d].labels[l].value);
                min[d].labels[l].value = std::min(min[d].labels[l].value, each[d].labels[l].value);
            }
        }
    }
    std::vector<MemberDiagram> diagrams;
    // An empty list leaves max empty and gives no diagrams. With a single combination the two
    // curves coincide and the min curve loses all its labels.
    for (std::size_t d = 0; d < max.size(); ++d)
        addPair(diagrams, std::move(max[d]), std::move(min[d]));
    return diagrams;
}

std::vector<MemberDiagram> CombinationDiagrams(const FrameModel& model,
                                               const CombinationAnalysis& analysis,
                                               std::span<const LoadCombination> combinations,
                                               std::size_t index, DiagramAnalysis shown,
                                               DiagramQuantity quantity) {
    // Any index up to the list's size is valid, and a larger one would read past the lists below.
    // With an empty list, index 0 already means the envelope.
    const bool envelope = index == combinations.size();
    std::vector<MemberDiagram> diagrams;
    // The two tests exclude one analysis each, so a choice that is neither Elastic nor Approximate
    // gives both, the approximate diagrams first. A single combination with W = 0 leaves out the
    // columns' lateral diagrams even where the envelope shows them.
    if (shown != DiagramAnalysis::Elastic)
        diagrams = envelope ? ApproximateEnvelopeDiagrams(model, analysis, combinations, quantity)
                            : ApproximateCombinationDiagrams(
                                  model, analysis.Approximate[index],
                                  hasLateralForces(model) && combinations[index].W != 0, quantity);
    if (shown != DiagramAnalysis::Approximate) {
        const std::vector<MemberDiagram> elastic =
            envelope ? EnvelopeDiagrams(model, analysis.Overall, quantity)
                     : EnvelopeDiagrams(model, analysis.Envelopes[index], quantity);
        diagrams.insert(diagrams.end(), elastic.begin(), elastic.end());
    }
    return diagrams;
}

std::vector<std::string> CombinationCaseLines(std::span<const LoadCombination> combinations,
                                              std::size_t index, LateralMethod method) {
    // Each line no longer than the sections' in the key, which a window of the smallest size
    // shows whole.
    const std::string quick = std::string("approximate lateral forces by the ") +
                              (method == LateralMethod::Portal ? "portal" : "cantilever") +
                              " method";
    // The same rule as in CombinationDiagrams, so one index gives matching curves and legend. Both
    // cases return three lines, the lateral method last.
    if (index == combinations.size())
        return {"Load case: the envelope of all " + FormatInteger(int(combinations.size())) +
                    " combinations",
                "max and min over every combination and every pattern of Q", quick};
    const LoadCombination& c = combinations[index];
    return {"Load case: combination \"" + c.Name + "\"",
            "\u03B3G = " + FormatNumber(c.G) + ", \u03B3Q = " + FormatNumber(c.Q) +
                ", \u03B3W = " + FormatNumber(c.W) + "; max and min over every pattern of Q",
            quick};
}

} // namespace kestrum
