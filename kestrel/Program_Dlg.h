// Presets: the processor's whole settings saved under a name in the "Preset"
// folder, listed with the model and the moment they were saved, loaded back
// (onto another model: the channels both have, once the user agrees), renamed
// and deleted. Below them, one channel's PEQ set: saved and loaded by name in
// "PEQSet", and imported from or exported to a filter text file the user picks
// (whatever of an import the channel cannot take is listed to the user). At the
// bottom, the linked processor's own 16 preset slots: store and recall.
//
// Presets of the editor's earlier versions (NAME.prs) are carried over to
// NAME.json when the window opens; the user hears once what was and what was not.
#pragma once

#include "Device_Settings.h"
#include "Editor_Dlg.h"
#include "Processor_Slots.h"
#include "core/Preset_Json.h"

#include <functional>
#include <string>
#include <vector>

class CProgram_Dlg : public CEditor_Dlg, public CSlot_Listener {
public:
    // A load is one ChangeKind::Load change of `settings`, which the link sends.
    CProgram_Dlg(CDevice_Settings& settings, CProcessor_Slots& slots, CWnd* parent);

    void OnSlotAccess() override;
    void OnSlotOutcome(const SlotOutcome& outcome, bool applied) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void FillList(const std::string& selected);
    // The preset chosen in the list; empty (after saying so) when none is.
    std::string Chosen();
    std::string TypedName();
    void OnSave();
    void OnLoad();
    void OnRename();
    void OnDelete();
    void OnListChanged();
    // Whether the user agrees to load a preset of another model.
    bool AgreeToModel(const MachineModel& preset, const std::vector<std::string>& dropped);
    void Tell(const std::string& chinese, const std::string& english);
    bool Ask(const std::string& chinese, const std::string& english);
    // Whether the name is free in the store, or the user agrees to replace its file.
    bool MayReplace(const CNamed_Store& store, const std::string& name, const char* chinese, const char* english);

    void FillChannels();
    void PeqChannel(ChannelDirection& direction, int& channel);
    // The chosen channel and the PEQ set name typed; false (after saying why) without.
    bool PeqTarget(ChannelDirection& direction, int& channel, std::string& name);
    void OnPeqSave();
    void OnPeqLoad();
    void OnPeqImport();
    void OnPeqExport();
    // A change of the channel's EQ, as one edit.
    void ChangeEq(const std::function<bool(ProcessorSettings&)>& edit);

    void CarryOverOldPresets();
    void FillSlots();
    void OnSlotRequest(SlotAction action);

    CDevice_Settings& m_settings;
    CProcessor_Slots& m_slots;
    std::string m_slotStatus;  // the slot request under way, or what the last came to
    CNamed_Store m_store;
    CNamed_Store m_peqSets;
    std::vector<std::string> m_names;  // the list's presets, in its order
};
