#pragma once

// The ordered reads of the directory walk, the same on every system; not for use above the
// platform layer.

#include "platform/DirectoryWalk.h"
#include "platform/Processors.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform::detail {

/// The most helpers a walk starts by itself. Measured on a 15-processor machine, warm cache,
/// medians of the scan with the count forced: a 50,000-file tree (2 GB) took 158 ms with 2
/// helpers, 105 with 4, 91 with 5, 85 with 6, 87 with 7, 92 with 8, 100 with 10 and 106 with
/// 14; a 5,000-file tree (110 MB) 15.5 ms with 2, 11.0 to 11.9 with 4 to 7, 13.4 with 8 and
/// 14.0 with 14. Past 6 the system time grows faster than the reads (the kernel's locks of
/// one process's open files and page cache), and the walk's own thread, which lists the
/// folders and hands the lines on, is the limit anyway.
inline constexpr int maxAutomaticHelpers = 6;

/// The work (see OrderedReads::queue) that must have been queued for each helper before
/// it is started: a thread costs about as much to start as reading a few dozen small files,
/// so a tree of a few dozen files is read on the calling thread alone.
inline constexpr std::uint64_t workPerHelper = 64;

/// Unclaimed files that wake a sleeping helper while the walk goes on: one wake-up per
/// batch, so that a helper faster than the walk does not sleep and wake once per file (a
/// quarter of the POSIX window; 8 files a batch made the 5,000-file scan 30% slower than
/// 64). When the walk waits, every two files left wake one.
inline constexpr std::uint64_t filesPerWakeup = 64;

/// How many helpers a walk starts at once, and how many it may grow to.
struct HelperPlan {
    int start = 0;
    int most = 0;
};

/// The plan for WalkOptions::helpers.
inline HelperPlan helperPlan(int requested) {
    if (requested < 0) {
        if (const char* forced = std::getenv("QUORREL_WALK_HELPERS");
            forced != nullptr && *forced != '\0') {
            char* end = nullptr;
            const long n = std::strtol(forced, &end, 10);
            if (*end == '\0' && n >= 0 && n <= 1024) {
                requested = static_cast<int>(n);
            }
        }
    }
    if (requested >= 0) {
        return {requested, requested};
    }
    return {0, std::clamp(usableProcessors() - 1, 0, maxAutomaticHelpers)};
}

/// Reads the files a walk queues on helper threads, in any order, and visits them strictly
/// in the order they were queued, on the calling thread, from a window of jobs that the
/// caller empties from its oldest end. When the oldest job is not done yet the caller reads
/// a file itself rather than wait; it waits only for a job a helper is reading.
///
/// The hand-off: one mutex guards the queue's counters; a helper that finds nothing to claim
/// sleeps on a condition variable, and the caller wakes one sleeping helper per batch of
/// unclaimed files (never all of them, never a spin). The caller sleeps on a condition
/// variable of its own only for the job it needs next.
///
/// Source is what the system's walk keeps to open a queued file: default-constructible,
/// with bool read(WalkedFile&, const ContentReader&), which fills the file's content and
/// lets go of what it held (it runs on any thread; false drops a file that went away before
/// it was looked at: it is not visited), and release(), which lets go of it unread.
template <class Source> class OrderedReads {
public:
    /// window: the jobs that may wait at a time; no more than one without helpers.
    OrderedReads(const ContentReader& read, const std::function<void(WalkedFile&)>& visit,
                 HelperPlan plan, std::uint64_t window, WalkStatistics* statistics = nullptr)
        : read_(read), visit_(visit), most_(std::max(plan.most, 0)),
          window_(most_ > 0 ? std::max<std::uint64_t>(window, 1) : 1), ring_(new Job[window_]),
          statistics_(statistics) {
        threads_.reserve(static_cast<std::size_t>(most_));
        for (int i = 0; i < plan.start && startHelper(); ++i) {
        }
    }
    OrderedReads(const OrderedReads&) = delete;
    OrderedReads& operator=(const OrderedReads&) = delete;
    ~OrderedReads() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        helpersWake_.notify_all();
        for (auto& t : threads_) {
            t.join();
        }
        if (statistics_ != nullptr) {
            statistics_->files = published_;
            statistics_->helpers = static_cast<int>(threads_.size());
            statistics_->wakeCalls = wakeCalls_;
            statistics_->helperWakeups = helperWakeups_;
        }
    }

    /// Queues a file: fill(Source&, WalkedFile&) sets the job's source, the file's path and
    /// its date (the file's other fields are cleared). work: what reading it costs, in files
    /// of a few kilobytes; it decides when another helper pays. Visits what is ready, so
    /// lines flow while the walk goes on.
    template <class Fill> void queue(Fill&& fill, std::uint64_t work = 1) {
        if (published_ - emitted_ >= window_) {
            emitOldest();
        }
        // The slot's last job was visited, and no helper touches a slot past published_.
        Job& job = slot(published_);
        job.file.content.clear();
        std::forward<Fill>(fill)(job.source, job.file);
        job.done.store(false, std::memory_order_relaxed);
        bool wake = false;
        bool grow = false;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            ++published_;
            const std::uint64_t unclaimed = published_ - next_;
            if (idle_ > signalled_ && unclaimed >= filesPerWakeup * (signalled_ + 1) && mayWake()) {
                ++signalled_;
                ++wakeCalls_;
                wake = true;
            } else if (idle_ == 0 && threads_.size() < static_cast<std::size_t>(most_)) {
                workQueued_ += work;
                grow = workQueued_ >= workPerHelper * (threads_.size() + 1);
            }
        }
        if (wake) {
            helpersWake_.notify_one();
        } else if (grow && !startHelper()) {
            most_ = static_cast<int>(threads_.size()); // no more tries
        }
        while (emitted_ < published_ && slot(emitted_).done.load(std::memory_order_acquire)) {
            emit(slot(emitted_));
        }
        if (threads_.empty()) {
            emitOldest();
        }
    }

    /// Visits every file queued so far.
    void finishPending() {
        while (emitted_ < published_) {
            emitOldest();
        }
    }

private:
    struct Job {
        Source source;
        WalkedFile file;
        // Set under the mutex by whoever read the job; the caller may look without it.
        std::atomic<bool> done{true};
        bool present = true; // false when the file went away before it was read
    };

    // No more than one wake-up for every two files queued, whatever the timing.
    bool mayWake() const { return 2 * (wakeCalls_ + 1) <= published_; }

    bool startHelper() {
        try {
            threads_.emplace_back([this] { helperLoop(); });
            return true;
        } catch (...) {
            return false; // fewer helpers only make the walk slower
        }
    }

    // Reads the oldest job, or another one while a helper reads it, until it is done; then
    // visits it.
    void emitOldest() {
        Job& job = slot(emitted_);
        std::unique_lock<std::mutex> lock(mutex_);
        while (!job.done.load(std::memory_order_relaxed)) {
            if (next_ < published_) {
                // The files left are shared with the helpers that sleep, as the walk waits.
                if (idle_ > signalled_ && published_ - next_ >= 2 * (signalled_ + 1) && mayWake()) {
                    ++signalled_;
                    ++wakeCalls_;
                    helpersWake_.notify_one();
                }
                readClaimed(next_++, lock);
                continue;
            }
            callerWaits_ = true;
            waitingFor_ = emitted_;
            callerWake_.wait(lock, [&] { return job.done.load(std::memory_order_relaxed); });
            callerWaits_ = false;
        }
        lock.unlock();
        emit(job);
    }

    void emit(Job& job) {
        ++emitted_;
        job.source.release();
        if (job.present) {
            visit_(job.file);
        }
    }

    // Reads the job claimed with the lock held, without it, and marks it done.
    void readClaimed(std::uint64_t index, std::unique_lock<std::mutex>& lock) {
        Job& job = slot(index);
        lock.unlock();
        job.present = job.source.read(job.file, read_);
        lock.lock();
        job.done.store(true, std::memory_order_release);
    }

    void helperLoop() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stopping_) {
            if (next_ < published_) {
                const std::uint64_t index = next_++;
                readClaimed(index, lock);
                if (callerWaits_ && index == waitingFor_) {
                    callerWake_.notify_one();
                }
                continue;
            }
            ++idle_;
            helpersWake_.wait(lock);
            --idle_;
            ++helperWakeups_;
            if (signalled_ > 0) {
                --signalled_;
            }
        }
    }

    Job& slot(std::uint64_t index) { return ring_[index % window_]; }

    const ContentReader& read_;
    const std::function<void(WalkedFile&)>& visit_;
    int most_; // the caller's alone
    const std::uint64_t window_;
    std::unique_ptr<Job[]> ring_;
    WalkStatistics* const statistics_;
    std::vector<std::thread> threads_; // the caller's alone
    std::uint64_t emitted_ = 0;        // written by the caller alone, outside the mutex
    std::uint64_t workQueued_ = 0;

    std::mutex mutex_;
    std::condition_variable helpersWake_;
    std::condition_variable callerWake_;
    // Under the mutex; published_ is written by the caller alone, which may read it without.
    std::uint64_t published_ = 0; // jobs queued
    std::uint64_t next_ = 0;      // the oldest job nobody claimed
    std::uint64_t idle_ = 0;      // helpers asleep
    std::uint64_t signalled_ = 0; // of them, woken and not up yet
    bool callerWaits_ = false;
    std::uint64_t waitingFor_ = 0; // the job the caller sleeps for, while it does
    bool stopping_ = false;
    std::uint64_t wakeCalls_ = 0;
    std::uint64_t helperWakeups_ = 0;
};

} // namespace platform::detail
