// Channel management: the names of the processor's input and output channels.
#pragma once

#include "Channel_Params.h"
#include "Editor_Dlg.h"

#include <array>
#include <string>

class CChannel_MGT_Dlg : public CEditor_Dlg {
public:
    CChannel_MGT_Dlg(const DeviceData& data, CWnd* parent);

    std::array<std::string, kMaxChannels> m_inNames;
    std::array<std::string, kMaxChannels> m_outNames;
    int m_nInputs;
    int m_nOutputs;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ShowRows(UINT rowFirst, UINT editFirst, ChannelDirection direction, int count);
};
