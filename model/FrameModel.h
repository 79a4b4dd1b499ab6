#pragma once

// The one record of the frame: counts, geometry, loads and the results of the last analysis.
//
// Storage keeps the user's 1-based numbering: every array has MaxCount + 1 entries and entry 0
// is never used, so span j is SpanLength[j], storey k is StoreyHeight[k], the lateral force at
// beam level k is LateralLoad[k], and the beam of span j in storey k is BeamLoad[j][k] (the column
// line i of storey k: ColumnAxial[i][k]).
// The first index of every two-index array is the span or column line, the second the storey.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrum {

inline constexpr int MaxCount = 20;
inline constexpr double DefaultBeamLoad = 1000.0;

// One value per span or storey; one value per member, [span or column line][storey].
using EntryArray = std::array<double, MaxCount + 1>;
using MemberArray = std::array<EntryArray, MaxCount + 1>;
// Results of any kind laid out as MemberArray: [span or column line][storey or level].
template <typename T> using MemberGrid = std::array<std::array<T, MaxCount + 1>, MaxCount + 1>;

// The inputs, up to LateralLoad, are copied one by one by FrameDocument::FrameInputs, the state an
// undo step puts back: a new input goes there too (a static_assert there checks the size).
struct FrameModel {
    std::int32_t AxisCount = 0;
    std::int32_t StoreyCount = 0;
    EntryArray SpanLength{};
    EntryArray StoreyHeight{};
    MemberArray BeamLoad{};
    MemberArray ImposedLoad{}; // kg/m, the imposed load Q of each beam, beside BeamLoad's G
    EntryArray LateralLoad{};  // kg at the level's left end, positive to the right
    MemberArray BeamMomentPos{};
    MemberArray BeamMomentNeg{};
    MemberArray BeamShear{};
    MemberArray ColumnAxial{};
    MemberArray ColumnMoment{};
};

// Writes AxisCount, then SpanLength 1..AxisCount-1 from the one uniform text; stops at the first
// span whose text does not parse or overflows, with the count already stored.
void SetAxes(FrameModel& model, int axisCount, std::string_view spanText);

// The same for StoreyCount and StoreyHeight 1..StoreyCount.
void SetStoreys(FrameModel& model, int storeyCount, std::string_view heightText);

// The start-up defaults: the counts and uniform spacings of the main window's inputs, then
// DefaultBeamLoad on all MaxCount x MaxCount beams.
void ApplyDefaults(FrameModel& model, int axisCount, int storeyCount, std::string_view spanText,
                   std::string_view heightText);

// The frame the program starts with: 4 column lines 4 m apart, 5 storeys of 3 m, 1000 kg/m.
FrameModel StartupFrame();

} // namespace kestrum
