#include "Channel_Link_Dlg.h"

#include "Channel_Names.h"
#include "Editor_Text.h"
#include "Kestrel_Resources.h"

CChannel_Link_Dlg::CChannel_Link_Dlg(const DeviceData& data, ChannelDirection direction, CWnd* parent)
    : CEditor_Dlg(IDD_CHANNEL_LINK, parent),
      m_direction(direction),
      m_nCount(direction == DirectionOutput ? data.OutputCount : data.InputCount) {
    const std::uint8_t* links = LinksOf(Channels(data), direction);
    for (int c = 0; c < kMaxChannels; ++c) {
        m_groups[c] = links[c] <= kLinkGroups ? links[c] : 0;
        m_names[c] = ShownChannelName(data, direction, c);
    }
}

BOOL CChannel_Link_Dlg::OnInitDialog() {
    CEditor_Dlg::OnInitDialog();
    if (m_direction == DirectionOutput) {
        SetCaptions({{0, "输出联调", "Output Link"}});
    } else {
        SetCaptions({{0, "输入联调", "Input Link"}});
    }
    SetCaptions({{IDC_LINK_HINT, "同一组的通道一起调节", "Channels of one group move together"},
                 {IDOK, "确定", "OK"},
                 {IDCANCEL, "取消", "Cancel"}});
    for (int c = 0; c < kMaxChannels; ++c) FillRow(c);
    return TRUE;
}

void CChannel_Link_Dlg::FillRow(int channel) {
    const UINT k = static_cast<UINT>(channel);
    const bool shown = channel < m_nCount;
    SetDlgItemText(static_cast<int>(IDC_LINK_ROW_FIRST + k), m_names[channel]);
    ShowItem(IDC_LINK_ROW_FIRST + k, shown);
    ShowItem(IDC_LINK_GROUP_FIRST + k, shown);
    CComboBox* list = List(IDC_LINK_GROUP_FIRST + k);
    list->ResetContent();
    list->AddString(Tr("不联调", "None"));
    for (int g = 1; g <= kLinkGroups; ++g) list->AddString(Tr("组 ", "Group ") + std::to_string(g));
    list->SetCurSel(m_groups[channel]);
}

void CChannel_Link_Dlg::OnOK() {
    for (int c = 0; c < m_nCount && c < kMaxChannels; ++c) {
        const int selected = List(IDC_LINK_GROUP_FIRST + static_cast<UINT>(c))->GetCurSel();
        m_groups[c] = static_cast<std::uint8_t>(selected > 0 ? selected : 0);
    }
    EndDialog(IDOK);
}
