#include "MyClass.h"

#include "Device_Info.h"
#include "Editor_State.h"
#include "Editor_Text.h"

#include <cstddef>

MyClass::MyClass() : m_pState(nullptr), m_data{} {
    // The manager finds DeviceData 16 bytes into every instance.
    static_assert(offsetof(MyClass, m_data) == 16);
    // Every setting, the channel names, matrix and FIR filters included, at the
    // default model's factory values.
    m_pState = new EditorState(m_data);
    m_pState->SetModel(*FindMachineModel(kDefaultMachineCode));
}

MyClass::~MyClass() { delete m_pState; }

void MyClass::Init(CWnd* parent, int x, int y, int cx, int cy) { m_pState->CreatePanel(parent, x, y, cx, cy); }

void MyClass::SetDevice_Dlg(CWnd* card) { m_pState->m_pCard = card; }

// The panel's windows are made the first time it shows.
void MyClass::Shwo_Window(int show) {
    CEditor_Panel* panel = show ? m_pState->Panel() : m_pState->m_pPanel.get();
    if (panel) panel->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void MyClass::SetMachine_Type(std::uint16_t model) {
    const MachineModel* found = FindMachineModel(model);
    if (!found) return;
    m_pState->SetModel(*found);
}

// Our processors report their model in Info byte 8; an unknown code keeps the model.
void MyClass::UpData_Machine_Type() {
    if (const MachineModel* found = FindMachineModel(m_data.Info[kInfoMachineType])) {
        m_pState->SetModel(*found);
    } else {
        m_pState->RefreshPanel();
    }
}

std::uint8_t MyClass::Get_Machine_Type() const { return m_pState->m_pModel->Code; }

int MyClass::OpenConnect(const std::string& address, CColorButton* linkButton) {
    return m_pState->OpenLink(address, linkButton);
}

int MyClass::CloseConnect() { return m_pState->CloseLink(); }

void MyClass::Set_Port_Lock(std::recursive_mutex* lock) { m_pState->m_pPortLock = lock; }

void MyClass::UpData_Card_State() { m_pState->SendCardState(); }

void MyClass::Close_Device() {
    m_pState->CloseLink();
    m_pState->DestroyPanel();
    m_pState->m_pCard = nullptr;
    m_pState->m_pLinkButton = nullptr;
}

void MyClass::SetSel_Device_Static(int selected) {
    if (m_pState->m_pPanel) m_pState->m_pPanel->SetSelected(selected != 0);
}

int MyClass::Show_Program() { return m_pState->ShowPresets(); }
int MyClass::Show_Dev_MGT() { return m_pState->ShowDeviceManagement(); }
int MyClass::Show_Channel_MGT() { return m_pState->ShowChannelManagement(); }
int MyClass::Show_InPut_Link() { return m_pState->ShowLinking(DirectionInput); }
int MyClass::Show_OutPut_Link() { return m_pState->ShowLinking(DirectionOutput); }

void MyClass::UpData_Channel_Data(Public_CHannel_Copy_Data* copy) {
    if (copy) m_pState->ApplyCopy(*copy);
}

int MyClass::GetLanguage_Type() { return IsChineseLocale() ? 1 : 0; }

// Enter and Escape in the panel finish the edit being typed (the panel takes the
// focus) and go no further, so they never reach the main window's own handling.
// Ctrl+Z and Ctrl+Y undo and redo the device's changes.
int DllPreTranslateMessage(MSG* pMsg) {
    if (pMsg && EditorState::TranslateHistoryKey(*pMsg)) return 1;
    if (!pMsg || pMsg->message != WM_KEYDOWN || (pMsg->wParam != VK_RETURN && pMsg->wParam != VK_ESCAPE)) return 0;
    EditorState* editor = EditorState::FindByWindow(pMsg->hwnd);
    if (!editor) return 0;
    editor->m_pPanel->SetFocus();
    return 1;
}
