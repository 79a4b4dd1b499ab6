#include "cli/BatchPipeline.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace kestrum::cli {

namespace {

// The places of a window of frames, used in turn: frame n of the input sits in place n % size.
class Window {
public:
    explicit Window(int jobs) : places_(static_cast<std::size_t>(BatchWindow(jobs))) {}

    void RunWorker(int worker, const BatchSteps& steps) {
        std::unique_lock lock(mutex_);
        for (;;) {
            ready_.wait(lock, [&] { return taken_ < read_ || inputEnded_ || stopped_; });
            if (stopped_ || taken_ == read_)
                return;
            Place& place = at(taken_++);
            lock.unlock();
            steps.analyse(place.frame, worker);
            lock.lock();
            place.done = true;
            done_.notify_one();
        }
    }

    void RunReaderAndWriter(const BatchSteps& steps) {
        std::unique_lock lock(mutex_);
        for (;;) {
            while (written_ < read_ && at(written_).done) {
                Place& place = at(written_);
                lock.unlock();
                const bool goOn = steps.emit(place.frame);
                lock.lock();
                place.done = false;
                ++written_;
                if (!goOn)
                    return;
            }
            if (inputEnded_ && written_ == read_)
                return;
            if (!inputEnded_ && read_ - written_ < places_.size()) {
                Place& place = at(read_);
                lock.unlock();
                const bool more = steps.read(place.frame);
                lock.lock();
                if (more) {
                    ++read_;
                    ready_.notify_one();
                } else {
                    inputEnded_ = true;
                    ready_.notify_all();
                }
                continue;
            }
            done_.wait(lock, [&] { return at(written_).done; });
        }
    }

    void Stop() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        ready_.notify_all();
    }

private:
    struct Place {
        BatchFrame frame;
        bool done = false; // analysed, not yet emitted
    };

    Place& at(std::size_t n) { return places_[n % places_.size()]; }

    std::vector<Place> places_;
    std::mutex mutex_;
    std::condition_variable ready_; // a frame to analyse, or the end
    std::condition_variable done_;  // a frame analysed
    std::size_t read_ = 0;          // frames read
    std::size_t taken_ = 0;         // frames taken by a worker
    std::size_t written_ = 0;       // frames emitted
    bool inputEnded_ = false;
    bool stopped_ = false;
};

} // namespace

void RunBatchPipeline(int jobs, const BatchSteps& steps) {
    Window window(jobs);
    std::vector<std::jthread> workers;
    for (int worker = 0; worker < jobs; ++worker)
        workers.emplace_back([&, worker] { window.RunWorker(worker, steps); });
    try {
        window.RunReaderAndWriter(steps);
    } catch (...) {
        window.Stop();
        throw;
    }
    window.Stop();
}

} // namespace kestrum::cli
