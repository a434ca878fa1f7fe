// CDevice_Settings: the one way every change of a device's settings goes.
//
// It views the device's settings where the manager expects them: the settings
// image (core/Settings_Image.h) at the start of DeviceData's ChannelParams, and
// the named parameters of the info block (name, location, group, the card's
// switch and level) in DeviceData's Info. The channel names the manager reads
// (DeviceData's InputNames and OutputNames) mirror the image's names; only this
// class writes either copy.
//
// Making a change:
//   settings.Change(ChangeKind::Edit, [](ProcessorSettings& s) {
//       WriteRaw(*FindSetting("in1.gain"), s.Image, -35);
//       return true;
//   });
// The function edits a copy of the settings any way it likes (WriteRaw,
// ValueFromText, whole bytes); returning false drops the change. What differs
// afterwards is the change. For Edit and Live changes a channel parameter
// (all but the channel's name and link group) then reaches every channel linked
// with its channel; this is the one place link groups are applied. Parameters
// the model lacks keep their bytes; a value its parameter cannot take refuses
// the whole change (Change answers false and nothing is written).
//
// Kinds of change:
//   Edit       a committed change by the user: one undo step, sent to the processor.
//   Live       while a value is being dragged: shown and sent (the link sends the
//              latest at most every 20 ms) but no undo step; the next Edit of the
//              same parameters carries, as its Before, the value before the drag.
//   Load       whole settings from a file (a preset): one undo step, sent.
//   Processor  the processor's own settings (read on link, or pulled): shown, not
//              sent back, not an undo step.
//
// Observers hear every change that happened, after the device's data holds it,
// with each parameter's bytes before and after: the panel and windows refresh
// from it, the link sends it, the history keeps it (undo applies the Before
// bytes with a Load-kind change of its own, so the link groups are not applied
// a second time; see Edit_History.h), and the A/B memories keep Snapshot()s and
// bring one back with Change(ChangeKind::Load, ...).
#pragma once

#include "DeviceData.h"
#include "core/Settings_Values.h"

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

enum class ChangeKind { Edit, Live, Load, Processor };

struct ParamChange {
    const Setting* Param;
    std::vector<std::uint8_t> Before;
    std::vector<std::uint8_t> After;
};

struct SettingsChange {
    ChangeKind Kind;
    std::vector<ParamChange> Params;  // image parameters in address order, then the info block's

    bool Touches(SettingSpace space) const;
    // Whether a parameter of the row pattern ("in{c}.name") changed.
    bool TouchesRow(std::string_view rowPath) const;
};

class CDevice_Settings {
public:
    using Observer = std::function<void(const SettingsChange&)>;
    using Editor = std::function<bool(ProcessorSettings&)>;

    explicit CDevice_Settings(DeviceData& data);
    CDevice_Settings(const CDevice_Settings&) = delete;
    CDevice_Settings& operator=(const CDevice_Settings&) = delete;

    // The whole image to the model's defaults (matrix, names and FIR included);
    // the info block keeps everything but its model code and values its
    // parameters cannot take (a new device's zeros). No observer hears it: the
    // device starts anew.
    void Reset(const MachineModel& model);
    const MachineModel& Model() const { return *m_pModel; }

    // A copy of the settings as they are now (image and info block).
    ProcessorSettings Snapshot() const;
    std::span<const std::uint8_t> Space(SettingSpace space) const;
    std::int64_t Raw(const char* path) const;

    // Makes one change (see above); false when it was refused. A change that
    // leaves everything as it was is no change: observers hear nothing.
    bool Change(ChangeKind kind, const Editor& edit);
    // Writes one parameter's raw number.
    bool ChangeRaw(ChangeKind kind, const Setting& setting, std::int64_t raw);

    int AddObserver(Observer observer);
    void RemoveObserver(int id);

private:
    std::vector<ParamChange> Differences(const ProcessorSettings& to) const;
    void FollowLinks(ProcessorSettings& to, const std::vector<ParamChange>& changes) const;
    void KeepLiveBase(ChangeKind kind, std::vector<ParamChange>& changes, const ProcessorSettings& to);
    void Write(const ProcessorSettings& to);
    // The channel names the manager reads follow the image's.
    void MirrorNames();

    DeviceData& m_data;
    const MachineModel* m_pModel;
    std::map<int, Observer> m_observers;
    int m_nNextObserver = 1;
    // Values before the drag under way, of the parameters it moved.
    std::map<const Setting*, std::vector<std::uint8_t>> m_liveBase;
};
