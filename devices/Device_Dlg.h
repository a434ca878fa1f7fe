// CDevice_Dlg: the card of one device in the card area. It shows the processor's
// name, location, group and address, links the device editor to the processor,
// mutes it and sets its gain, and asks the main window to select or remove its
// device. The device editor reports link and text changes to it.
#pragma once

#include "BitButton.h"
#include "BitmapSlider.h"
#include "ColorButton.h"
#include "NumEdit.h"
#include "SxGroupBox.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"

#include <mutex>
#include <string>

class CDevice;
class MyClass;
struct DeviceData;

// The locks of the transports whose port or bridge a connect uses: the serial and
// the USB discovery objects' PortLock. A null lock is not taken.
struct CardPortLocks {
    std::recursive_mutex* pSerial = nullptr;
    std::recursive_mutex* pUsb = nullptr;
};

class CDevice_Dlg : public CDialog {
public:
    CDevice_Dlg() = default;

    // Shows the device's data; nothing before the device is bound.
    void Refresh();
    // The selection highlight (red frame) and the editor's selection mark.
    void MarkSelected(int selected);
    // Paints the card and its controls now rather than in a later turn of the loop.
    void PaintNow();

    void SetDevice(CDevice* device) { m_pDevice = device; }
    CDevice* GetDevice() const { return m_pDevice; }
    void SetData(DeviceData* data, MyClass* editor);
    void SetPortLocks(const CardPortLocks& locks) { m_locks = locks; }
    int IsSelected() const { return m_bSelected; }

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void SetupControls();
    void SetLabels();
    void UpdateLinkText();
    void ShowLinkState(bool up);
    void ShowLinking();
    void ShowLevel();
    void WriteTexts();
    void ShowAddress();
    void ShowPortLine();
    void EnableLevelControls(BOOL enable);
    void RequestSelect();
    void OnButtonClicked(UINT id);
    void ToggleMute();
    void Link();
    std::recursive_mutex* TransportLock() const;
    void OnLevelTyped();
    void OnSliderMoved();
    void OnLinkState(LPARAM up);
    void SetLevel(int level);

    CStatic m_stPort;
    CSxGroupBox m_frame;
    CBitmapSlider m_slider;
    CStatic m_stLocation;
    CStatic m_stName;
    CStatic m_stGroup;
    CIPAddressCtrl m_address;
    CNumEdit m_level;
    CBitButton m_btnMute;
    CBitButton m_btnClose;
    CColorButton m_btnLink;

    DeviceData* m_pData = nullptr;
    MyClass* m_pEditor = nullptr;
    std::string m_strLinkAddress;
    CDevice* m_pDevice = nullptr;
    int m_bSelected = 0;
    CardPortLocks m_locks;
};
