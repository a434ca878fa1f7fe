// The device editor library: the editor windows of one processor and its link.
// The manager embeds one MyClass per device (and one of its own).
#pragma once

#include "DeviceData.h"

#include <cstdint>
#include <mutex>
#include <string>

class CWnd;
class CColorButton;
struct MSG;
struct EditorState;

#define KESTREL_API __attribute__((visibility("default")))

class KESTREL_API MyClass {
public:
    MyClass();
    ~MyClass();
    MyClass(const MyClass&) = delete;
    MyClass& operator=(const MyClass&) = delete;

    // Creates the editor panel as a child of parent, its left edge at x.
    void Init(CWnd* parent, int x, int y, int cx, int cy);
    // The card the editor reports link and text changes to.
    void SetDevice_Dlg(CWnd* card);
    void Shwo_Window(int show);  // SW_SHOW (5) or SW_HIDE (0)
    void SetMachine_Type(std::uint16_t model);
    // Takes the model and channel counts from DeviceData (a found processor).
    void UpData_Machine_Type();
    std::uint8_t Get_Machine_Type() const;
    // Links to the processor at address (or the device's serial port / USB path);
    // nonzero when it answers.
    // Starts linking to the processor at address (or the device's serial port /
    // USB bridge, or the built-in processor of a device with no transport) and
    // returns at once: nonzero when the link is under way, 0 when the address or
    // port is no processor's. The card hears how it goes by WM_LINK_STATE.
    int OpenConnect(const std::string& address, CColorButton* linkButton);
    int CloseConnect();
    // The lock the link holds around every use of the device's serial port or
    // USB bridge (the discovery worker of that transport probes under it); set
    // before OpenConnect. None: no lock.
    void Set_Port_Lock(std::recursive_mutex* lock);
    // CardSwitch or CardLevel in DeviceData's Info changed: sends them to the processor.
    void UpData_Card_State();
    void Close_Device();
    void SetSel_Device_Static(int selected);
    int Show_Program();
    int Show_Dev_MGT();
    int Show_Channel_MGT();
    int Show_InPut_Link();
    int Show_OutPut_Link();
    void UpData_Channel_Data(Public_CHannel_Copy_Data* copy);
    // Nonzero when the interface speaks Chinese (a zh locale).
    static int GetLanguage_Type();

    DeviceData* Data() { return &m_data; }

private:
    EditorState* m_pState;
    std::uint64_t m_reserved = 0;
    DeviceData m_data;
};

// Offered every message of the main window first; nonzero when the editor used it.
extern "C" KESTREL_API int DllPreTranslateMessage(MSG* pMsg);
