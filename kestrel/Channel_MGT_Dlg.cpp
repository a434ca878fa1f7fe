#include "Channel_MGT_Dlg.h"

#include "Channel_Names.h"
#include "Kestrel_Resources.h"

CChannel_MGT_Dlg::CChannel_MGT_Dlg(const DeviceData& data, CWnd* parent)
    : CEditor_Dlg(IDD_CHANNEL_MGT, parent), m_nInputs(data.InputCount), m_nOutputs(data.OutputCount) {
    for (int c = 0; c < kMaxChannels; ++c) {
        m_inNames[c] = GetChannelName(data, DirectionInput, c);
        m_outNames[c] = GetChannelName(data, DirectionOutput, c);
    }
}

BOOL CChannel_MGT_Dlg::OnInitDialog() {
    CEditor_Dlg::OnInitDialog();
    SetCaptions({{0, "通道管理", "Channel Manage"},
                 {IDC_CHANNEL_IN_LABEL, "输入通道名称", "Input channel names"},
                 {IDC_CHANNEL_OUT_LABEL, "输出通道名称", "Output channel names"},
                 {IDOK, "确定", "OK"},
                 {IDCANCEL, "取消", "Cancel"}});
    ShowRows(IDC_IN_ROW_FIRST, IDC_IN_NAME_FIRST, DirectionInput, m_nInputs);
    ShowRows(IDC_OUT_ROW_FIRST, IDC_OUT_NAME_FIRST, DirectionOutput, m_nOutputs);
    return TRUE;
}

// A row per channel the processor has, labelled with the channel's default name.
void CChannel_MGT_Dlg::ShowRows(UINT rowFirst, UINT editFirst, ChannelDirection direction, int count) {
    for (int c = 0; c < kMaxChannels; ++c) {
        const UINT k = static_cast<UINT>(c);
        SetDlgItemText(static_cast<int>(rowFirst + k), DefaultChannelName(direction, c));
        ShowItem(rowFirst + k, c < count);
        ShowItem(editFirst + k, c < count);
    }
}

void CChannel_MGT_Dlg::DoDataExchange(CDataExchange* pDX) {
    CEditor_Dlg::DoDataExchange(pDX);
    for (int c = 0; c < m_nInputs && c < kMaxChannels; ++c) {
        DDX_Text(pDX, static_cast<int>(IDC_IN_NAME_FIRST) + c, m_inNames[c]);
    }
    for (int c = 0; c < m_nOutputs && c < kMaxChannels; ++c) {
        DDX_Text(pDX, static_cast<int>(IDC_OUT_NAME_FIRST) + c, m_outNames[c]);
    }
}
