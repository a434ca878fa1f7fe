// CDevice: one processor the manager shows, found by a search or added from the
// model menu. It couples the device's editor (which holds the DeviceData the
// manager and the editor share) with its card in the card area.
#pragma once

#include "Device_Dlg.h"
#include "MyClass.h"

#include <string>

class CDevice {
public:
    CDevice() = default;
    // Closes the editor, then destroys the card's window.
    ~CDevice();
    CDevice(const CDevice&) = delete;
    CDevice& operator=(const CDevice&) = delete;

    // Once the card's window exists: hands the card the data and the editor, and
    // binds the editor to the main window and the card, hidden. The editor's windows
    // take the main window's client area from editorOrigin to its right and bottom.
    void Bind(const CPoint& editorOrigin);
    // "%d.%d.%d.%d" of IpAddress; also kept as the last address text.
    std::string GetAddressText();
    std::string GetNameText();
    // 1: shows the editor and highlights the card; 0: hides and unhighlights.
    void Select(int selected);

    DeviceData* GetData() const { return m_pData; }
    MyClass& GetEditor() { return m_editor; }
    CDevice_Dlg& GetCard() { return m_card; }
    int IsSelected() const { return m_bSelected; }

private:
    DeviceData* m_pData = nullptr;
    MyClass m_editor;
    CDevice_Dlg m_card;
    std::string m_strAddress;
    int m_bSelected = 0;
};
