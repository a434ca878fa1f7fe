// Channel linking of the inputs or of the outputs: each channel joins one of the
// link groups or none; the channels of a group move together in the panel.
#pragma once

#include "Channel_Params.h"
#include "Editor_Dlg.h"

#include <array>
#include <string>

class CChannel_Link_Dlg : public CEditor_Dlg {
public:
    CChannel_Link_Dlg(const DeviceData& data, ChannelDirection direction, CWnd* parent);

    // Each channel's group: 0 none, 1 to kLinkGroups.
    std::array<std::uint8_t, kMaxChannels> m_groups{};

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void FillRow(int channel);

    ChannelDirection m_direction;
    int m_nCount;
    std::array<std::string, kMaxChannels> m_names;
};
