#include "cli/BatchPipeline.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace kestrum::cli {

namespace {

// The places of a window of frames, used in turn: frame n of the input sits in place n % size.
// The reader, the workers and the writer each wait only for what they need, so a finished frame
// goes out at once, even while the reader waits for more input.
class Window {
public:
    explicit Window(int jobs) : places_(static_cast<std::size_t>(BatchWindow(jobs))) {}

    void RunReader(const BatchSteps& steps) {
        std::unique_lock lock(mutex_);
        for (;;) {
            free_.wait(lock, [&] { return stopped_ || read_ - written_ < places_.size(); });
            if (stopped_)
                return;
            BatchFrame& frame = at(read_).frame;
            lock.unlock();
            bool more = false;
            try {
                more = steps.read(frame);
            } catch (...) {
                readFailure_ = std::current_exception();
            }
            lock.lock();
            if (!more) {
                inputEnded_ = true;
                ready_.notify_all();
                done_.notify_one();
                return;
            }
            ++read_;
            ready_.notify_one();
        }
    }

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

    // Emits the frames in order until the input ends or reading fails.
    void RunWriter(const BatchSteps& steps) {
        std::unique_lock lock(mutex_);
        const auto ready = [&] { return at(written_).done || (inputEnded_ && written_ == read_); };
        for (;;) {
            if (!done_.wait_for(lock, IdleTime, ready) && steps.idle) {
                lock.unlock();
                steps.idle();
                lock.lock();
            }
            done_.wait(lock, ready);
            if (!at(written_).done)
                break;
            Place& place = at(written_);
            lock.unlock();
            steps.emit(place.frame);
            lock.lock();
            place.done = false;
            ++written_;
            free_.notify_one();
        }
        if (readFailure_)
            std::rethrow_exception(readFailure_);
    }

    // Wakes every thread to return; the reader's input is cancelled first.
    void Stop(const BatchSteps& steps) {
        std::lock_guard lock(mutex_);
        if (!inputEnded_)
            steps.cancelRead();
        stopped_ = true;
        free_.notify_all();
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
    std::condition_variable free_;  // a place emitted
    std::condition_variable ready_; // a frame to analyse, or the end of the input
    std::condition_variable done_;  // a frame analysed, or the end of the input
    std::size_t read_ = 0;          // frames read
    std::size_t taken_ = 0;         // frames taken by a worker
    std::size_t written_ = 0;       // frames emitted
    bool inputEnded_ = false;
    bool stopped_ = false;
    std::exception_ptr readFailure_;
};

} // namespace

void RunBatchPipeline(int jobs, const BatchSteps& steps) {
    Window window(jobs);
    // Stopped before the threads are joined, whichever way the writer leaves.
    struct Stopper {
        Window& window;
        const BatchSteps& steps;
        ~Stopper() { window.Stop(steps); }
    };
    std::vector<std::jthread> threads;
    threads.emplace_back([&] { window.RunReader(steps); });
    for (int worker = 0; worker < jobs; ++worker)
        threads.emplace_back([&, worker] { window.RunWorker(worker, steps); });
    const Stopper stopper{window, steps};
    window.RunWriter(steps);
}

} // namespace kestrum::cli
