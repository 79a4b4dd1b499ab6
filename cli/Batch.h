#pragma once

// kestrum-cli's batch mode: many frames, each analysed on its own, results in input order.

#include "cli/Analyse.h"
#include "results/ResultsFormats.h"

#include <string>
#include <vector>

namespace kestrum::cli {

struct BatchOptions {
    std::vector<std::string> frameFiles; // the frames, one file each; or
    std::string jsonLines;               // a file of JSON Lines, "-" standard input
    OutputFormat format = OutputFormat::Text;
    // Text: the folder for the results files. CSV and JSON: the file, empty for standard output.
    std::string output;
    int jobs = 1;
    CombinationsRequest combinations;
};

// The text results file of a frame file: its name with the extension ".txt".
std::string TextResultsName(const std::string& frameFile);

// Analyses every frame, writes the results, reports each bad frame and a summary on standard
// error. Returns 0 when every frame was analysed, otherwise 1.
int RunBatch(const BatchOptions& options);

} // namespace kestrum::cli
