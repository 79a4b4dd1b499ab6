/*
 * Checks how a frame is set up and resized in memory. SetAxes and SetStoreys first store the count
 * and then parse one text and write it to each span or storey in range. Entries beyond the count
 * stay in the fixed arrays untouched, so they can return when the count grows again.
 */
#include "model/FrameModel.h"

#include "numeric/Errors.h"

#include <gtest/gtest.h>

using namespace kestrum;

TEST(FrameModel, StartsAllZeroAndTheStartupFrameFillsTheDefaults) {
    const FrameModel blank;
    EXPECT_EQ(blank.AxisCount, 0);
    EXPECT_EQ(blank.BeamLoad[MaxCount][MaxCount], 0.0);

    const FrameModel m = StartupFrame();
    EXPECT_EQ(m.AxisCount, 4);
    EXPECT_EQ(m.StoreyCount, 5);
    for (int j = 1; j <= MaxCount; ++j)
        EXPECT_EQ(m.SpanLength[j], j <= 3 ? 4.0 : 0.0) << "span " << j;
    for (int k = 1; k <= MaxCount; ++k)
        EXPECT_EQ(m.StoreyHeight[k], k <= 5 ? 3.0 : 0.0) << "storey " << k;
    for (int j = 1; j <= MaxCount; ++j)
        for (int k = 1; k <= MaxCount; ++k)
            EXPECT_EQ(m.BeamLoad[j][k], DefaultBeamLoad);
    EXPECT_EQ(m.ColumnAxial[1][1], 0.0);
}

TEST(FrameModel, UniformSpacingRewritesEverySpanInRangeOnly) {
    FrameModel m = StartupFrame();
    m.SpanLength[2] = 7.5; // set one by one in the span editor
    m.SpanLength[5] = 9.0; // stale, out of range
    // Five axes bound spans 1 to 4, so the edited 7.5 is replaced and entry 5 keeps its 9.0.
    SetAxes(m, 5, "4.5");
    EXPECT_EQ(m.AxisCount, 5);
    for (int j = 1; j <= 4; ++j)
        EXPECT_EQ(m.SpanLength[j], 4.5);
    EXPECT_EQ(m.SpanLength[5], 9.0);

    SetStoreys(m, 2, "2.5");
    EXPECT_EQ(m.StoreyCount, 2);
    EXPECT_EQ(m.StoreyHeight[2], 2.5);
    EXPECT_EQ(m.StoreyHeight[3], 3.0);
}

TEST(FrameModel, BadUniformTextKeepsTheNewCountAndEverySpan) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (const Case& c : {Case{"", "'' is not a valid floating point value"},
                          Case{"4,5", "'4,5' is not a valid floating point value"},
                          Case{"1e400", "Floating point overflow"}}) {
        FrameModel m = StartupFrame();
        try {
            // The count is already stored when the parse throws, and no span is written before
            // that.
            SetAxes(m, 5, c.text);
            FAIL() << "no error for '" << c.text << "'";
        } catch (const KestrumError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(m.AxisCount, 5);
        EXPECT_EQ(m.SpanLength[3], 4.0);
        EXPECT_EQ(m.SpanLength[4], 0.0); // came into range, never written
    }
}

TEST(FrameModel, CountsBelowTheRangeParseNothing) {
    FrameModel m = StartupFrame();
    // One axis has no span and zero storeys have no height, so the text is not even looked at.
    EXPECT_NO_THROW(SetAxes(m, 1, "not a number"));
    EXPECT_NO_THROW(SetStoreys(m, 0, ""));
    EXPECT_EQ(m.AxisCount, 1);
    EXPECT_EQ(m.StoreyCount, 0);
}

TEST(FrameModel, LoadsOfARemovedSpanComeBackWithTheCount) {
    FrameModel m = StartupFrame();
    SetAxes(m, 5, "4");
    m.BeamLoad[4][1] = 2000.0;
    // Span 4 drops out of range here, but its load is not cleared.
    SetAxes(m, 4, "4");
    SetAxes(m, 5, "4");
    EXPECT_EQ(m.BeamLoad[4][1], 2000.0);
    EXPECT_EQ(m.BeamLoad[4][2], DefaultBeamLoad);
}
