#include "cli/Batch.h"

#include "cli/Analyse.h"
#include "cli/BatchPipeline.h"
#include "cli/BatchProgress.h"
#include "cli/JsonLinesReader.h"
#include "cli/SameFile.h"
#include "files/SafeTextFile.h"
#include "framefile/FrameFile.h"
#include "numeric/Errors.h"
#include "numeric/NumberText.h"
#include "results/ResultsFile.h"
#include "results/ResultsTable.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <unistd.h>
#include <vector>

namespace kestrum::cli {

namespace {

namespace fs = std::filesystem;

// The largest results file, so that no worker's buffer grows during a batch.
constexpr std::size_t ResultsTextCapacity = 64 * 1024;

// Text results files saved together: one flush to the disk for all of them. Some megabytes held.
constexpr std::size_t SaveGroupSize = 64;

std::string absolutePath(const std::string& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

// A field of CSV, quoted when it holds a comma, a quote or a line break.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

// A line's text results file: its number, then ".txt".
bool isLineResultsName(std::string_view name) {
    constexpr std::string_view Extension = ".txt";
    return name.size() > Extension.size() && name.ends_with(Extension) && name.front() != '0' &&
           std::all_of(name.begin(), name.end() - Extension.size(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

std::string jsonString(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The CSV or JSON results of the whole batch, written as the frames come in order: to standard
// output at once, or to a file through the safe writer, whose new file takes the file's name only
// when the batch closes it, so that a batch that stops early leaves the old file as it was.
class OutputStream {
public:
    // An empty path is standard output.
    explicit OutputStream(const std::string& path) {
        if (!path.empty())
            file_.emplace(path);
    }

    void Write(std::string_view text) {
        if (file_) {
            file_->Write(text);
            return;
        }
        if (!WriteAll(STDOUT_FILENO, text))
            throw WriteError();
    }

    void Close() {
        if (file_)
            file_->Commit();
    }

private:
    std::optional<SafeTextFileStream> file_;
};

// What each worker thread keeps from frame to frame.
struct Worker {
    FrameModel model;
    TextTable table;
    std::string text;
};

class Batch {
public:
    explicit Batch(const BatchOptions& options)
        : options_(options), workers_(static_cast<std::size_t>(options.jobs)),
          progress_(static_cast<std::int64_t>(options.frameFiles.size())) {
        for (Worker& worker : workers_)
            worker.text.reserve(ResultsTextCapacity);
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    int Run() {
        try {
            start();
            RunBatchPipeline(options_.jobs,
                             {[this](BatchFrame& f) { return read(f); }, [this] { cancelRead(); },
                              [this](BatchFrame& f, int w) { analyse(f, w); },
                              [this](BatchFrame& f) { emit(f); }, [this] { saveHeld(); }});
            saveHeld();
            if (output_)
                output_->Close();
        } catch (const std::exception& e) {
            saveHeld(); // the frames before the failure come first
            report(e.what());
            aborted_ = true;
        }
        progress_.Clear();
        std::cerr << "kestrum-cli: " << analysed_ << " of " << analysed_ + failed_
                  << " frames analysed, " << failed_ << " failed\n";
        return aborted_ || failed_ > 0 ? 1 : 0;
    }

private:
    // No results may replace the frames they come from. Text results go into files of their own,
    // named after the frame files, or by line for JSON Lines: a file of JSON Lines named as a
    // line's results may be one of them.
    void refuseOutputOverInputs() const {
        if (options_.format == OutputFormat::Text) {
            for (const std::string& file : options_.frameFiles)
                RefuseOutputOverInput(file, options_.output + "/" + TextResultsName(file));
            const std::string name = fs::path(options_.jsonLines).filename().string();
            if (isLineResultsName(name))
                RefuseOutputOverInput(options_.jsonLines, options_.output + "/" + name);
        } else if (!options_.output.empty()) {
            if (options_.frameFiles.empty())
                RefuseOutputOverInput(options_.jsonLines, options_.output);
            for (const std::string& file : options_.frameFiles)
                RefuseOutputOverInput(file, options_.output);
        }
    }

    // The input is opened first, so that no output is touched when it cannot be read.
    void start() {
        refuseOutputOverInputs();
        if (options_.frameFiles.empty()) {
            source_ = options_.jsonLines == "-" ? "standard input" : options_.jsonLines;
            try {
                lines_.emplace(options_.jsonLines, MaxFrameFileSize);
                lines_->AllowCancel();
            } catch (const std::exception& e) {
                throw KestrumError(source_ + ": " + e.what());
            }
        }
        if (options_.format == OutputFormat::Text) {
            std::error_code ec;
            fs::create_directories(options_.output, ec);
            if (ec)
                throw KestrumError("Cannot create folder \"" + absolutePath(options_.output) +
                                   "\". " + ec.message());
        } else {
            output_ = std::make_unique<OutputStream>(options_.output);
            if (options_.format == OutputFormat::Csv) {
                std::string header;
                AppendResultsCsvHeader(header, "frame,", false);
                output_->Write(header);
            }
        }
    }

    void cancelRead() {
        if (lines_)
            lines_->Cancel();
    }

    bool read(BatchFrame& frame) {
        frame.error.clear();
        if (!lines_) {
            if (nextFile_ == options_.frameFiles.size())
                return false;
            frame.file = options_.frameFiles[nextFile_++];
            return true;
        }
        bool tooLong = false;
        try {
            if (!lines_->Next(frame.text, frame.line, tooLong))
                return false;
        } catch (const std::exception& e) {
            throw KestrumError(source_ + ": " + e.what());
        }
        // As the frame reader says of a larger frame file.
        if (tooLong)
            frame.error = "larger than " + FormatInteger(MaxFrameFileSize >> 20) + " MiB (" +
                          FormatInteger(MaxFrameFileSize) +
                          " bytes), the most a frame file may hold";
        return true;
    }

    // Runs on a worker thread: touches only the frame and the worker's own things.
    void analyse(BatchFrame& frame, int w) {
        if (!frame.error.empty())
            return;
        Worker& worker = workers_[static_cast<std::size_t>(w)];
        try {
            worker.model =
                lines_ ? ReadFrameFile(frame.text, {}).Frame
                       : ReadFrameFile(ReadWholeFile(frame.file, MaxFrameFileSize), {}).Frame;
            AnalyseFrame(worker.model);
            worker.text.clear();
            switch (options_.format) {
            case OutputFormat::Text:
                FillResultsTable(worker.model, worker.table);
                AppendResultsText(worker.text, worker.table);
                break;
            case OutputFormat::Csv:
                AppendResultsCsvRows(worker.text, worker.model, csvPrefix(frame));
                break;
            case OutputFormat::Json:
                AppendResultsJsonLine(worker.text, worker.model, jsonInput(frame));
                break;
            }
            std::swap(worker.text, frame.output);
        } catch (const FrameFileError& e) {
            frame.error = e.Reason();
        } catch (const std::exception& e) {
            frame.error = e.what();
        }
    }

    // Text results are held and saved in groups; the others go out at once.
    void emit(BatchFrame& frame) {
        if (options_.format != OutputFormat::Text) {
            count(frame);
            return;
        }
        if (held_.size() < SaveGroupSize)
            held_.resize(SaveGroupSize);
        std::swap(held_[heldCount_++], frame);
        if (heldCount_ == SaveGroupSize)
            saveHeld();
    }

    // Saves the held frames' results files, then counts the frames in order.
    void saveHeld() {
        saves_.clear();
        for (std::size_t i = 0; i < heldCount_; ++i)
            if (held_[i].error.empty())
                saves_.push_back({options_.output + "/" + textName(held_[i]), held_[i].output, {}});
        WriteTextFilesSafely(saves_);
        auto save = saves_.begin();
        for (std::size_t i = 0; i < heldCount_; ++i) {
            BatchFrame& frame = held_[i];
            if (frame.error.empty()) {
                if (save->failure) {
                    try {
                        std::rethrow_exception(save->failure);
                    } catch (const std::exception& e) {
                        frame.error = e.what();
                    }
                }
                ++save;
            }
            count(frame);
        }
        heldCount_ = 0;
    }

    void count(const BatchFrame& frame) {
        if (frame.error.empty()) {
            if (output_)
                output_->Write(frame.output);
            ++analysed_;
        } else {
            ++failed_;
            report(where(frame));
        }
        progress_.Update(analysed_, failed_);
    }

    std::string textName(const BatchFrame& frame) const {
        return lines_ ? FormatInteger(frame.line) + ".txt" : TextResultsName(frame.file);
    }
    std::string csvPrefix(const BatchFrame& frame) const {
        return (lines_ ? FormatInteger(frame.line) : csvField(frame.file)) + ",";
    }
    std::string jsonInput(const BatchFrame& frame) const {
        return lines_ ? FormatInteger(frame.line) : jsonString(frame.file);
    }

    // The frame's place and the reason it failed. The frame reader counts the lines of its own
    // text, which for JSON Lines is always line 1: the place is the line of the input instead.
    std::string where(const BatchFrame& frame) const {
        if (!lines_)
            return frame.file + ": " + frame.error;
        std::string text = source_ + ": line " + FormatInteger(frame.line);
        constexpr std::string_view FirstLine = "line 1, column ";
        if (frame.error.starts_with(FirstLine))
            return text.append(", column ").append(frame.error, FirstLine.size());
        return text.append(": ").append(frame.error);
    }

    void report(const std::string& message) {
        progress_.Clear();
        std::cerr << "kestrum-cli: " + message + "\n" << std::flush;
    }

    const BatchOptions& options_;
    std::vector<Worker> workers_;
    BatchProgress progress_;
    std::unique_ptr<OutputStream> output_;
    std::vector<BatchFrame> held_; // text results not yet saved, the first heldCount_ of them
    std::size_t heldCount_ = 0;
    std::vector<TextFileSave> saves_;
    std::optional<JsonLinesReader> lines_;
    std::string source_; // the JSON Lines file as messages name it
    std::size_t nextFile_ = 0;
    std::int64_t analysed_ = 0;
    std::int64_t failed_ = 0;
    bool aborted_ = false; // the batch stopped before its end
};

} // namespace

std::string TextResultsName(const std::string& frameFile) {
    return fs::path(frameFile).stem().string() + ".txt";
}

int RunBatch(const BatchOptions& options) {
    return Batch(options).Run();
}

} // namespace kestrum::cli
