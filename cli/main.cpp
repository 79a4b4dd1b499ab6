// kestrum-cli: analyses one frame, read from a frame file or the program's start-up frame, and
// writes its results as text, CSV or JSON, and on request a force diagram as SVG; or a batch of
// frames, from many frame files or from JSON Lines. Exit status 0 on success, 1 on bad input, 2 on
// bad usage.

#include "cli/Analyse.h"
#include "cli/Batch.h"
#include "cli/InputFile.h"
#include "cli/SameFile.h"
#include "diagrams/DiagramSvg.h"
#include "files/SafeTextFile.h"
#include "framefile/FrameFile.h"
#include "model/NonPositiveLength.h"
#include "numeric/Errors.h"
#include "results/ElasticOutput.h"
#include "results/ResultsFormats.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <thread>
#ifdef _WIN32
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#endif

using namespace kestrum;
using namespace kestrum::cli;

namespace {

constexpr int BadInput = 1;
constexpr int BadUsage = 2;
// The upper end of --jobs; the 256u in main's default has to stay within it.
constexpr int MaxJobs = 256;

// Returns the status, so that a caller can report and leave in one statement.
int failure(std::string_view message) {
    std::cerr << "kestrum-cli: " << message << '\n';
    return BadInput;
}

// The keys are also the words --diagram accepts, so the lookup in runSingle finds any value that
// passed the parser.
const std::map<std::string, DiagramQuantity> Quantities = {{"moment", DiagramQuantity::Moment},
                                                           {"shear", DiagramQuantity::Shear},
                                                           {"axial", DiagramQuantity::Axial}};
// DiagramRequest's default analysis has to be one of these keys as well, since it is looked up
// without having been parsed.
const std::map<std::string, DiagramAnalysis> Analyses = {
    {"approximate", DiagramAnalysis::Approximate},
    {"elastic", DiagramAnalysis::Elastic},
    {"both", DiagramAnalysis::Both}};
const std::map<std::string, LateralMethod> LateralMethods = {
    {"portal", LateralMethod::Portal}, {"cantilever", LateralMethod::Cantilever}};

// The diagram a single frame's run also draws; none without a quantity.
struct DiagramRequest {
    std::string quantity;
    std::string analysis = "approximate";
    // Given whenever quantity is, because --diagram and --svg need each other.
    std::string svgPath;
};

// Works in three stages: refuse an output that is the input, compute all texts in memory, then
// write them. A frame that fails to be read or analysed therefore leaves existing output files
// untouched.
int runSingle(const std::string& input, OutputFormat format, const std::string& output,
              bool elastic, const CombinationsRequest& combinations,
              const DiagramRequest& diagram) {
    // Empty for the start-up frame, whose messages then go without a prefix.
    const std::string source = input == "-" ? "standard input" : input;
    try {
        if (!input.empty() && !output.empty())
            RefuseOutputOverInput(input, output);
        if (!input.empty() && !diagram.quantity.empty())
            RefuseOutputOverInput(input, diagram.svgPath);
    } catch (const std::exception& e) {
        return failure(e.what());
    }
    // Declared outside the try block, as the writing below starts only once all of them are
    // complete.
    std::string results, svg, warning;
    try {
        FrameFileContent content;
        if (input.empty())
            content.Frame = StartupFrame();
        else
            content = ReadFrameFile(ReadWholeFile(input, MaxFrameFileSize), source);
        AnalyseFrame(content.Frame);
        // A frame without sections of its own is given the default ones.
        const ElasticSections sections = content.Sections.value_or(ElasticSections{});
        const std::optional<LateralAnalysis> lateral = RunLateralMethods(content.Frame);
        // Null when there are no lateral results; otherwise it points into lateral, which has to
        // outlive the calls below.
        const LateralAnalysis* lateralResults = lateral ? &*lateral : nullptr;
        std::optional<ElasticCheck> check;
        if (elastic)
            check = RunElasticCheck(content.Frame, sections, lateralResults);
        std::optional<CombinationsCheck> combined;
        if (combinations.wanted) {
            ElasticSolver solver;
            combined = RunCombinations(solver, content, combinations.method);
        }
        // A null pointer stands for each analysis that was not asked for or gave nothing.
        results = BuildResults(content, format, check ? &*check : nullptr, lateralResults,
                               combined ? &*combined : nullptr);
        warning = NoRealFrameWarning(content.Frame);
        if (!diagram.quantity.empty()) {
            const DiagramQuantity quantity = Quantities.at(diagram.quantity);
            svg = DiagramSvg(
                content.Frame,
                Diagrams(content.Frame, Analyses.at(diagram.analysis), quantity, sections),
                quantity, sections);
        }
    } catch (const FrameFileError& e) {
        // No prefix here: ReadFrameFile was given the source itself.
        return failure(e.what());
    } catch (const std::exception& e) {
        // ReadWholeFile's errors hold just the system's reason, so the source is put in front to
        // say which input failed.
        return failure(source.empty() ? e.what() : source + ": " + e.what());
    }

    try {
        // The diagram goes first: if the results then cannot be written, it stays in place and the
        // status is still 1.
        if (!diagram.quantity.empty())
            WriteTextFileSafely(diagram.svgPath, svg);
        // Standard output is flushed at once, so that a full disk or closed pipe shows up while it
        // can still be reported.
        if (!output.empty())
            WriteTextFileSafely(output, results);
        else if (!std::cout.write(results.data(), static_cast<std::streamsize>(results.size()))
                      .flush())
            throw WriteError();
    } catch (const std::exception& e) {
        return failure(e.what());
    }
    // The results stand as computed; the warning says what they are worth.
    if (!warning.empty())
        std::cerr << "kestrum-cli: " << (source.empty() ? warning : source + ": " + warning)
                  << '\n';
    return 0;
}

// Refuses what a batch cannot do: read frame files from standard input, write text results
// anywhere but a folder, or give two frames one results file.
void checkBatch(const BatchOptions& batch) {
    if (batch.format == OutputFormat::Text && batch.output.empty())
        throw CLI::ValidationError("text results of a batch go into a folder: give -o DIR");
    std::map<std::string, std::string> names;
    // With --batch there are no frame files, and the loop does nothing.
    for (const std::string& file : batch.frameFiles) {
        if (file == "-")
            throw CLI::ValidationError(
                "\"-\" stands for a single frame; --batch - reads JSON Lines from standard input");
        // Only text results get a file for each frame, so the other formats need no check of
        // names; the test for "-" above holds for them too.
        if (batch.format != OutputFormat::Text)
            continue;
        // emplace keeps the earlier entry when the name is taken, so named leads to the first file
        // for the message. One file given twice collides with itself and is refused as well.
        const auto [named, added] = names.emplace(TextResultsName(file), file);
        if (!added)
            throw CLI::ValidationError(named->second + " and " + file + " would both be saved as " +
                                       named->first);
    }
}

} // namespace

// Binds each option to a local that the parser fills, then checks the combinations the parser's
// own rules do not cover, and hands over to RunBatch or runSingle. The extra checks throw the
// parser's error type too, so that every misuse is reported in one place and ends with status 2.
int main(int argc, char** argv) {
#ifdef _WIN32
    // The standard streams in binary mode too: the tool's bytes are the same on every system.
    for (FILE* stream : {stdin, stdout, stderr})
        ::_setmode(::_fileno(stream), O_BINARY);
#endif
    CLI::App app("Analyses plane building frames and writes the results of the analysis.",
                 "kestrum-cli");
    // On Windows too, "/name" is a file, not an option.
    app.allow_windows_style_options(false);
    BatchOptions batch;
    // hardware_concurrency returns 0 when the number is unknown, which becomes 1; 384 threads
    // would become 256.
    batch.jobs = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 256u));
    std::string format = "text";
    const std::map<std::string, OutputFormat> formats = {
        {"text", OutputFormat::Text}, {"csv", OutputFormat::Csv}, {"json", OutputFormat::Json}};
    // A CLI11 check returns the error text, or an empty string when the value passes. Empty paths
    // are refused because the code below takes an empty string for an option that was not given.
    const auto named = [](const std::string& path) {
        return path.empty() ? std::string("an empty file name") : std::string();
    };
    CLI::Option* frames =
        app.add_option("frame", batch.frameFiles,
                       "Frame files (JSON); one frame: \"-\" for standard input; without any, the "
                       "start-up frame")
            ->check(named);
    // Excluding the frame files means that a batch has a single source.
    app.add_option("--batch", batch.jsonLines,
                   "A batch of frames as JSON Lines, one frame object a line, from this file; "
                   "\"-\" for standard input")
        ->check(named)
        ->excludes(frames);
    // Kept as a word and looked up after parsing, so that the help shows "text" as the default.
    app.add_option("--format", format, "text (the program's results file), csv or json")
        ->check(CLI::IsMember(formats))
        ->capture_default_str();
    app.add_option("-o,--output", batch.output,
                   "Write the results to this file instead of standard output; the text results "
                   "of a batch go into this folder")
        ->check(named);
    app.add_option("--jobs", batch.jobs, "Analyse a batch on this many threads")
        ->check(CLI::Range(1, MaxJobs))
        ->capture_default_str();
    bool elastic = false;
    app.add_flag("--elastic", elastic,
                 "Add the elastic check to one frame's results: the member \"elastic\" to json, "
                 "its columns to csv (the text stays the results file); the frame file's "
                 "\"sections\" size its members");
    CLI::Option* combining = app.add_flag(
        "--combinations", batch.combinations.wanted,
        "Add the load combinations to the results, of one frame or a batch: the member "
        "\"combinations\" to json; csv becomes their table, a line per combination and member "
        "(the text stays the results file); the frame file's \"combinations\" (else the EN 1990 "
        "preset) on its \"sections\"");
    std::string lateralMethod;
    // Without --combinations nothing would read the method, so it is refused alone.
    app.add_option("--lateral-method", lateralMethod,
                   "The combinations' quick method for the lateral loads, portal or cantilever, "
                   "in place of the frame file's \"lateralMethod\"")
        ->check(CLI::IsMember(LateralMethods))
        ->needs(combining);
    DiagramRequest diagram;
    CLI::Option* drawing =
        app.add_option("--diagram", diagram.quantity,
                       "Draw a single frame with this diagram: moment, shear or axial")
            ->check(CLI::IsMember(Quantities));
    // The default does not count as given: needs applies only when --analysis stands on the
    // command line.
    app.add_option(
           "--analysis", diagram.analysis,
           "The diagram's analysis: approximate, elastic or both (the frame file's \"sections\")")
        ->check(CLI::IsMember(Analyses))
        ->capture_default_str()
        ->needs(drawing);
    CLI::Option* toSvg =
        app.add_option("--svg", diagram.svgPath, "The SVG file the diagram is written to")
            ->check(named);
    // Tied in both directions, so that neither a diagram without a file nor a file without a
    // diagram gets through. This can only be done once both options exist.
    drawing->needs(toSvg);
    toSvg->needs(drawing);
    app.set_version_flag("--version", KESTRUM_VERSION);
    try {
        app.parse(argc, argv);
        batch.format = formats.at(format);
        // When the option is absent the method stays unset here, leaving the choice to the frame
        // file.
        if (!lateralMethod.empty())
            batch.combinations.method = LateralMethods.at(lateralMethod);
        if (elastic && batch.combinations.wanted && batch.format == OutputFormat::Csv)
            throw CLI::ValidationError("--elastic and --combinations together need --format "
                                       "json: the combinations' CSV is a table of its own");
        // Two or more frame files make a batch, and so does --batch even with a single line; one
        // frame file or none is a single run. The test after the try block has to stay the same as
        // this one, or a run would skip the checks meant for it.
        if (batch.frameFiles.size() > 1 || !batch.jsonLines.empty()) {
            if (elastic)
                throw CLI::ValidationError("--elastic checks one frame, not a batch");
            checkBatch(batch);
            // An option converts to true when it was given on the command line.
            if (*drawing)
                throw CLI::ValidationError("--diagram draws a single frame, not a batch");
        }
    } catch (const CLI::ParseError& e) {
        // Requests for help and the version arrive here as exceptions too: exit prints their text
        // and returns 0. CLI11's various nonzero codes all become 2.
        return app.exit(e) == 0 ? 0 : BadUsage;
    }

    if (batch.frameFiles.size() > 1 || !batch.jsonLines.empty())
        return RunBatch(batch);
    // An empty input stands for the start-up frame. The number of jobs is not passed on, as it
    // matters to a batch alone.
    return runSingle(batch.frameFiles.empty() ? std::string() : batch.frameFiles.front(),
                     batch.format, batch.output, elastic, batch.combinations, diagram);
}
