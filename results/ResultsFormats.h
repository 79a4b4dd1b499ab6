#pragma once

// The three forms of the results of an analysed frame.

#include "framefile/FrameFile.h"
#include "model/FrameModel.h"

#include <string>
#include <string_view>

namespace kestrum {

struct ElasticCheck;
struct LateralAnalysis;
struct CombinationsCheck;

enum class OutputFormat { Text, Csv, Json };

// Byte for byte the file "&Save..." writes: the results table in fixed-width text.
std::string ResultsText(const FrameModel& model);

// A header line, then per storey (top first) a line per beam and a line per column segment, each
// with its storey, span or column line, its inputs and its results, in the units the header names.
// With the elastic check, each line goes on with its elastic values and ratios; with the lateral
// load case, then with both quick methods' results.
std::string ResultsCsv(const FrameModel& model, const ElasticCheck* elastic = nullptr,
                       const LateralAnalysis* lateral = nullptr);

// The units, the frame (its file in full: frame.Frame, analysed, with the file's sections, lateral
// method and combinations, so that it reads back as the same frame) and every result as lists per
// storey; with the lateral load case, the member "lateral" after them; with the elastic check, its
// member "elastic"; with the load combinations, their member "combinations" last.
std::string ResultsJson(const FrameFileContent& frame, const ElasticCheck* elastic = nullptr,
                        const LateralAnalysis* lateral = nullptr,
                        const CombinationsCheck* combinations = nullptr);

// The header line of ResultsCsv, the column names after leading; with the elastic check's columns
// where elastic is true, with the quick lateral methods' where lateral is.
void AppendResultsCsvHeader(std::string& out, std::string_view leading, bool elastic,
                            bool lateral = false);

// The rows of ResultsCsv without its header, each line started with prefix: the single frame's
// and the batch's, whose rows start with the frame.
void AppendResultsCsvRows(std::string& out, const FrameModel& model, std::string_view prefix,
                          const ElasticCheck* elastic = nullptr,
                          const LateralAnalysis* lateral = nullptr);

void AppendResultsJson(std::string& out, const FrameFileContent& frame,
                       const ElasticCheck* elastic = nullptr,
                       const LateralAnalysis* lateral = nullptr,
                       const CombinationsCheck* combinations = nullptr);

// ResultsJson on one line, its first member "input" with input (JSON text) as its value: a line
// of JSON Lines.
void AppendResultsJsonLine(std::string& out, const FrameFileContent& frame, std::string_view input,
                           const LateralAnalysis* lateral = nullptr,
                           const CombinationsCheck* combinations = nullptr);

// The results of frame.Frame; the text form never carries the elastic check nor the combinations;
// with the combinations, the CSV is their table (CombinationsCsv) instead of the results'.
std::string BuildResults(const FrameFileContent& frame, OutputFormat format,
                         const ElasticCheck* elastic = nullptr,
                         const LateralAnalysis* lateral = nullptr,
                         const CombinationsCheck* combinations = nullptr);

} // namespace kestrum
