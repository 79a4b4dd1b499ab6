/*
 * Carries each frame from the source through a worker's analysis to the sink and turns the outcome
 * into messages and an exit code. The sink calls count back in input order, on the calling thread,
 * once a frame's results are out or it has failed; the totals and the progress line therefore need
 * no lock. Workers share only the source and the options, which they do not change. A bad frame
 * keeps its error and the batch goes on, while an exception from reading the input or from the
 * sink ends it.
 */
#include "cli/Batch.h"

#include "cli/Analyse.h"
#include "cli/BatchPipeline.h"
#include "cli/BatchProgress.h"
#include "cli/BatchSink.h"
#include "cli/BatchSource.h"
#include "framefile/FrameFile.h"
#include "model/CsvField.h"
#include "model/NonPositiveLength.h"
#include "results/CombinationsOutput.h"
#include "results/ResultsFile.h"
#include "results/ResultsTable.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

namespace kestrum::cli {

namespace {

// The largest results file, so that no worker's buffer grows during a batch.
constexpr std::size_t ResultsTextCapacity = 64 * 1024;

// What each worker thread keeps from frame to frame.
struct Worker {
    FrameFileContent content;
    TextTable table;
    std::string text;
    ElasticSolver solver; // the combinations' factorisation, kept for a next frame of its shape
};

// Runs the pipeline from the source to the sink, analysing each frame on the way, and counts.
class Batch {
public:
    // Members are initialised in the order of their declaration, so source_ must stay ahead of
    // sink_ and progress_, which use it here.
    explicit Batch(const BatchOptions& options)
        : options_(options), source_(MakeBatchSource(options)), sink_(makeSink()),
          workers_(static_cast<std::size_t>(options.jobs)), progress_(source_->Count()) {
        for (Worker& worker : workers_)
            worker.text.reserve(ResultsTextCapacity);
    }
    // The sink's callback points at this object, so a copy would still count into the original.
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    int Run() {
        try {
            // The input is opened first, so that no output is touched when it cannot be read.
            sink_->RefuseOverwriting(source_->Inputs());
            source_->Open();
            sink_->Open();
            // The idle step flushes, so that text results held for a group come out while the
            // input keeps the batch waiting.
            RunBatchPipeline(options_.jobs, {[this](BatchFrame& f) { return source_->Read(f); },
                                             [this] { source_->Cancel(); },
                                             [this](BatchFrame& f, int w) { analyse(f, w); },
                                             [this](BatchFrame& f) { sink_->Take(f); },
                                             [this] { sink_->Flush(); }});
            // Puts out a group that never filled: of 100 text frames with no idle flush, Take has
            // saved 64 and 36 are left. Close is reached only on this path, so a batch that failed
            // does not commit its output file.
            sink_->Flush();
            sink_->Close();
        } catch (const std::exception& e) {
            sink_->Flush(); // the frames before the failure come first
            report(e.what());
            aborted_ = true;
        }
        progress_.Clear();
        // The total is the frames counted so far, not the length of the input. Five frames, one
        // bad and one with a zero length, give "4 of 5 frames analysed, 1 failed, 1 describes no
        // real frame".
        std::cerr << "kestrum-cli: " << analysed_ << " of " << analysed_ + failed_
                  << " frames analysed, " << failed_ << " failed";
        if (unreal_ > 0)
            std::cerr << ", " << unreal_ << (unreal_ == 1 ? " describes" : " describe")
                      << " no real frame";
        std::cerr << '\n';
        return aborted_ || failed_ > 0 ? 1 : 0;
    }

private:
    std::unique_ptr<BatchSink> makeSink() {
        const auto counted = [this](const BatchFrame& frame) { count(frame); };
        if (options_.format == OutputFormat::Text)
            return MakeTextFolderSink(options_.output, *source_, counted);
        std::string header;
        if (options_.format == OutputFormat::Csv && options_.combinations.wanted)
            AppendCombinationsCsvHeader(header, "frame,");
        else if (options_.format == OutputFormat::Csv)
            AppendResultsCsvHeader(header, "frame,", false);
        return MakeStreamSink(options_.output, header, counted);
    }

    // Runs on a worker thread: touches only the frame and the worker's own things.
    void analyse(BatchFrame& frame, int w) {
        frame.warning.clear();
        // The source may already have failed the frame, as for a line that is too long; it passes
        // through unanalysed, to be reported in its turn.
        if (!frame.error.empty())
            return;
        Worker& worker = workers_[static_cast<std::size_t>(w)];
        try {
            worker.content = source_->ReadFrame(frame);
            FrameModel& model = worker.content.Frame;
            AnalyseFrame(model);
            // Refuses a frame outside the lateral methods' domain in every format.
            const std::optional<LateralAnalysis> lateral = RunLateralMethods(model);
            std::optional<CombinationsCheck> combined;
            if (options_.combinations.wanted)
                combined =
                    RunCombinations(worker.solver, worker.content, options_.combinations.method);
            worker.text.clear();
            switch (options_.format) {
            case OutputFormat::Text:
                FillResultsTable(model, worker.table);
                AppendResultsText(worker.text, worker.table);
                break;
            case OutputFormat::Csv: {
                std::string prefix;
                AppendCsvField(prefix, source_->Name(frame));
                prefix += ',';
                if (combined)
                    AppendCombinationsCsvRows(worker.text, model, *combined, prefix);
                else
                    AppendResultsCsvRows(worker.text, model, prefix);
                break;
            }
            case OutputFormat::Json:
                AppendResultsJsonLine(worker.text, worker.content, source_->JsonName(frame),
                                      lateral ? &*lateral : nullptr,
                                      combined ? &*combined : nullptr);
                break;
            }
            // Hands the text over without copying it. The worker gets the frame's earlier buffer
            // in exchange, which is cleared before it is filled again.
            std::swap(worker.text, frame.output);
            frame.warning = NoRealFrameWarning(model);
        } catch (const FrameFileError& e) {
            frame.error = e.Reason();
        } catch (const std::exception& e) {
            // The pipeline does not allow analyse to throw, so the failure travels with the frame.
            frame.error = e.what();
        }
    }

    // A text frame that was analysed well still counts as failed when its results file could not
    // be saved, since the sink sets the error before calling this.
    void count(const BatchFrame& frame) {
        if (!frame.error.empty()) {
            ++failed_;
            report(source_->Where(frame, frame.error));
        } else {
            ++analysed_;
            if (!frame.warning.empty()) {
                ++unreal_;
                report(source_->Where(frame, frame.warning));
            }
        }
        progress_.Update(analysed_, failed_);
    }

    void report(const std::string& message) {
        progress_.Clear();
        std::cerr << "kestrum-cli: " + message + "\n" << std::flush;
    }

    const BatchOptions& options_;
    std::unique_ptr<BatchSource> source_;
    std::unique_ptr<BatchSink> sink_;
    std::vector<Worker> workers_;
    BatchProgress progress_;
    std::int64_t analysed_ = 0;
    std::int64_t failed_ = 0;
    std::int64_t unreal_ = 0; // analysed, with a length of 0 m or less
    bool aborted_ = false;    // the batch stopped before its end
};

} // namespace

// Drops the folder and only the last extension: "in/hall.v2.json" gives "hall.v2.txt".
std::string TextResultsName(const std::string& frameFile) {
    return std::filesystem::path(frameFile).stem().string() + ".txt";
}

int RunBatch(const BatchOptions& options) {
    return Batch(options).Run();
}

} // namespace kestrum::cli
