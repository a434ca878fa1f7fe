// Presets: saves the device's channel names and settings under a name, and loads
// them back, from the files of the "Preset" folder.
#pragma once

#include "DeviceData.h"
#include "Editor_Dlg.h"
#include "Preset_File.h"

#include <functional>
#include <string>

class CProgram_Dlg : public CEditor_Dlg {
public:
    // Saves from data; load replaces the device's settings by the named preset's.
    using Loader = std::function<PresetResult(const std::string& name)>;
    CProgram_Dlg(const DeviceData& data, Loader load, CWnd* parent);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void FillList(const std::string& selected);
    void OnSave();
    void OnLoad();
    void OnListChanged();
    void Tell(const char* chinese, const char* english);

    const DeviceData& m_data;
    Loader m_load;
};
