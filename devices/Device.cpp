#include "Device.h"

#include "Device_Fields.h"
#include "Main_Window.h"

// Members then go in reverse order: the address text, the card object, the editor.
CDevice::~CDevice() {
    m_editor.Close_Device();
    m_card.DestroyWindow();
}

void CDevice::Bind(const CPoint& editorOrigin) {
    m_pData = m_editor.Data();
    m_card.SetData(m_pData, &m_editor);
    m_editor.Init(g_pMainDlg, editorOrigin.x, editorOrigin.y, 0, 0);
    m_editor.SetDevice_Dlg(&m_card);
    m_editor.Shwo_Window(SW_HIDE);
}

std::string CDevice::GetAddressText() {
    m_strAddress = ReadInfoBlock(*m_editor.Data()).GetAddressText();
    return m_strAddress;
}

std::string CDevice::GetNameText() { return ReadInfoBlock(*m_editor.Data()).GetNameText(); }

void CDevice::Select(int selected) {
    m_bSelected = selected;
    m_editor.Shwo_Window(selected ? SW_SHOW : SW_HIDE);
    m_card.MarkSelected(selected);
}
