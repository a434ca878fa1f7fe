// The channel windows open on one device: at most one per channel (opening one
// again brings it to the front), all closed with the device.
#pragma once

#include "Channel_Wnd.h"

#include <array>
#include <memory>

// Window ids: inputs 0 to 7 from here, outputs 0 to 7 eight further on.
constexpr UINT IDC_CHANNEL_WND_FIRST = 7300;

class CChannel_Windows {
public:
    // keys: the hook every window gets for the editor's own keys.
    CChannel_Windows(DeviceData& data, CDevice_Settings& settings, CChannel_Wnd::KeyHook keys)
        : m_data(data), m_settings(settings), m_keys(std::move(keys)) {}

    CChannel_Wnd& Open(CWnd* owner, ChannelDirection direction, int channel);
    // The window of the channel, when it is open.
    CChannel_Wnd* Find(ChannelDirection direction, int channel);
    // After a change of model every window closes (its sections were the old
    // model's); otherwise they show anew, in the current interface language.
    void Refresh();
    void CloseAll();

private:
    static int Index(ChannelDirection direction, int channel);

    DeviceData& m_data;
    CDevice_Settings& m_settings;
    CChannel_Wnd::KeyHook m_keys;
    const MachineModel* m_pModel = nullptr;  // the windows' model
    std::array<std::unique_ptr<CChannel_Wnd>, 2 * kMaxChannels> m_windows;
};
