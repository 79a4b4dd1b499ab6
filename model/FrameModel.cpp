/*
 * Fills a frame's counts, uniform spacings and beam loads; entries beyond the counts keep their
 * old spacing.
 */
#include "model/FrameModel.h"

#include "numeric/NumberText.h"

namespace kestrum {

void SetAxes(FrameModel& model, int axisCount, std::string_view spanText) {
    model.AxisCount = axisCount;
    // Four column lines give spans 1 to 3; a count below 2 never reads the text.
    for (int j = 1; j <= model.AxisCount - 1; ++j)
        model.SpanLength[j] = StoreDouble(ParseNumber(spanText));
}

void SetStoreys(FrameModel& model, int storeyCount, std::string_view heightText) {
    model.StoreyCount = storeyCount;
    for (int k = 1; k <= model.StoreyCount; ++k)
        model.StoreyHeight[k] = StoreDouble(ParseNumber(heightText));
}

void ApplyDefaults(FrameModel& model, int axisCount, int storeyCount, std::string_view spanText,
                   std::string_view heightText) {
    // Both counts stand before any spacing is read.
    model.AxisCount = axisCount;
    model.StoreyCount = storeyCount;
    // If this throws, both new counts stay, with old heights and loads.
    SetAxes(model, axisCount, spanText);
    SetStoreys(model, storeyCount, heightText);
    // Covers beams outside the counts too, leaving ImposedLoad and LateralLoad untouched.
    for (auto& span : model.BeamLoad)
        span.fill(DefaultBeamLoad);
}

FrameModel StartupFrame() {
    FrameModel model;
    ApplyDefaults(model, 4, 5, "4", "3");
    return model;
}

} // namespace kestrum
