// CFir_Design_Dlg: the design of an output's FIR filter by the window method, as
// Quillon designs: the type, the tap count from the designer's order list (256 to
// 512 by 32), the band edges (20 to 20000 Hz), the window and the attenuation that
// the Kaiser windows take as their parameter (21 to 120). Modal; IDOK once the
// values are in range, and Record() then holds them.
#pragma once

#include "DataConver_Names.h"
#include "Window_Dlg.h"
#include "platform/Controls.h"

class CFir_Design_Dlg : public CWindow_Dlg {
public:
    static constexpr UINT IDC_FIR_TYPE = 100;
    static constexpr UINT IDC_FIR_TAPS = 101;
    static constexpr UINT IDC_FIR_LOW = 102;
    static constexpr UINT IDC_FIR_HIGH = 103;
    static constexpr UINT IDC_FIR_WINDOW = 104;
    static constexpr UINT IDC_FIR_ATTENUATION = 105;

    CFir_Design_Dlg(const FirParamRecord& record, CWnd* parent);
    // The designer's label of a window type ("2: Kaiser"); empty outside 1 to 11.
    static const char* WindowLabel(int window);
    const FirParamRecord& Record() const { return m_record; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CComboBox* List(UINT id) const { return static_cast<CComboBox*>(GetDlgItem(static_cast<int>(id))); }

    FirParamRecord m_record;
    int m_nLow = 0;
    int m_nHigh = 0;
    int m_nAttenuation = 0;
};
