// The manual-reset event a write signals when it has ended.
#include "CH9326.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

struct CH9326Event {
    std::mutex Lock;
    std::condition_variable Changed;
    bool Signalled = false;
};

CH9326_EVENT CH9326CreateEvent(int initialState) {
    CH9326_EVENT event = new (std::nothrow) CH9326Event;
    if (event != nullptr) {
        event->Signalled = initialState != 0;
    }
    return event;
}

void CH9326SetEvent(CH9326_EVENT event) {
    if (event != nullptr) {
        std::lock_guard lock(event->Lock);
        event->Signalled = true;
        event->Changed.notify_all();
    }
}

void CH9326ResetEvent(CH9326_EVENT event) {
    if (event != nullptr) {
        std::lock_guard lock(event->Lock);
        event->Signalled = false;
    }
}

int CH9326WaitEvent(CH9326_EVENT event, uint32_t timeoutMs) {
    if (event == nullptr) {
        return 0;
    }
    std::unique_lock lock(event->Lock);
    return event->Changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                   [event] { return event->Signalled; });
}

void CH9326CloseEvent(CH9326_EVENT event) {
    delete event;
}
