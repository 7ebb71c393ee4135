#pragma once

// The ordered reads of the directory walk, the same on every system; not for use above the
// platform layer.

#include "platform/DirectoryWalk.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace platform::detail {

/// The helper threads a walk starts for WalkOptions::helpers: negative asks for one less
/// than the machine's cores.
inline int helperThreads(int requested) {
    return requested >= 0 ? requested
                          : std::max(0, static_cast<int>(std::thread::hardware_concurrency()) - 1);
}

/// Reads the files a walk queues on helper threads, in any order, and visits them strictly
/// in the order they were queued, on the calling thread, from a window of jobs that the
/// caller empties from its oldest end. When the oldest job is not done yet the caller reads
/// a file itself rather than wait.
///
/// Source is what the system's walk keeps to open a queued file: default-constructible,
/// with read(WalkedFile&, const ContentReader&), which fills the file's content and lets go
/// of what it held (it runs on any thread), and release(), which lets go of it unread.
template <class Source> class OrderedReads {
public:
    /// window: the jobs that may wait at a time; no more than one without helpers.
    OrderedReads(const ContentReader& read, const std::function<void(WalkedFile&)>& visit,
                 int helpers, std::uint64_t window)
        : read_(read), visit_(visit), window_(helpers > 0 ? std::max<std::uint64_t>(window, 1) : 1),
          ring_(new Job[window_]) {
        for (int i = 0; i < helpers; ++i) {
            try {
                threads_.emplace_back([this] { helperLoop(); });
            } catch (...) {
                break; // fewer helpers only make the walk slower
            }
        }
    }
    OrderedReads(const OrderedReads&) = delete;
    OrderedReads& operator=(const OrderedReads&) = delete;
    ~OrderedReads() {
        stopping_.store(true);
        wake_.fetch_add(1);
        wake_.notify_all();
        for (auto& t : threads_) {
            t.join();
        }
    }

    /// Queues a file: fill(Source&, WalkedFile&) sets the job's source, the file's path and
    /// its date (the file's other fields are cleared). Visits what is ready, so lines flow
    /// while the walk goes on.
    template <class Fill> void queue(Fill&& fill) {
        const std::uint64_t index = published_.load(std::memory_order_relaxed);
        if (index - emitted_ >= window_) {
            emitOldest();
        }
        Job& job = slot(index);
        job.file.content.clear();
        std::forward<Fill>(fill)(job.source, job.file);
        // Releases the fields above to whoever claims the job.
        job.state.store(Queued, std::memory_order_release);
        published_.store(index + 1);
        if (sleeping_.load() > 0) {
            wake_.fetch_add(1);
            wake_.notify_all();
        }
        while (emitted_ < index + 1 &&
               slot(emitted_).state.load(std::memory_order_acquire) == Done) {
            emit(slot(emitted_));
        }
        if (threads_.empty()) {
            emitOldest();
        }
    }

    /// Visits every file queued so far.
    void finishPending() {
        while (emitted_ < published_.load(std::memory_order_relaxed)) {
            emitOldest();
        }
    }

private:
    enum JobState : int { Queued, Claimed, Done };

    struct Job {
        Source source;
        WalkedFile file;
        std::atomic<int> state{Done};
    };

    void emitOldest() {
        Job& job = slot(emitted_);
        for (;;) {
            int state = job.state.load(std::memory_order_acquire);
            if (state == Done) {
                break;
            }
            if (state == Queued) {
                if (job.state.compare_exchange_strong(state, Claimed)) {
                    job.source.read(job.file, read_);
                    job.state.store(Done, std::memory_order_release);
                    break;
                }
                continue;
            }
            if (helpOne()) {
                continue;
            }
            waiting_.fetch_add(1);
            if (job.state.load() == Claimed) {
                job.state.wait(Claimed);
            }
            waiting_.fetch_sub(1);
        }
        emit(job);
    }

    void emit(Job& job) {
        ++emitted_;
        job.source.release();
        visit_(job.file);
    }

    // Claims the next job nobody has taken and reads it; false when there is none.
    bool helpOne() {
        std::uint64_t index = next_.load();
        while (index < published_.load()) {
            if (next_.compare_exchange_weak(index, index + 1)) {
                Job& job = slot(index);
                int expected = Queued;
                if (job.state.compare_exchange_strong(expected, Claimed)) {
                    job.source.read(job.file, read_);
                    finish(job);
                    return true;
                }
                index = next_.load();
            }
        }
        return false;
    }

    void finish(Job& job) {
        job.state.store(Done);
        if (waiting_.load() > 0) {
            job.state.notify_all();
        }
    }

    void helperLoop() {
        for (;;) {
            if (helpOne()) {
                continue;
            }
            const std::uint64_t seen = wake_.load();
            sleeping_.fetch_add(1);
            if (stopping_.load()) {
                sleeping_.fetch_sub(1);
                return;
            }
            if (next_.load() >= published_.load()) {
                wake_.wait(seen);
            }
            sleeping_.fetch_sub(1);
        }
    }

    Job& slot(std::uint64_t index) { return ring_[index % window_]; }

    const ContentReader& read_;
    const std::function<void(WalkedFile&)>& visit_;
    const std::uint64_t window_;
    std::unique_ptr<Job[]> ring_;
    std::vector<std::thread> threads_;
    std::uint64_t emitted_ = 0; // the caller's alone
    std::atomic<std::uint64_t> published_{0};
    std::atomic<std::uint64_t> next_{0};
    std::atomic<std::uint64_t> wake_{0};
    std::atomic<int> sleeping_{0};
    std::atomic<int> waiting_{0};
    std::atomic<bool> stopping_{false};
};

} // namespace platform::detail
