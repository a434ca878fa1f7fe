#include "Device_Settings.h"

#include "Channel_Links.h"
#include "Channel_Params.h"

#include <algorithm>
#include <cstring>

namespace {

std::span<const std::uint8_t> Bytes(const Setting& s, std::span<const std::uint8_t> space) {
    return space.subspan(s.Offset, s.Size);
}

std::vector<std::uint8_t> Copy(const Setting& s, std::span<const std::uint8_t> space) {
    const auto bytes = Bytes(s, space);
    return {bytes.begin(), bytes.end()};
}

// Channel parameters that linked channels share: all but the name and the link group.
bool IsLinkedParam(const Setting& s) {
    const SettingScope scope = s.Row->Scope;
    if (scope != SettingScope::Input && scope != SettingScope::Output) return false;
    return s.Row->Form != SettingForm::Text && !s.Row->Path.ends_with(".link");
}

ChannelDirection DirectionOf(const Setting& s) {
    return s.Row->Scope == SettingScope::Output ? DirectionOutput : DirectionInput;
}

}  // namespace

bool SettingsChange::Touches(SettingSpace space) const {
    return std::ranges::any_of(Params, [space](const ParamChange& p) { return p.Param->Row->Space == space; });
}

bool SettingsChange::TouchesRow(std::string_view rowPath) const {
    return std::ranges::any_of(Params, [rowPath](const ParamChange& p) { return p.Param->Row->Path == rowPath; });
}

CDevice_Settings::CDevice_Settings(DeviceData& data)
    : m_data(data), m_pModel(FindMachineModel(kDefaultMachineCode)) {}

void CDevice_Settings::Reset(const MachineModel& model) {
    m_pModel = &model;
    m_liveBase.clear();
    ProcessorSettings defaults = DefaultSettings(model);
    std::memcpy(defaults.Info.data(), m_data.Info, kInfoBlockSize);
    defaults.Info[kInfoModelOffset] = model.Code;
    for (const Setting& s : AllSettings()) {
        if (s.Row->Space == SettingSpace::Info && !IsValidValue(s, defaults.Info)) ResetSetting(s, defaults.Info);
    }
    std::memcpy(m_data.Info, defaults.Info.data(), kInfoBlockSize);
    std::memcpy(m_data.ChannelParams, defaults.Image.data(), kSettingsImageSize);
    MirrorNames();
}

ProcessorSettings CDevice_Settings::Snapshot() const {
    ProcessorSettings settings;
    settings.Model = m_pModel;
    std::memcpy(settings.Info.data(), m_data.Info, kInfoBlockSize);
    std::memcpy(settings.Image.data(), m_data.ChannelParams, kSettingsImageSize);
    return settings;
}

std::span<const std::uint8_t> CDevice_Settings::Space(SettingSpace space) const {
    if (space == SettingSpace::Info) return {m_data.Info, kInfoBlockSize};
    return {m_data.ChannelParams, kSettingsImageSize};
}

std::int64_t CDevice_Settings::Raw(const char* path) const {
    const Setting& s = *FindSetting(path);
    return ReadRaw(s, Space(s.Row->Space));
}

bool CDevice_Settings::ChangeRaw(ChangeKind kind, const Setting& setting, std::int64_t raw) {
    return Change(kind, [&](ProcessorSettings& s) {
        WriteRaw(setting, s.Space(setting.Row->Space), raw);
        return true;
    });
}

bool CDevice_Settings::Change(ChangeKind kind, const Editor& edit) {
    ProcessorSettings to = Snapshot();
    if (!edit(to)) return false;
    std::vector<ParamChange> changes = Differences(to);
    if (kind == ChangeKind::Edit || kind == ChangeKind::Live) {
        FollowLinks(to, changes);
        changes = Differences(to);
    }
    for (const ParamChange& change : changes) {
        if (!IsValidValue(*change.Param, to.Space(change.Param->Row->Space))) return false;
    }
    KeepLiveBase(kind, changes, to);
    if (changes.empty()) return true;
    Write(to);
    const SettingsChange done{kind, std::move(changes)};
    // An observer may add or remove observers: each one alive now hears the change.
    std::vector<int> ids;
    for (const auto& entry : m_observers) ids.push_back(entry.first);
    for (int id : ids) {
        if (auto it = m_observers.find(id); it != m_observers.end()) it->second(done);
    }
    return true;
}

// The parameters of the model whose bytes differ.
std::vector<ParamChange> CDevice_Settings::Differences(const ProcessorSettings& to) const {
    std::vector<ParamChange> changes;
    for (const Setting& s : AllSettings()) {
        if (!HasSetting(s, *m_pModel)) continue;
        const auto before = Bytes(s, Space(s.Row->Space));
        const auto after = Bytes(s, to.Space(s.Row->Space));
        if (!std::ranges::equal(before, after)) {
            changes.push_back({&s, {before.begin(), before.end()}, {after.begin(), after.end()}});
        }
    }
    return changes;
}

// A changed channel parameter goes to the same parameter of every channel linked
// with its channel, by the link groups the change leaves.
void CDevice_Settings::FollowLinks(ProcessorSettings& to, const std::vector<ParamChange>& changes) const {
    const auto& block = *reinterpret_cast<const ChannelBlock*>(to.Image.data());
    for (const ParamChange& change : changes) {
        const Setting& s = *change.Param;
        if (!IsLinkedParam(s)) continue;
        const ChannelDirection direction = DirectionOf(s);
        const int count = direction == DirectionOutput ? m_pModel->Outputs : m_pModel->Inputs;
        for (int c : LinkedChannels(block, direction, s.C - 1, count)) {
            const std::size_t twin = s.Offset + static_cast<std::size_t>(c + 1 - s.C) * s.Row->StrideC;
            std::ranges::copy(change.After, to.Image.begin() + static_cast<std::ptrdiff_t>(twin));
        }
    }
}

// A drag's live changes remember where each parameter started; the Edit that
// ends the drag reports those starting values as its Before, and the parameters
// the drag moved even when the Edit itself moves them no further.
void CDevice_Settings::KeepLiveBase(ChangeKind kind, std::vector<ParamChange>& changes, const ProcessorSettings& to) {
    if (kind == ChangeKind::Live) {
        for (const ParamChange& change : changes) m_liveBase.try_emplace(change.Param, change.Before);
        return;
    }
    if (kind != ChangeKind::Edit) return;
    for (auto& [param, base] : m_liveBase) {
        auto it = std::ranges::find(changes, param, &ParamChange::Param);
        if (it != changes.end()) {
            it->Before = base;
        } else if (auto now = Copy(*param, to.Space(param->Row->Space)); now != base) {
            changes.push_back({param, base, std::move(now)});
        }
    }
    m_liveBase.clear();
    std::ranges::sort(changes, [](const ParamChange& a, const ParamChange& b) {
        return std::pair(a.Param->Row->Space, a.Param->Offset) < std::pair(b.Param->Row->Space, b.Param->Offset);
    });
}

// The model's parameters, of the image and the info block; the bytes of what the
// model lacks stay as they were.
void CDevice_Settings::Write(const ProcessorSettings& to) {
    for (const Setting& s : AllSettings()) {
        if (!HasSetting(s, *m_pModel)) continue;
        const auto from = Bytes(s, to.Space(s.Row->Space));
        std::uint8_t* at = (s.Row->Space == SettingSpace::Info ? m_data.Info : m_data.ChannelParams) + s.Offset;
        std::ranges::copy(from, at);
    }
    MirrorNames();
}

void CDevice_Settings::MirrorNames() {
    const auto* image = reinterpret_cast<const SettingsImage*>(m_data.ChannelParams);
    std::memcpy(m_data.InputNames, image->InputNames, sizeof m_data.InputNames);
    std::memcpy(m_data.OutputNames, image->OutputNames, sizeof m_data.OutputNames);
}

int CDevice_Settings::AddObserver(Observer observer) {
    m_observers.emplace(m_nNextObserver, std::move(observer));
    return m_nNextObserver++;
}

void CDevice_Settings::RemoveObserver(int id) { m_observers.erase(id); }
