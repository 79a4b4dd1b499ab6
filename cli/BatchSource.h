#pragma once

// Where a batch's frames come from: frame files, one frame each, or the lines of JSON Lines.

#include "cli/Batch.h"
#include "cli/BatchPipeline.h"
#include "framefile/FrameFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kestrum::cli {

// An input of the batch, and the name of a text results file that could stand for it in the
// results folder (empty where none can), so that no results replace it.
struct BatchInput {
    std::string path;
    std::string textResultsName;
};

class BatchSource {
public:
    virtual ~BatchSource() = default;

    virtual std::vector<BatchInput> Inputs() const = 0;
    // The number of frames, or 0 when it is not known in advance.
    virtual std::int64_t Count() const = 0;
    // Opens the input, before any output is touched; throws when it cannot be read.
    virtual void Open() {}

    // As BatchSteps' read and cancelRead: on the reader's thread, and from another one.
    virtual bool Read(BatchFrame& frame) = 0;
    virtual void Cancel() {}

    // The frame file as the frame reader reads it; on a worker thread.
    virtual FrameFileContent ReadFrame(const BatchFrame& frame) const = 0;
    // The frame's name in the results: its file as given, or its line number; and as a JSON value.
    virtual std::string Name(const BatchFrame& frame) const = 0;
    virtual std::string JsonName(const BatchFrame& frame) const = 0;
    // The frame's place and what is said of it, the reason it failed or a warning, for a message.
    virtual std::string Where(const BatchFrame& frame, const std::string& said) const = 0;
};

// The frame files of the options, or else their JSON Lines.
std::unique_ptr<BatchSource> MakeBatchSource(const BatchOptions& options);

} // namespace kestrum::cli
