/*
 * Keeps at most one channel window per input or output, in a fixed array indexed by Index. Open
 * asks Find first, which drops an entry whose window the user closed, then either brings the found
 * window forward or builds a new one. Refresh closes every window when the settings' model object
 * is no longer the one recorded at the last Open; otherwise each live window follows the language
 * and redraws.
 */
#include "Channel_Windows.h"

int CChannel_Windows::Index(ChannelDirection direction, int channel) {
    // Inputs take slots 0 to kMaxChannels - 1 and outputs the next kMaxChannels, so output 2 lands
    // at slot kMaxChannels + 2.
    return (direction == DirectionOutput ? kMaxChannels : 0) + channel;
}

// A window the user closed has no window left; it is made anew.
CChannel_Wnd* CChannel_Windows::Find(ChannelDirection direction, int channel) {
    std::unique_ptr<CChannel_Wnd>& window = m_windows[static_cast<std::size_t>(Index(direction, channel))];
    // Resetting deletes the object whose window is gone, so callers get null and Open builds a
    // fresh window.
    if (window && !window->GetSafeHwnd()) window.reset();
    return window.get();
}

CChannel_Wnd& CChannel_Windows::Open(CWnd* owner, ChannelDirection direction, int channel) {
    if (CChannel_Wnd* open = Find(direction, channel)) {
        open->ShowWindow(SW_SHOW);
        open->SetForegroundWindow();
        return *open;
    }
    // Refresh compares this address to tell that the model has changed.
    m_pModel = &m_settings.Model();
    const int index = Index(direction, channel);
    auto& window = m_windows[static_cast<std::size_t>(index)];
    window = std::make_unique<CChannel_Wnd>(m_data, m_settings, direction, channel);
    window->SetKeyHook(m_keys);
    // The id follows the slot index, so every channel's window gets its own id counting from
    // IDC_CHANNEL_WND_FIRST.
    window->CreateChannelWnd(owner, IDC_CHANNEL_WND_FIRST + static_cast<UINT>(index));
    return *window;
}

void CChannel_Windows::Refresh() {
    // The check is by address; after closing everything there is nothing left to refresh.
    if (&m_settings.Model() != m_pModel) {
        CloseAll();
        m_pModel = &m_settings.Model();
        return;
    }
    for (auto& window : m_windows) {
        // Closed windows are skipped here, but their objects stay until Find or CloseAll drops
        // them.
        if (!window || !window->GetSafeHwnd()) continue;
        window->FollowLanguage();
        window->Refresh();
    }
}

void CChannel_Windows::CloseAll() {
    // Deleting each window object also destroys its window, through the destructor in
    // Channel_Wnd.cpp.
    for (auto& window : m_windows) window.reset();
}
