#pragma once

// The three forms of the results of an analysed frame.

#include "model/FrameModel.h"

#include <string>
#include <string_view>

namespace kestrum::cli {

enum class OutputFormat { Text, Csv, Json };

// Byte for byte the file "&Save..." writes: the results table in fixed-width text.
std::string ResultsText(const FrameModel& model);

inline constexpr std::string_view CsvHeader =
    "element,storey,span,column_line,span_length_m,storey_height_m,load_kg_per_m,"
    "support_moment_kgm,midspan_moment_kgm,shear_kg,axial_force_kg,moment_kgm\n";

// A header line, then per storey (top first) a line per beam and a line per column segment, each
// with its storey, span or column line, its inputs and its results, in the units the header names.
std::string ResultsCsv(const FrameModel& model);

// The units, the frame (a frame file in full) and every result as lists per storey.
std::string ResultsJson(const FrameModel& model);

// The rows of ResultsCsv without its header, each line started with prefix.
void AppendResultsCsvRows(std::string& out, const FrameModel& model, std::string_view prefix);

void AppendResultsJson(std::string& out, const FrameModel& model);

// ResultsJson on one line, its first member "input" with input (JSON text) as its value: a line
// of JSON Lines.
void AppendResultsJsonLine(std::string& out, const FrameModel& model, std::string_view input);

std::string BuildResults(const FrameModel& model, OutputFormat format);

} // namespace kestrum::cli
