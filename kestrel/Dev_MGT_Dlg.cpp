#include "Dev_MGT_Dlg.h"

#include "Device_Info.h"
#include "Kestrel_Resources.h"

CDev_MGT_Dlg::CDev_MGT_Dlg(const DeviceData& data, CWnd* parent)
    : CEditor_Dlg(IDD_DEV_MGT, parent),
      m_strName(GetDeviceName(data)),
      m_strLocation(GetDeviceLocation(data)),
      m_nGroup(GetDeviceGroup(data)) {}

BOOL CDev_MGT_Dlg::OnInitDialog() {
    CEditor_Dlg::OnInitDialog();
    SetCaptions({{0, "设备管理", "Device Manage"},
                 {IDC_DEV_NAME_LABEL, "名称", "Name"},
                 {IDC_DEV_LOCATION_LABEL, "位置", "Location"},
                 {IDC_DEV_GROUP_LABEL, "分组", "Group"},
                 {IDOK, "确定", "OK"},
                 {IDCANCEL, "取消", "Cancel"}});
    // The processor keeps 20 bytes of GBK for each: nothing more can be entered.
    for (const UINT id : {IDC_DEV_NAME, IDC_DEV_LOCATION}) {
        static_cast<CEdit*>(GetDlgItem(static_cast<int>(id)))->SetLimitText(kDeviceTextWidth);
    }
    return TRUE;
}

void CDev_MGT_Dlg::DoDataExchange(CDataExchange* pDX) {
    CEditor_Dlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DEV_NAME, m_strName);
    DDX_Text(pDX, IDC_DEV_LOCATION, m_strLocation);
    DDX_Text(pDX, IDC_DEV_GROUP, m_nGroup);
    DDV_MinMaxInt(pDX, m_nGroup, 0, 255);
}
