#include "model/NonPositiveLength.h"

#include "numeric/NumberText.h"

namespace kestrum {

std::string NonPositiveLength(const FrameModel& model) {
    for (int j = 1; j < model.AxisCount; ++j)
        if (!(model.SpanLength[j] > 0))
            return "span " + FormatInteger(j) + " is " + FormatNumber(model.SpanLength[j]) +
                   " m; every span must be longer than 0.";
    for (int k = 1; k <= model.StoreyCount; ++k)
        if (!(model.StoreyHeight[k] > 0))
            return "storey height " + FormatInteger(k) + " is " +
                   FormatNumber(model.StoreyHeight[k]) +
                   " m; every storey height must be greater than 0.";
    return {};
}

} // namespace kestrum
