/*
 * Turns an analysed frame into one finished string, passing the optional checks on as pointers
 * that are null when there is nothing to add.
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

std::string BuildResults(const FrameFileContent& frame, OutputFormat format,
                         const ElasticCheck* elastic, const LateralAnalysis* lateral,
                         const CombinationsCheck* combinations) {
    switch (format) {
    case OutputFormat::Csv:
        return combinations ? CombinationsCsv(frame.Frame, *combinations)
                            : ResultsCsv(frame.Frame, elastic, lateral);
    case OutputFormat::Json:
        return ResultsJson(frame, elastic, lateral, combinations);
    // Text leaves the switch for the shared return below, so a value outside the enumeration also
    // yields the text form instead of running off the end.
    case OutputFormat::Text:
        break;
    }
    return ResultsText(frame.Frame);
}

} // namespace kestrum
