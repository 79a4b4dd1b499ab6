// Spans and storey heights of 0 m or less: the warning the results carry for them, and which
// entries count.

#include "model/NonPositiveLength.h"

#include "numeric/DecimalMark.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace kestrum;

TEST(NoRealFrameWarning, NamesTheFirstSpanThenStoreyHeightOfZeroOrLess) {
    struct Case {
        const char* name;
        std::function<void(FrameModel&)> change;
        const char* warning;
        char mark = '.';
    };
    const std::string rest = " m: the results describe no real frame.";
    const Case cases[] = {
        {"start-up frame", [](FrameModel&) {}, ""},
        {"zero span", [](FrameModel& m) { m.SpanLength[2] = 0; }, "Span 2 is 0"},
        // A sign typed before a zero is still no length, and reads as the zero it is.
        {"negative zero span", [](FrameModel& m) { m.SpanLength[2] = -0.0; }, "Span 2 is 0"},
        {"negative span", [](FrameModel& m) { m.SpanLength[2] = -4.5; }, "Span 2 is -4.5"},
        {"decimal comma", [](FrameModel& m) { m.SpanLength[2] = -4.5; }, "Span 2 is -4,5", ','},
        {"tiny negative span", [](FrameModel& m) { m.SpanLength[3] = -1e-300; },
         "Span 3 is -1E-300"},
        {"zero storey height", [](FrameModel& m) { m.StoreyHeight[3] = 0; },
         "Storey height 3 is 0"},
        {"last storey", [](FrameModel& m) { m.StoreyHeight[5] = -3; }, "Storey height 5 is -3"},
        {"first of several spans",
         [](FrameModel& m) {
             m.SpanLength[3] = -1;
             m.SpanLength[1] = 0;
             m.StoreyHeight[1] = 0;
         },
         "Span 1 is 0"},
        {"span before storey",
         [](FrameModel& m) {
             m.StoreyHeight[1] = 0;
             m.SpanLength[3] = -2;
         },
         "Span 3 is -2"},
        // Any length above zero is a frame, however small.
        {"smallest positive lengths",
         [](FrameModel& m) {
             m.SpanLength[1] = std::numeric_limits<double>::denorm_min();
             m.StoreyHeight[5] = std::numeric_limits<double>::denorm_min();
         },
         ""},
        // Entries beyond the counts are kept for a larger frame but are not part of this one.
        {"beyond the counts",
         [](FrameModel& m) {
             m.SpanLength[4] = -6;
             m.StoreyHeight[6] = 0;
         },
         ""},
        {"span of a smaller frame",
         [](FrameModel& m) {
             m.SpanLength[3] = -6;
             m.AxisCount = 3;
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameModel m = StartupFrame();
        c.change(m);
        const char previous = DecimalMark;
        DecimalMark = c.mark;
        const std::string warning = NoRealFrameWarning(m);
        DecimalMark = previous;
        EXPECT_EQ(warning, *c.warning ? c.warning + rest : std::string());
    }
}
