// CFir_Set_Dlg: the name under which an output's FIR filter is saved in, or loaded
// from, the "FirData" folder. The saved sets are listed; choosing one puts its name
// in the name box. Names are checked as every name the user gives a file: a name
// that cannot be a file's name, or (to load) names no set, keeps the dialog open
// with the reason. IDOK once Name() is good.
#pragma once

#include "Window_Dlg.h"

#include <string>
#include <vector>

class CFir_Set_Dlg : public CWindow_Dlg {
public:
    static constexpr UINT IDC_FIR_SETS = 100;
    static constexpr UINT IDC_FIR_SET_NAME = 101;

    enum class Purpose { Save, Load };
    CFir_Set_Dlg(Purpose purpose, std::vector<std::string> names, CWnd* parent);
    const std::string& Name() const { return m_strName; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    Purpose m_purpose;
    std::vector<std::string> m_names;
    std::string m_strName;
};
