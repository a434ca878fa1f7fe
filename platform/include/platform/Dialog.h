// Dialogs from numbered templates (modal or modeless) and data exchange with range checks.
#pragma once

#include "platform/Resources.h"
#include "platform/Wnd.h"

#include <string>

class CDialog;

// Carries one direction of data exchange between a dialog's controls and its members.
class CDataExchange {
public:
    CDataExchange(CDialog* dlg, BOOL saveAndValidate) : m_pDlgWnd(dlg), m_bSaveAndValidate(saveAndValidate) {}
    // Remembers the control that the next check is about.
    HWND PrepareEditCtrl(int id);
    // Ends the exchange: focus goes back to the last control, its text selected.
    [[noreturn]] void Fail();

    CDialog* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
    int m_idLastControl = 0;
};

void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, std::string& value);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);

class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    // Modal: runs a nested loop until EndDialog and answers its result.
    virtual intptr_t DoModal();
    // Modeless: the dialog stays open until DestroyWindow.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    // Modeless from an in-memory template.
    BOOL CreateIndirect(const platform::DialogTemplate& dlgTemplate, CWnd* parent = nullptr);
    // Makes DoModal run from an in-memory template, which must outlive the run.
    void InitModalIndirect(const platform::DialogTemplate& dlgTemplate, CWnd* parent = nullptr);
    void EndDialog(int result);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    BOOL IsModal() const { return m_bModal; }
    // True while the modal loop runs and EndDialog has not been called.
    BOOL ContinueModal() const { return m_bModal && m_nModalResult == -1; }

    // Size of the template font's dialog base units (average width, height).
    CSize GetBaseUnits() const { return m_baseUnits; }
    void MapDialogRect(CRect* rect) const;

    UINT m_nIDHelp = 0;

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange*) {}
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;

private:
    BOOL CreateFromTemplate(const platform::DialogTemplate& dlgTemplate, CWnd* parent);
    CWnd* NextTabStop() const;
    UINT m_nIDTemplate = 0;
    const platform::DialogTemplate* m_pModalTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;
    bool m_bModal = false;
    int m_nModalResult = -1;
    void* m_pLoop = nullptr;
    CSize m_baseUnits{8, 16};
};
