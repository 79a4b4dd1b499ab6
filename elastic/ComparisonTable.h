#pragma once

// The elastic check's comparison as rows of a table, per storey from the top and within it per
// beam then per column line: approximate value, elastic value and ratio, or an elastic value on
// its own where the approximate analysis has no counterpart.

#include "elastic/ElasticComparison.h"
#include "elastic/ElasticResults.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrum {

// Values as shown: beam moments sagging +, hogging -, and the other signs the legend gives.
struct ComparisonRow {
    int Storey;
    std::string Member;   // "beam 1-2", "column 3"
    std::string Quantity; // "Support moment", ...
    bool IsMoment;        // in kg·m, else a force in kg
    std::optional<double> Approximate;
    double Elastic;
    std::optional<double> Ratio;
};

std::vector<ComparisonRow> ComparisonRows(const ElasticComparison& comparison,
                                          const ElasticResults& elastic);

// A ratio that marks the approximate value as unsafe by more than 10%.
inline constexpr double UnsafeRatio = 0.9;

// A row's quantity as people read it, with its unit: "Support moment (kg·m)", "Shear (kg)". The
// value columns hold moments and forces alike, so the unit goes with the quantity.
std::string QuantityText(const std::string& quantity, bool isMoment);

// A value with six significant digits, a ratio with two decimals, with the given decimal mark.
std::string FormatShortNumber(double v, char mark);
std::string FormatRatio(double ratio, char mark);

// What the window and the report show for a row without a ratio: an en dash.
inline constexpr const char* NoRatioMark = "\u2013";

// A row's ratio as shown: FormatRatio's text, or NoRatioMark.
std::string RatioText(const std::optional<double>& ratio, char mark);

// Comma-separated text, a heading line then one line a row, numbers as the shortest text that
// reads back to the same double, an empty field where there is no value. A row's values go in the
// pair of columns of its unit, which the heading names as the batch tool's does: "_kgm", "_kg".
// Texts are quoted as in every CSV of the program (AppendCsvField).
std::string ComparisonCsv(const std::vector<ComparisonRow>& rows);

} // namespace kestrum
