/*
 * Supplies a batch's frames from a list of files or a stream of JSON Lines behind one interface.
 * Read fetches the next path or line on the reader thread; ReadFrame parses it later on a worker
 * thread, where several calls may overlap, so it must leave the source unchanged. JSON Lines need
 * Open before Read, whereas Inputs works earlier, for the check against overwriting. A frame file
 * that cannot be read fails alone, but a failing stream ends the batch.
 */
#include "cli/BatchSource.h"

#include "cli/InputFile.h"
#include "cli/JsonLinesReader.h"
#include "framefile/FrameFile.h"
#include "numeric/Errors.h"
#include "numeric/NumberText.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace kestrum::cli {

namespace {

// A line's text results file: its number, then ".txt".
bool isLineResultsName(std::string_view name) {
    constexpr std::string_view Extension = ".txt";
    // The size is tested first, so that front() and the subtraction have characters to work on.
    // "12.txt" passes; ".txt" and "012.txt" do not.
    return name.size() > Extension.size() && name.ends_with(Extension) && name.front() != '0' &&
           std::all_of(name.begin(), name.end() - Extension.size(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

class FrameFileSource : public BatchSource {
public:
    explicit FrameFileSource(const std::vector<std::string>& files) : files_(files) {}

    std::vector<BatchInput> Inputs() const override {
        std::vector<BatchInput> inputs;
        inputs.reserve(files_.size());
        for (const std::string& file : files_)
            inputs.push_back({file, TextResultsName(file)});
        return inputs;
    }
    std::int64_t Count() const override { return static_cast<std::int64_t>(files_.size()); }

    bool Read(BatchFrame& frame) override {
        frame.error.clear();
        if (next_ == files_.size())
            return false;
        // Takes only the path. ReadFrame opens the file, which keeps the disk reads on the workers
        // and a missing file from stopping the batch.
        frame.file = files_[next_++];
        return true;
    }

    FrameFileContent ReadFrame(const BatchFrame& frame) const override {
        return ReadFrameFile(ReadWholeFile(frame.file, MaxFrameFileSize), {});
    }
    std::string Name(const BatchFrame& frame) const override { return frame.file; }
    std::string JsonName(const BatchFrame& frame) const override {
        // Gives a quoted string with UTF-8 kept as it is. File names may hold invalid UTF-8, which
        // is replaced here; the default handler would throw.
        return nlohmann::json(frame.file)
            .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    std::string Where(const BatchFrame& frame, const std::string& said) const override {
        return frame.file + ": " + said;
    }

private:
    // Refers to the list in the batch's options, which must outlive this source.
    const std::vector<std::string>& files_;
    std::size_t next_ = 0;
};

class JsonLinesSource : public BatchSource {
public:
    explicit JsonLinesSource(const std::string& path)
        : path_(path), source_(path == "-" ? "standard input" : path) {}

    // Results named as a line's may be the file itself.
    std::vector<BatchInput> Inputs() const override {
        const std::string name = std::filesystem::path(path_).filename().string();
        return {{path_, isLineResultsName(name) ? name : std::string()}};
    }
    std::int64_t Count() const override { return 0; }

    void Open() override {
        try {
            // Opened here and not in the constructor, so that Run checks the outputs first and
            // catches a failure.
            lines_.emplace(path_, MaxFrameFileSize);
            lines_->AllowCancel();
        } catch (const std::exception& e) {
            throw KestrumError(source_ + ": " + e.what());
        }
    }

    bool Read(BatchFrame& frame) override {
        frame.error.clear();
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
        // True even for a line that is too long: the frame goes on with its error, and the next
        // line is still read.
        return true;
    }
    void Cancel() override {
        if (lines_)
            lines_->Cancel();
    }

    FrameFileContent ReadFrame(const BatchFrame& frame) const override {
        return ReadFrameFile(frame.text, {});
    }
    std::string Name(const BatchFrame& frame) const override { return FormatInteger(frame.line); }
    std::string JsonName(const BatchFrame& frame) const override { return Name(frame); }

    // The frame reader counts the lines of its own text, which is always line 1: the place is the
    // line of the input instead.
    std::string Where(const BatchFrame& frame, const std::string& said) const override {
        std::string text = source_ + ": line " + FormatInteger(frame.line);
        constexpr std::string_view FirstLine = "line 1, column ";
        if (said.starts_with(FirstLine))
            return text.append(", column ").append(said, FirstLine.size());
        return text.append(": ").append(said);
    }

private:
    std::string path_;
    std::string source_; // the input as messages name it
    std::optional<JsonLinesReader> lines_;
};

} // namespace

std::unique_ptr<BatchSource> MakeBatchSource(const BatchOptions& options) {
    // Frame files take precedence when both inputs are set.
    if (options.frameFiles.empty())
        return std::make_unique<JsonLinesSource>(options.jsonLines);
    return std::make_unique<FrameFileSource>(options.frameFiles);
}

} // namespace kestrum::cli
