#include "model/NonPositiveLength.h"

#include "numeric/NumberText.h"

#include <optional>

namespace kestrum {

namespace {

// A span or storey height, by its number from 1, and its value in m.
struct FrameLength {
    bool IsStoreyHeight = false; // else a span
    int Number = 0;
    double Value = 0;
};

// The first span, then storey height, of the frame's counts that is not above zero; none when
// every one is.
std::optional<FrameLength> FirstNonPositiveLength(const FrameModel& model) {
    for (int j = 1; j < model.AxisCount; ++j)
        if (!(model.SpanLength[j] > 0))
            return FrameLength{false, j, model.SpanLength[j]};
    for (int k = 1; k <= model.StoreyCount; ++k)
        if (!(model.StoreyHeight[k] > 0))
            return FrameLength{true, k, model.StoreyHeight[k]};
    return std::nullopt;
}

// "span 2 is -4.5 m", the length named by the word of its kind.
std::string lengthIs(const FrameLength& length, const char* span, const char* storeyHeight) {
    return (length.IsStoreyHeight ? storeyHeight : span) + FormatInteger(length.Number) + " is " +
           FormatNumber(length.Value) + " m";
}

} // namespace

std::string NonPositiveLength(const FrameModel& model) {
    const std::optional<FrameLength> length = FirstNonPositiveLength(model);
    if (!length)
        return {};
    return lengthIs(*length, "span ", "storey height ") +
           (length->IsStoreyHeight ? "; every storey height must be greater than 0."
                                   : "; every span must be longer than 0.");
}

std::string NoRealFrameWarning(const FrameModel& model) {
    const std::optional<FrameLength> length = FirstNonPositiveLength(model);
    return length ? lengthIs(*length, "Span ", "Storey height ") +
                        ": the results describe no real frame."
                  : std::string();
}

} // namespace kestrum
