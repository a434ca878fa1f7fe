#include "Editor_Link.h"

#include "platform/Clock.h"

namespace {

// Holds the port lock, where the target has one, for one use of the port.
std::unique_lock<std::recursive_mutex> LockPort(std::recursive_mutex* lock) {
    return lock ? std::unique_lock(*lock) : std::unique_lock<std::recursive_mutex>();
}

void Put(ProcessorSettings& settings, const Setting& s, const std::vector<std::uint8_t>& bytes) {
    std::ranges::copy(bytes, settings.Space(s.Row->Space).begin() + s.Offset);
}

}  // namespace

void CEditor_Link::Start(Target target, CWnd* notify) {
    Stop();
    m_target = std::move(target);
    m_pNotify = notify;
    m_bStop = false;
    m_state = SyncState::Linking;
    m_worker = std::thread([this] { Run(); });
}

void CEditor_Link::Stop() {
    if (!m_worker.joinable()) return;
    m_bStop = true;
    Wake();
    m_worker.join();
    m_pLink.reset();
    std::lock_guard lock(m_lock);
    m_queued = {};
    m_read.reset();
    m_refusal.reset();
    m_choice = Choice::None;
    m_slotRequest.reset();
    m_slotOutcome.reset();
}

void CEditor_Link::Wake() {
    m_bWake = true;
    platform::ClockReleaseSleepers();
}

std::optional<ProcessorSettings> CEditor_Link::TakeRead() {
    std::lock_guard lock(m_lock);
    return std::exchange(m_read, std::nullopt);
}

std::optional<LinkRefusal> CEditor_Link::TakeRefusal() {
    std::lock_guard lock(m_lock);
    return std::exchange(m_refusal, std::nullopt);
}

void CEditor_Link::Push(const ProcessorSettings& editor) {
    {
        std::lock_guard lock(m_lock);
        m_pushed = editor;
        m_choice = Choice::Push;
    }
    Wake();
}

void CEditor_Link::Pull() {
    {
        std::lock_guard lock(m_lock);
        m_queued = {};
        m_choice = Choice::Pull;
    }
    Wake();
}

void CEditor_Link::Queue(const SettingsChange& change) {
    {
        std::lock_guard lock(m_lock);
        for (const ParamChange& p : change.Params) m_queued.Values[p.Param] = p.After;
        m_queued.Live = m_queued.Live || change.Kind == ChangeKind::Live;
    }
    Wake();
}

void CEditor_Link::QueueValues(std::span<const Setting* const> params, const ProcessorSettings& settings) {
    {
        std::lock_guard lock(m_lock);
        for (const Setting* s : params) {
            const auto bytes = settings.Space(s->Row->Space).subspan(s->Offset, s->Size);
            m_queued.Values[s] = {bytes.begin(), bytes.end()};
        }
    }
    Wake();
}

bool CEditor_Link::RequestSlot(SlotAction action, int slot) {
    const SyncState state = State();
    if (!IsRunning() || slot < 0 || slot >= kPresetSlots || (state != SyncState::InStep && state != SyncState::Sending)) {
        return false;
    }
    {
        std::lock_guard lock(m_lock);
        if (m_slotRequest || m_slotOutcome) return false;
        m_slotRequest = SlotOutcome{action, slot};
    }
    Wake();
    return true;
}

bool CEditor_Link::IsSlotBusy() const {
    std::lock_guard lock(m_lock);
    return m_slotRequest || m_slotOutcome;
}

std::optional<SlotOutcome> CEditor_Link::TakeSlotOutcome() {
    std::lock_guard lock(m_lock);
    return std::exchange(m_slotOutcome, std::nullopt);
}

SyncState CEditor_Link::State() const {
    std::lock_guard lock(m_lock);
    const SyncState state = m_state;
    return state == SyncState::InStep && !m_queued.Values.empty() ? SyncState::Sending : state;
}

bool CEditor_Link::HasQueued() const {
    std::lock_guard lock(m_lock);
    return !m_queued.Values.empty();
}

void CEditor_Link::SetState(SyncState state) {
    if (m_state.exchange(state) != state) Post(LinkEvent::State);
}

void CEditor_Link::Post(LinkEvent event) {
    if (m_pNotify) m_pNotify->PostMessage(WM_EDITOR_LINK, static_cast<WPARAM>(event), 0);
}

// A link that never came up ends; one that was up keeps trying.
void CEditor_Link::Run() {
    bool wasUp = false;
    while (!m_bStop) {
        if (Connect()) {
            wasUp = true;
            AwaitChoice();
            if (Serve()) return;  // stopped
        }
        m_pLink.reset();
        if (m_bStop) return;
        if (std::optional<SlotOutcome> request = PendingSlot()) AnswerSlot(std::move(*request));  // as lost
        if (!wasUp) {
            SetState(SyncState::Failed);
            return;
        }
        SetState(SyncState::Lost);
        platform::ClockSleep(kRetryMs, m_bStop);
    }
}

// Opens the port and reads the processor's settings, under the port lock.
bool CEditor_Link::Connect() {
    ProcessorSettings read;
    {
        const auto portLock = LockPort(m_target.PortLock);
        std::unique_ptr<CLink_Port> port = m_target.Open();
        if (!port) return false;
        m_pLink = std::make_unique<CProcessor_Link>(std::move(port), m_target.Id);
        m_pLink->Client().SetCancel(&m_bStop);
        std::string error;
        if (!m_pLink->ReadSettings(read, error)) return false;
    }
    m_processor = read;
    {
        std::lock_guard lock(m_lock);
        m_read = std::move(read);
        m_choice = Choice::None;
    }
    SetState(SyncState::Choosing);
    Post(LinkEvent::SettingsRead);
    return true;
}

void CEditor_Link::AwaitChoice() {
    for (;;) {
        {
            std::lock_guard lock(m_lock);
            m_bWake = false;
            if (m_bStop || m_choice != Choice::None) break;
        }
        platform::ClockSleep(kRetryMs, m_bWake);
    }
    Requeue({});
}

// Sends what is queued and watches the processor while nothing is; true when
// the link was stopped, false when the processor stopped answering.
bool CEditor_Link::Serve() {
    while (!m_bStop) {
        Queued batch;
        bool changed = false;
        {
            // The state changes with the queue, so State() never shows a change
            // taken from the queue as sent.
            std::lock_guard lock(m_lock);
            batch = std::exchange(m_queued, {});
            m_bWake = false;
            const SyncState next = batch.Values.empty() ? SyncState::InStep : SyncState::Sending;
            changed = m_state.exchange(next) != next;
        }
        if (changed) Post(LinkEvent::State);
        if (batch.Values.empty()) {
            if (std::optional<SlotOutcome> request = PendingSlot()) {
                if (!ServeSlot(std::move(*request))) return false;
                continue;
            }
            if (platform::ClockSleep(kRetryMs, m_bWake) && !CheckProcessor()) return false;
            continue;
        }
        if (!SendQueued(batch)) {
            Requeue(std::move(batch));
            return m_bStop;
        }
        if (batch.Live) platform::ClockSleep(kLiveGapMs, m_bStop);
    }
    return true;
}

// False when the processor stopped answering.
bool CEditor_Link::SendQueued(const Queued& batch) {
    ProcessorSettings to = m_processor;
    for (const auto& [s, bytes] : batch.Values) Put(to, *s, bytes);
    std::string error;
    const auto portLock = LockPort(m_target.PortLock);
    if (m_pLink->WriteChanges(&m_processor, to, error)) {
        m_processor = std::move(to);
        return true;
    }
    return !m_pLink->Client().IsLost() && SendEach(batch);
}

// The processor refused part of a batch: each parameter goes on its own, so the
// others still reach it, and the ones it refuses are read back and reported.
// Under the port lock.
bool CEditor_Link::SendEach(const Queued& batch) {
    LinkRefusal refusal;
    for (const auto& [s, bytes] : batch.Values) {
        ProcessorSettings to = m_processor;
        Put(to, *s, bytes);
        std::string error;
        if (m_pLink->WriteChanges(&m_processor, to, error)) {
            m_processor = std::move(to);
        } else if (m_pLink->Client().IsLost()) {
            return false;
        } else {
            refusal.Params.push_back({s, bytes, {}});
            refusal.Status = m_pLink->LastStatus();
        }
    }
    if (refusal.Params.empty()) return true;
    if (!ReadBack(refusal)) return !m_pLink->Client().IsLost();
    {
        std::lock_guard lock(m_lock);
        if (m_refusal) {
            m_refusal->Params.insert(m_refusal->Params.end(), refusal.Params.begin(), refusal.Params.end());
            m_refusal->Status = refusal.Status;
        } else {
            m_refusal = std::move(refusal);
        }
    }
    Post(LinkEvent::Refused);
    return true;
}

// The processor's own values of the refused parameters.
bool CEditor_Link::ReadBack(LinkRefusal& refusal) {
    std::string error;
    for (LinkRefusal::Param& p : refusal.Params) {
        const Setting& s = *p.Param;
        if (s.Row->Space == SettingSpace::Info) {
            ProcessorSettings info;
            if (!m_pLink->ReadInfo(info, error)) return false;
            m_processor.Info = info.Info;
        } else if (!m_pLink->ReadImage(m_processor, s.Offset, s.Size, error)) {
            return false;
        }
        const auto now = m_processor.Space(s.Row->Space).subspan(s.Offset, s.Size);
        p.Processor.assign(now.begin(), now.end());
    }
    return true;
}

std::optional<SlotOutcome> CEditor_Link::PendingSlot() const {
    std::lock_guard lock(m_lock);
    return m_slotRequest;
}

// A recall the processor confirmed is read back whole: the slot may hold
// anything, and the editor is to show what the processor now holds. A read that
// fails leaves the processor's settings unknown, so the link counts as lost and
// reads them anew.
bool CEditor_Link::ServeSlot(SlotOutcome request) {
    std::string error;
    {
        const auto portLock = LockPort(m_target.PortLock);
        const bool done = request.Action == SlotAction::Store ? m_pLink->StorePreset(request.Slot, error)
                                                               : m_pLink->RecallPreset(request.Slot, error);
        request.Status = m_pLink->LastStatus();
        request.Result = done ? LinkResult::Done : m_pLink->Client().IsLost() ? LinkResult::Lost : LinkResult::Refused;
        if (done && request.Action == SlotAction::Recall) {
            ProcessorSettings recalled = m_processor;
            if (m_pLink->ReadImage(recalled, 0, kSettingsImageSize, error)) {
                m_processor = recalled;
                request.Recalled = std::move(recalled);
            } else {
                request.Result = LinkResult::Lost;
            }
        }
    }
    const bool lost = request.Result == LinkResult::Lost;
    // The window hears of the loss first, so the outcome finds the slots unusable.
    if (lost) SetState(SyncState::Lost);
    AnswerSlot(std::move(request));
    return !lost;
}

void CEditor_Link::AnswerSlot(SlotOutcome outcome) {
    {
        std::lock_guard lock(m_lock);
        m_slotRequest.reset();
        m_slotOutcome = std::move(outcome);
    }
    Post(LinkEvent::SlotDone);
}

bool CEditor_Link::CheckProcessor() {
    const auto portLock = LockPort(m_target.PortLock);
    return m_pLink->Client().Request(Command::ReadInfo).Result != LinkResult::Lost;
}

// Puts a batch back under what was queued since (which is newer); with Push
// chosen, first what the editor holds that the processor does not.
void CEditor_Link::Requeue(Queued batch) {
    std::lock_guard lock(m_lock);
    if (m_choice == Choice::Push) {
        for (const Setting& s : AllSettings()) {
            const auto mine = m_pushed.Space(s.Row->Space).subspan(s.Offset, s.Size);
            if (!std::ranges::equal(mine, m_processor.Space(s.Row->Space).subspan(s.Offset, s.Size))) {
                batch.Values.try_emplace(&s, mine.begin(), mine.end());
            }
        }
        m_choice = Choice::None;
    }
    for (auto& [s, bytes] : m_queued.Values) batch.Values[s] = std::move(bytes);
    batch.Live = batch.Live || m_queued.Live;
    m_queued = std::move(batch);
}
