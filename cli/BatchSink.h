#pragma once

// Where a batch's results go: text results files saved in groups into a folder, or one stream of
// CSV or JSON Lines to standard output or a file.

#include "cli/BatchPipeline.h"
#include "cli/BatchSource.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestrum::cli {

class BatchSink {
public:
    // Called for each frame in input order once its results are out, or with its error set once
    // it has failed.
    using Counted = std::function<void(const BatchFrame& frame)>;

    virtual ~BatchSink() = default;

    // Throws when results would replace an input.
    virtual void RefuseOverwriting(const std::vector<BatchInput>& inputs) const = 0;
    virtual void Open() = 0;
    // Takes a frame's results, in input order; it may take the frame's strings.
    virtual void Take(BatchFrame& frame) = 0;
    // Puts out the results held: when the batch is idle, at its end and before a failure is told.
    virtual void Flush() {}
    // Ends the results of a batch that ran to its end.
    virtual void Close() {}
};

// Each frame's results file in folder, named after the frame by TextResultsName.
std::unique_ptr<BatchSink> MakeTextFolderSink(const std::string& folder, const BatchSource& frames,
                                              BatchSink::Counted counted);

// The header, then each frame's results, to the file at path, or standard output when empty.
std::unique_ptr<BatchSink> MakeStreamSink(const std::string& path, std::string header,
                                          BatchSink::Counted counted);

} // namespace kestrum::cli
