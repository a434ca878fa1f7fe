// The designer window: filter type buttons, tap count, band edges, window function;
// every change designs the filter, redraws the chart and rewrites the coefficient file.
#pragma once

#include "FirMap.h"
#include "platform/Dialog.h"

#include <array>

// The filter type of the current design (the chart writes it across the plot).
int CurrentFilterType();

class CQuillonDlg : public CDialog {
public:
    explicit CQuillonDlg(CWnd* parent = nullptr);

    // One design cycle: design, evaluate at the frequency grid, redraw, write the file.
    void RunDesign();

    int m_nUpperEdge = 200;
    int m_nLowerEdge = 1000;
    int m_nWindowParam = 21;
    CFirMap m_chart;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSysCommand(UINT id, LPARAM lParam) override;
    void OnPaint() override;
    HICON OnQueryDragIcon() override;

private:
    // An edit with its member, the last value of the member that passed the check (what
    // the edit goes back to when it is disabled) and its range.
    struct EditField {
        UINT id;
        int* value;
        int* lastValid;
        int minVal;
        int maxVal;
    };
    // The three edits in the order they are read.
    std::array<EditField, 3> EditFields();
    void ExchangeEdit(CDataExchange* pDX, const EditField& field);
    void EnableEdit(UINT id, BOOL enable);
    void SelectFilterType(int type, BOOL lowerEdge, BOOL upperEdge);
    void OnEdgeEditLeft();
    void OnWindowTypeChanged();
    void OnTapCountChanged();
    void WriteCoefficients();

    int m_nValidUpperEdge = 200;
    int m_nValidLowerEdge = 1000;
    int m_nValidWindowParam = 21;
    HICON m_hIcon = nullptr;
    bool m_bFileFailing = false;  // the last write failed and the user was told
    bool m_bReadingEdits = false;
};
