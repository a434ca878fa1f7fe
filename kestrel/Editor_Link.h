// The link of one editor to its processor: a worker thread of its own that opens
// the device's port, reads the processor's settings, sends what the editor
// changes and watches the processor, so the window never waits on it.
//
// The window thread starts and stops the link, queues changes and answers the
// question every (re)link asks: Push (the editor's settings to the processor) or
// Pull (the processor's to the editor). The worker tells the window of its state
// and of the settings it read only by posting WM_EDITOR_LINK to the window given
// at Start; the window then asks State() and TakeRead().
//
// Queued changes are kept per parameter, the latest value winning, and written in
// runs; after a live change (a value being dragged) the worker waits 20 ms before
// it sends again, so a drag reaches the processor at most every 20 ms. An
// unanswered request leaves the link lost: the worker tries again every 2 s (on
// the layer's clock), reads the settings anew and asks again; changes queued
// meanwhile stay queued. While idle it asks the processor for its info block
// every 2 s, so a processor that goes away is noticed without an edit.
//
// A value the processor refuses does not hold up the rest: the batch then goes
// parameter by parameter, the refused ones are read back from the processor and
// the window hears of them (Refused, then TakeRefusal()), so it can show the
// processor's values and say so.
//
// The processor's own preset slots are asked for one request at a time
// (RequestSlot). The worker takes it once what is queued has reached the
// processor, so a stored slot holds what the editor shows; after a recall it
// reads the whole image back. The window hears of the outcome by SlotDone and
// TakeSlotOutcome(). A link lost before the request was answered answers it as
// lost.
#pragma once

#include "Device_Settings.h"
#include "core/Processor_Link.h"
#include "platform/Wnd.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// Posted to the window given at Start; wParam: a LinkEvent.
constexpr UINT WM_EDITOR_LINK = WM_APP + 0x5F0;

enum class LinkEvent : WPARAM { State = 1, SettingsRead = 2, Refused = 3, SlotDone = 4 };

enum class SlotAction { Store, Recall };

// How a request for one of the processor's preset slots ended.
struct SlotOutcome {
    SlotAction Action = SlotAction::Store;
    int Slot = 0;
    LinkResult Result = LinkResult::Lost;
    FrameStatus Status = FrameStatus::Done;  // the processor's reason when Refused
    // After a recall the processor confirmed: its whole settings, read back.
    std::optional<ProcessorSettings> Recalled;
};

// Values the processor did not take.
struct LinkRefusal {
    struct Param {
        const Setting* Param;
        std::vector<std::uint8_t> Sent;       // what the editor asked for
        std::vector<std::uint8_t> Processor;  // what the processor holds, read back
    };
    std::vector<Param> Params;
    FrameStatus Status = FrameStatus::OutOfRange;  // the processor's reason (of the last one)
};

enum class SyncState {
    Linking,  // opening the port and reading the processor's settings
    Choosing,  // the settings are read; the window decides Push or Pull
    InStep,
    Sending,
    Lost,  // no answer; trying again every 2 s
    Failed,  // the first link did not come up; the worker has ended
};

class CEditor_Link {
public:
    static constexpr std::uint32_t kRetryMs = 2000;
    static constexpr std::uint32_t kLiveGapMs = 20;

    struct Target {
        // Opens the device's port; runs on the worker, under the port lock.
        std::function<std::unique_ptr<CLink_Port>()> Open;
        DeviceId Id{};
        // Taken around every use of the port (a serial port or USB bridge that
        // discovery probes too); none for the network and the built-in processor.
        std::recursive_mutex* PortLock = nullptr;
    };

    CEditor_Link() = default;
    ~CEditor_Link() { Stop(); }
    CEditor_Link(const CEditor_Link&) = delete;
    CEditor_Link& operator=(const CEditor_Link&) = delete;

    // Starts the worker; `notify` receives WM_EDITOR_LINK while it runs.
    void Start(Target target, CWnd* notify);
    // Stops the worker and closes the port; what is still queued is dropped.
    void Stop();
    bool IsRunning() const { return m_worker.joinable(); }

    // Sending from the moment a change is queued until the processor has it.
    SyncState State() const;
    // The settings read on the latest (re)link, once, after SettingsRead.
    std::optional<ProcessorSettings> TakeRead();
    // What the processor refused since the last call, after Refused.
    std::optional<LinkRefusal> TakeRefusal();
    // The answer to SettingsRead. Push writes whatever of `editor` differs from
    // what was read, and then what is queued; Pull drops the queue.
    void Push(const ProcessorSettings& editor);
    void Pull();

    // Queues the parameters' values (their After bytes); live ones are paced.
    void Queue(const SettingsChange& change);
    // Queues the current values of these parameters of `settings`.
    void QueueValues(std::span<const Setting* const> params, const ProcessorSettings& settings);
    bool HasQueued() const;

    // Stores the processor's settings in a slot (0 to 15) or recalls one, once
    // what is queued has been sent; false while another slot request is under
    // way, for no such slot, or when the link is not running.
    bool RequestSlot(SlotAction action, int slot);
    // Whether a slot request waits for its outcome.
    bool IsSlotBusy() const;
    // The outcome, once, after SlotDone.
    std::optional<SlotOutcome> TakeSlotOutcome();

private:
    struct Queued {
        std::map<const Setting*, std::vector<std::uint8_t>> Values;
        bool Live = false;
    };
    enum class Choice { None, Push, Pull };

    void Run();
    bool Connect();
    void AwaitChoice();
    bool Serve();
    bool SendQueued(const Queued& batch);
    bool SendEach(const Queued& batch);
    bool ReadBack(LinkRefusal& refusal);
    bool CheckProcessor();
    std::optional<SlotOutcome> PendingSlot() const;
    // Carries out a slot request; false when the processor stopped answering.
    bool ServeSlot(SlotOutcome request);
    void AnswerSlot(SlotOutcome outcome);
    void Requeue(Queued batch);
    void SetState(SyncState state);
    void Post(LinkEvent event);
    void Wake();

    Target m_target;
    CWnd* m_pNotify = nullptr;
    std::thread m_worker;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bWake{false};
    std::atomic<SyncState> m_state{SyncState::Linking};

    mutable std::mutex m_lock;  // guards what follows
    Queued m_queued;
    std::optional<ProcessorSettings> m_read;
    std::optional<LinkRefusal> m_refusal;
    Choice m_choice = Choice::None;
    ProcessorSettings m_pushed;
    std::optional<SlotOutcome> m_slotRequest;  // asked for, not yet carried out
    std::optional<SlotOutcome> m_slotOutcome;  // carried out, not yet taken

    // The worker's own.
    std::unique_ptr<CProcessor_Link> m_pLink;
    ProcessorSettings m_processor;  // what the processor holds, as far as we know
};
