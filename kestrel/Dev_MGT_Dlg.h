// Device management: the processor's name, location and group.
#pragma once

#include "DeviceData.h"
#include "Editor_Dlg.h"

#include <string>

class CDev_MGT_Dlg : public CEditor_Dlg {
public:
    CDev_MGT_Dlg(const DeviceData& data, CWnd* parent);

    std::string m_strName;
    std::string m_strLocation;
    int m_nGroup = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
