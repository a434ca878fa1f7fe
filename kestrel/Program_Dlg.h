// Presets: saves the device's channel names and settings under a name, and loads
// them back, from the files of the "Preset" folder.
#pragma once

#include "DeviceData.h"
#include "Editor_Dlg.h"

#include <functional>
#include <string>

class CProgram_Dlg : public CEditor_Dlg {
public:
    // onLoaded runs after a preset has replaced the device's settings.
    CProgram_Dlg(DeviceData& data, std::function<void()> onLoaded, CWnd* parent);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void FillList(const std::string& selected);
    void OnSave();
    void OnLoad();
    void OnListChanged();
    void Tell(const char* chinese, const char* english);

    DeviceData& m_data;
    std::function<void()> m_onLoaded;
};
