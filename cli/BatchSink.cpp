#include "cli/BatchSink.h"

#include "cli/SameFile.h"
#include "files/SafeTextFile.h"
#include "numeric/Errors.h"

#include <filesystem>
#include <optional>
#include <unistd.h>
#include <utility>

namespace kestrum::cli {

namespace {

namespace fs = std::filesystem;

// Text results files saved together: one flush to the disk for all of them. Some megabytes held.
constexpr std::size_t SaveGroupSize = 64;

std::string absolutePath(const std::string& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

class TextFolderSink : public BatchSink {
public:
    TextFolderSink(const std::string& folder, const BatchSource& frames, Counted counted)
        : folder_(folder), frames_(frames), counted_(std::move(counted)) {}

    void RefuseOverwriting(const std::vector<BatchInput>& inputs) const override {
        for (const BatchInput& input : inputs)
            if (!input.textResultsName.empty())
                RefuseOutputOverInput(input.path, folder_ + "/" + input.textResultsName);
    }

    void Open() override {
        std::error_code ec;
        fs::create_directories(folder_, ec);
        if (ec)
            throw KestrumError("Cannot create folder \"" + absolutePath(folder_) + "\". " +
                               ec.message());
    }

    void Take(BatchFrame& frame) override {
        if (held_.size() < SaveGroupSize)
            held_.resize(SaveGroupSize);
        std::swap(held_[heldCount_++], frame);
        if (heldCount_ == SaveGroupSize)
            Flush();
    }

    // Saves the held frames' results files, then counts the frames in order.
    void Flush() override {
        saves_.clear();
        for (std::size_t i = 0; i < heldCount_; ++i)
            if (held_[i].error.empty())
                saves_.push_back(
                    {folder_ + "/" + TextResultsName(frames_.Name(held_[i])), held_[i].output, {}});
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
            counted_(frame);
        }
        heldCount_ = 0;
    }

private:
    std::string folder_;
    const BatchSource& frames_;
    Counted counted_;
    std::vector<BatchFrame> held_; // results not yet saved, the first heldCount_ of them
    std::size_t heldCount_ = 0;
    std::vector<TextFileSave> saves_;
};

// Written as the frames come in order: to standard output at once, or to a file through the safe
// writer, whose new file takes the file's name only when the batch closes it, so that a batch
// that stops early leaves the old file as it was.
class StreamSink : public BatchSink {
public:
    StreamSink(const std::string& path, std::string header, Counted counted)
        : path_(path), header_(std::move(header)), counted_(std::move(counted)) {}

    void RefuseOverwriting(const std::vector<BatchInput>& inputs) const override {
        if (path_.empty())
            return;
        for (const BatchInput& input : inputs)
            RefuseOutputOverInput(input.path, path_);
    }

    void Open() override {
        if (!path_.empty())
            file_.emplace(path_);
        if (!header_.empty())
            write(header_);
    }

    void Take(BatchFrame& frame) override {
        if (frame.error.empty())
            write(frame.output);
        counted_(frame);
    }

    void Close() override {
        if (file_)
            file_->Commit();
    }

private:
    void write(std::string_view text) {
        if (file_)
            file_->Write(text);
        else if (!WriteAll(STDOUT_FILENO, text))
            throw WriteError();
    }

    std::string path_;
    std::string header_;
    Counted counted_;
    std::optional<SafeTextFileStream> file_;
};

} // namespace

std::unique_ptr<BatchSink> MakeTextFolderSink(const std::string& folder, const BatchSource& frames,
                                              BatchSink::Counted counted) {
    return std::make_unique<TextFolderSink>(folder, frames, std::move(counted));
}

std::unique_ptr<BatchSink> MakeStreamSink(const std::string& path, std::string header,
                                          BatchSink::Counted counted) {
    return std::make_unique<StreamSink>(path, std::move(header), std::move(counted));
}

} // namespace kestrum::cli
