#include "Queue.h"

#include "Timers.h"
#include "platform/App.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <vector>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace platform::detail {
namespace {

const QEvent::Type kMessageEvent = static_cast<QEvent::Type>(QEvent::User + 17);

// A posted message orders what its poster did before posting before what its
// handler does, as the event queue's lock does. That lock lies inside Qt, which is
// not built with ThreadSanitizer, so the order is told to it here; elsewhere these
// do nothing.
void PostedFrom(const void* event) {
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void*>(event));
#else
    (void)event;
#endif
}

void DeliveredTo(const void* event) {
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<void*>(event));
#else
    (void)event;
#endif
}

class MessageEvent : public QEvent {
public:
    MessageEvent(const MSG& m, std::uint64_t serial, std::uint64_t generation)
        : QEvent(kMessageEvent), msg(m), timerSerial(serial), windowGeneration(generation) {}
    MSG msg;
    std::uint64_t timerSerial;
    std::uint64_t windowGeneration;
};

class Dispatcher : public QObject {
public:
    bool event(QEvent* e) override {
        DeliveredTo(e);
        if (e->type() != kMessageEvent) return QObject::event(e);
        auto* me = static_cast<MessageEvent*>(e);
        if (me->timerSerial && !TimerDelivered(me->msg.hwnd, me->timerSerial)) return true;
        // A window made since at the address of the one posted to is another window.
        if (GenerationOf(me->msg.hwnd) == me->windowGeneration) DispatchQueued(me->msg);
        return true;
    }
};

Dispatcher* g_dispatcher = nullptr;
thread_local std::vector<MSG> t_current;
bool g_passToNative = false;

}  // namespace

void CreateDispatcher() {
    if (!g_dispatcher) g_dispatcher = new Dispatcher;
}

void DeleteDispatcher() {
    delete g_dispatcher;
    g_dispatcher = nullptr;
}

void PostToQueue(const MSG& msg, std::uint64_t timerSerial) {
    const std::uint64_t generation = GenerationOf(msg.hwnd);
    if (!generation) return;  // gone already
    auto* event = new MessageEvent(msg, timerSerial, generation);
    PostedFrom(event);
    QCoreApplication::postEvent(g_dispatcher, event);
}

bool OnUiThread() { return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread(); }

bool DispatchQueued(const MSG& msg) {
    MSG m = msg;
    m.time = static_cast<DWORD>(ClockNow());
    for (HWND h = m.hwnd; h; h = h->parent) {
        if (!IsValid(h)) return false;
        if (h->wnd && h->wnd->PreTranslateMessage(&m)) return false;
        if (!(h->style & WS_CHILD)) break;
    }
    if (IsValid(m.hwnd) && m.hwnd->wnd) m.hwnd->wnd->SendMessage(m.message, m.wParam, m.lParam);
    return true;
}

void PushCurrentMessage(const MSG& msg) { t_current.push_back(msg); }
void PopCurrentMessage() { t_current.pop_back(); }

void MarkPassToNative() { g_passToNative = true; }
bool TakePassToNative() {
    const bool pass = g_passToNative;
    g_passToNative = false;
    return pass;
}

const MSG* CurrentMessage() { return t_current.empty() ? nullptr : &t_current.back(); }

}  // namespace platform::detail
