// The channel copy dialog: copies the settings of one channel of one online device to
// chosen channels of another online device (or of the same one). The target device's
// editor does the copy from the module's one copy request.
#pragma once

#include "MyClass.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"

class CDevice;
class CDeviceS;

// The copy request handed to the editor: one record for the whole run, reset at every
// opening of the dialog; between openings it keeps the last copy's contents.
extern Public_CHannel_Copy_Data g_CopyChannelData;

// Sets every field of the request to 0.
void ResetCopyData();
// Whether any of the 11 input (output) parameter flags of the request is set.
bool AnyInParam();
bool AnyOutParam();

class CCopy_Channel_Dlg : public CDialog {
public:
    // devices: the device table, its online list already built.
    explicit CCopy_Channel_Dlg(CDeviceS& devices, CWnd* parent = nullptr);

    int m_nDirection = 0;  // 0 input channels, 1 output channels
    int m_nSrcIndex = 0;   // indexes into the online list
    int m_nDstIndex = 0;
    int m_nSrcChannel = 0;  // index into the source channel list
    CDevice* m_pSrcDevice = nullptr;
    CDevice* m_pDstDevice = nullptr;
    DeviceData* m_pSrcData = nullptr;
    DeviceData* m_pDstData = nullptr;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

private:
    void SetCaptions();
    void FillDeviceLists();
    void FillSourceChannels();
    void SetTargetDevice();
    void ShowTargetChannels_In();
    void ShowTargetChannels_Out();
    void ShowTargetChannels();
    void ShowTargetBoxes(int nCount);

    void OnDirection();
    void OnSrcDeviceChange();
    void OnDstDeviceChange();
    void OnAllTargets();
    void OnTargetChannel();
    void OnAllParams();
    void OnParam();

    int ReadDirection() const;
    int TargetCount() const;
    int ParamBoxCount() const;
    bool IsChecked(UINT id) const;
    void SetChecked(UINT id, bool checked);
    bool AllChecked(UINT first, int count) const;
    void CheckRange(UINT first, int count, bool checked);
    void ShowItem(UINT id, bool show);
    CComboBox* List(UINT id) const;
    // Source channel c's name in the current direction, or its default name when empty.
    std::string SourceChannelName(int c) const;

    CDeviceS& m_devices;
};
