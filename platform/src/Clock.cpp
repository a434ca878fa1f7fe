// The layer's clock and window timers. Real mode follows the steady clock; manual
// mode stands still until a test advances it.
#include "platform/Clock.h"

#include "Queue.h"
#include "Timers.h"
#include "platform/App.h"

#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <vector>

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;
const SteadyClock::time_point g_start = SteadyClock::now();

std::atomic<bool> g_manual{false};
std::atomic<std::uint64_t> g_manualNow{0};
std::mutex g_sleepLock;
std::condition_variable g_sleepWake;
// Manual mode: the time each sleeper waits for, and a signal when one more sleeps.
std::multiset<std::uint64_t> g_wakeTimes;
std::condition_variable g_sleeperCame;

std::uint64_t RealNow() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - g_start).count());
}

struct Timer {
    HWND hWnd;
    UINT_PTR id;
    UINT elapse;
    std::uint64_t due;
    std::uint64_t serial;
    bool queued;
};

std::vector<Timer> g_timers;  // user-interface thread only
std::uint64_t g_nextSerial = 1;
QTimer* g_wake = nullptr;

Timer* FindTimer(HWND h, UINT_PTR id) {
    for (Timer& t : g_timers) {
        if (t.hWnd == h && t.id == id) return &t;
    }
    return nullptr;
}

// Queues WM_TIMER for every timer due at now (one pending message per timer, as
// timer messages do not pile up) and schedules the next real wake-up.
void FireDue(std::uint64_t now) {
    for (Timer& t : g_timers) {
        if (t.due > now) continue;
        t.due = now + std::max<UINT>(t.elapse, 1);
        if (t.queued) continue;
        t.queued = true;
        detail::PostToQueue(MSG{t.hWnd, WM_TIMER, t.id, 0, 0, {}}, t.serial);
    }
}

void Reschedule() {
    if (g_manual || g_timers.empty()) {
        if (g_wake) g_wake->stop();
        return;
    }
    if (!g_wake) {
        g_wake = new QTimer;
        g_wake->setSingleShot(true);
        QObject::connect(g_wake, &QTimer::timeout, [] {
            FireDue(ClockNow());
            Reschedule();
        });
    }
    std::uint64_t next = UINT64_MAX;
    for (const Timer& t : g_timers) next = std::min(next, t.due);
    const std::uint64_t now = ClockNow();
    g_wake->start(static_cast<int>(next > now ? next - now : 0));
}

}  // namespace

std::uint64_t ClockNow() { return g_manual ? g_manualNow.load() : RealNow(); }

void ClockSleep(std::uint32_t ms) {
    const std::atomic<bool> never{false};
    ClockSleep(ms, never);
}

bool ClockSleep(std::uint32_t ms, const std::atomic<bool>& release) {
    std::unique_lock lock(g_sleepLock);
    if (!g_manual) {
        return !g_sleepWake.wait_for(lock, std::chrono::milliseconds(ms), [&release] { return release.load(); });
    }
    const std::uint64_t until = g_manualNow + ms;
    const auto wakeTime = g_wakeTimes.insert(until);
    g_sleeperCame.notify_all();
    g_sleepWake.wait(lock, [&] { return !g_manual || g_manualNow >= until || release; });
    g_wakeTimes.erase(wakeTime);
    return !release;
}

bool ClockWaitForSleeper(std::uint32_t timeoutMs, std::uint64_t& wakeTime) {
    std::unique_lock lock(g_sleepLock);
    const auto ahead = [] { return g_wakeTimes.upper_bound(g_manualNow) != g_wakeTimes.end(); };
    if (!g_sleeperCame.wait_for(lock, std::chrono::milliseconds(timeoutMs), ahead)) return false;
    wakeTime = *g_wakeTimes.upper_bound(g_manualNow);
    return true;
}

void ClockReleaseSleepers() {
    { std::lock_guard lock(g_sleepLock); }
    g_sleepWake.notify_all();
}

void ClockSetManual(bool manual) {
    if (manual == g_manual) return;
    if (manual) g_manualNow = RealNow();
    {
        std::lock_guard lock(g_sleepLock);
        g_manual = manual;
    }
    g_sleepWake.notify_all();
    // Timers keep their distance to their next firing across the switch.
    Reschedule();
}

bool ClockIsManual() { return g_manual; }

void ClockAdvance(std::uint32_t ms) {
    const std::uint64_t target = g_manualNow + ms;
    for (;;) {
        ProcessPendingEvents();
        std::uint64_t next = UINT64_MAX;
        for (const Timer& t : g_timers) next = std::min(next, t.due);
        if (next > target) break;
        {
            std::lock_guard lock(g_sleepLock);
            g_manualNow = std::max<std::uint64_t>(g_manualNow, next);
        }
        g_sleepWake.notify_all();
        FireDue(g_manualNow);
    }
    {
        std::lock_guard lock(g_sleepLock);
        g_manualNow = target;
    }
    g_sleepWake.notify_all();
    ProcessPendingEvents();
}

namespace detail {

void DeleteTimerWake() {
    delete g_wake;
    g_wake = nullptr;
}

void StartTimer(HWND h, UINT_PTR id, UINT elapse) {
    const std::uint64_t due = ClockNow() + std::max<UINT>(elapse, 1);
    if (Timer* t = FindTimer(h, id)) {
        *t = Timer{h, id, elapse, due, g_nextSerial++, false};
    } else {
        g_timers.push_back(Timer{h, id, elapse, due, g_nextSerial++, false});
    }
    Reschedule();
}

bool StopTimer(HWND h, UINT_PTR id) {
    const auto before = g_timers.size();
    std::erase_if(g_timers, [&](const Timer& t) { return t.hWnd == h && t.id == id; });
    Reschedule();
    return g_timers.size() != before;
}

void StopWindowTimers(HWND h) {
    std::erase_if(g_timers, [&](const Timer& t) { return t.hWnd == h; });
    Reschedule();
}

bool TimerDelivered(HWND h, std::uint64_t serial) {
    for (Timer& t : g_timers) {
        if (t.hWnd == h && t.serial == serial) {
            t.queued = false;
            return true;
        }
    }
    return false;
}

}  // namespace detail
}  // namespace platform
