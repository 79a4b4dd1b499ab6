/*
 * Turns an analysed frame into the bytes of the chosen output format, handing CSV and JSON to
 * their own writers and building the text through a table made afresh for each call.
 */
#include "results/ResultsFormats.h"

#include "results/CombinationsOutput.h"
#include "results/ResultsFile.h"
#include "results/ResultsTable.h"

namespace kestrum {

std::string ResultsText(const FrameModel& model) {
    TextTable table;
    FillResultsTable(model, table);
    return BuildResultsText(table);
}

std::string BuildResults(const FrameModel& model, OutputFormat format, const ElasticCheck* elastic,
                         const LateralAnalysis* lateral, const CombinationsCheck* combinations) {
    switch (format) {
    case OutputFormat::Csv:
        return combinations ? CombinationsCsv(model, *combinations)
                            : ResultsCsv(model, elastic, lateral);
    case OutputFormat::Json:
        return ResultsJson(model, elastic, lateral, combinations);
    // Leaves the switch for the return below, which uses the model alone.
    case OutputFormat::Text:
        break;
    }
    return ResultsText(model);
}

} // namespace kestrum
