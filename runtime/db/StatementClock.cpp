#include "runtime/db/Connection.h"

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace rt::db {

namespace {

using Clock = std::chrono::steady_clock;

constexpr qint64 kNever = std::numeric_limits<qint64>::max();
// A clock's deadline while the thread interrupts its handle, and after.
constexpr qint64 kEnding = -1;
constexpr qint64 kEnded = -2;
// The longest a step still running past its deadline is given before its handle is interrupted.
constexpr qint64 kLongestGrace = 1'000'000'000;

qint64 NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Set once the watchdog below is gone: a handle closed after it (at the program's or the library's end)
// has nothing to leave. Never destroyed itself.
bool gWatchdogGone = false;

// The one thread that ends what runs past its deadline on any handle. It is started at the first watch,
// and stopped and joined as the program (or, in Larkspur, the library) is unloaded. It sleeps until the
// earliest deadline it knows of, and its grace, has passed; a clock started with an earlier one wakes it, so
// that a read of many rows, each step a deadline later than the last, wakes it at most once a bound.
class Watchdog {
public:
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
        gWatchdogGone = true;
    }

    // False when nothing watches (the thread could not be started): the progress handler's look is left.
    bool Add(StatementClock* clock) {
        if (gWatchdogGone)
            return false;
        std::lock_guard lock(mutex_);
        if (stopping_)
            return false;
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { Run(); });
            } catch (const std::system_error&) {
                return false;
            }
        }
        clocks_.push_back(clock);
        return true;
    }

    // Waits for an interrupt under way: once this returns the clock's handle is never interrupted.
    void Remove(StatementClock* clock) {
        if (gWatchdogGone)
            return;
        std::lock_guard lock(mutex_);
        clocks_.erase(std::remove(clocks_.begin(), clocks_.end(), clock), clocks_.end());
    }

    // Told of a deadline just started; sequentially consistent with Run's store of wakeAt_ and its look at
    // the clocks after it, so that one of the two sees the other.
    void Started(qint64 deadline) {
        if (deadline >= wakeAt_.load() || gWatchdogGone)
            return;
        { std::lock_guard lock(mutex_); }
        wake_.notify_one();
    }

private:
    // Ends the steps past their deadline; the earliest deadline left, or kNever.
    qint64 EndOverdue() {
        const qint64 now = NowNs();
        qint64 next = kNever;
        for (StatementClock* clock : clocks_) {
            const qint64 look = clock->EndIfOverdue(now);
            if (look > 0)
                next = std::min(next, look);
        }
        return next;
    }

    void Run() {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            qint64 next = EndOverdue();
            // A clock started before the store below read the earlier wake time: the second look finds it.
            for (;;) {
                wakeAt_.store(next);
                const qint64 again = EndOverdue();
                if (again >= next)
                    break;
                next = again;
            }
            if (next == kNever)
                wake_.wait(lock);
            else
                wake_.wait_until(lock, Clock::time_point(std::chrono::nanoseconds(next)));
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<StatementClock*> clocks_;
    std::atomic<qint64> wakeAt_{kNever};
    bool stopping_ = false;
    std::thread thread_;
};

Watchdog gWatchdog;

} // namespace

StatementClock::StatementClock(sqlite3* handle, std::atomic<bool>* overran)
    : handle_(handle), overran_(overran), watched_(handle && gWatchdog.Add(this)) {}

StatementClock::~StatementClock() {
    Unwatch();
}

void StatementClock::Unwatch() {
    if (watched_.exchange(false))
        gWatchdog.Remove(this);
}

bool StatementClock::Start(std::chrono::milliseconds bound) {
    const qint64 boundNs = std::chrono::duration_cast<std::chrono::nanoseconds>(bound).count();
    const qint64 deadline = NowNs() + boundNs;
    qint64 stopped = 0;
    // Stored before the deadline, which the watchdog reads first.
    grace_.store(std::min(boundNs / 4, kLongestGrace));
    if (!until_.compare_exchange_strong(stopped, deadline))
        return false;
    if (watched_.load(std::memory_order_relaxed))
        gWatchdog.Started(deadline + grace_.load());
    return true;
}

void StatementClock::Stop() {
    for (qint64 seen = until_.load(std::memory_order_relaxed);;) {
        if (seen == kEnding) {
            std::this_thread::yield();
            seen = until_.load();
        } else if (until_.compare_exchange_weak(seen, 0)) {
            return;
        }
    }
}

bool StatementClock::Overdue() {
    qint64 until = until_.load(std::memory_order_relaxed);
    if (until == 0)
        return false;
    // Ended already, at an earlier look or by the watchdog, which may not yet have said so: the step is
    // told its own overrun either way.
    if (until < 0) {
        overran_->store(true);
        return true;
    }
    if (NowNs() <= until)
        return false;
    overran_->store(true);
    // Ended here, it is never interrupted: the step may take a while yet to undo what it did.
    until_.compare_exchange_strong(until, kEnded);
    return true;
}

qint64 StatementClock::EndIfOverdue(qint64 now) {
    qint64 until = until_.load();
    if (until <= 0)
        return until;
    if (const qint64 fallback = until + grace_.load(); fallback > now)
        return fallback;
    // Only the deadline seen is ended: the step it timed may have stopped, and another started, meanwhile.
    if (!until_.compare_exchange_strong(until, kEnding))
        return until;
    overran_->store(true);
    sqlite3_interrupt(handle_);
    until_.store(kEnded);
    return 0;
}

} // namespace rt::db
