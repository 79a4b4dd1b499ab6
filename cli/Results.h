#pragma once

// The three forms of the results of an analysed frame.

#include "model/FrameModel.h"

#include <string>

namespace kestrum::cli {

enum class OutputFormat { Text, Csv, Json };

// Byte for byte the file "&Save..." writes: the results table in fixed-width text.
std::string ResultsText(const FrameModel& model);

// A header line, then per storey (top first) a line per beam and a line per column segment, each
// with its storey, span or column line, its inputs and its results, in the units the header names.
std::string ResultsCsv(const FrameModel& model);

// The units, the frame (a frame file in full) and every result as lists per storey.
std::string ResultsJson(const FrameModel& model);

std::string BuildResults(const FrameModel& model, OutputFormat format);

} // namespace kestrum::cli
