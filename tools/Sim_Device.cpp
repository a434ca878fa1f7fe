/*
 * Plays one processor. Create builds the model's default settings, stamps the info block from the
 * description, and loads the settings and preset slots from files in the state folder when that
 * folder has a file for this DeviceId. Datagrams, or stream bytes through a kept frame reader,
 * become frames. OnFrame may drop a frame, and otherwise lets Respond answer and change m_state. A
 * change is printed when verbose and written back to the state folder. State files are named by
 * the DeviceId text plus a suffix.
 */
#include "Sim_Device.h"

#include "Settings_Json.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

constexpr int kPercent = 100;
constexpr std::size_t kIdentityBytes = 13;  // head, DeviceId, model code and IP address of the info block

std::string ShownValue(const Setting& s, const ProcessorSettings& settings) {
    // Filter taps are reported only as "changed", not as a value.
    if (s.Row->Form == SettingForm::Taps) return "changed";
    return ValueText(s, settings.Space(s.Row->Space));
}

}  // namespace

std::unique_ptr<CSim_Device> CSim_Device::Create(const SimProcessor& description, const SimOptions& options,
                                                 std::string& error) {
    const MachineModel* model = FindMachineModel(description.MachineType);
    if (!model) {
        error = "unknown model " + std::to_string(description.MachineType);
        return nullptr;
    }
    ProcessorState state{DefaultSettings(*model), {}};
    const DeviceInfoBlock info = MakeInfoBlock(description);
    std::memcpy(state.Settings.Info.data(), &info, kInfoBlockSize);
    auto device = std::unique_ptr<CSim_Device>(new CSim_Device(std::move(state), options));
    // Computed even without a state folder, but only used when StateDir is set.
    const std::string path = device->StatePath("");
    if (options.StateDir.empty() || !std::filesystem::exists(path)) return device;

    ProcessorSettings kept;
    if (!ReadSettingsFile(path, kept, error)) return nullptr;
    // Models are compared by pointer to their MachineModel entry.
    if (kept.Model != model) {
        error = path + " holds the settings of another model (" + kept.Model->English + ")";
        return nullptr;
    }
    // The identity and address are the command line's; everything else the file's.
    std::memcpy(kept.Info.data(), device->m_state.Settings.Info.data(), kIdentityBytes);
    device->m_state.Settings = std::move(kept);
    for (int slot = 0; slot < kPresetSlots; ++slot) {
        ProcessorSettings stored;
        // A missing slot file leaves that slot empty. From a slot file only the settings image is
        // taken.
        if (std::filesystem::exists(device->StatePath(".slot" + std::to_string(slot)))) {
            if (!ReadSettingsFile(device->StatePath(".slot" + std::to_string(slot)), stored, error)) return nullptr;
            device->m_state.Slots[static_cast<std::size_t>(slot)] = std::move(stored.Image);
        }
    }
    return device;
}

CSim_Device::CSim_Device(ProcessorState state, const SimOptions& options)
    : m_state(std::move(state)), m_options(options), m_strId(DeviceIdText(m_state.Id())), m_random(std::random_device{}()) {}

std::string CSim_Device::StatePath(const std::string& suffix) const {
    return (std::filesystem::path(m_options.StateDir) / (m_strId + suffix + ".json")).string();
}

bool CSim_Device::Lose() {
    // With LossPercent 25, draws 0..24 of 0..99 drop the frame, about one in four. At 100 or more
    // every frame is dropped.
    return m_options.LossPercent > 0 && static_cast<int>(m_random() % kPercent) < m_options.LossPercent;
}

std::vector<std::uint8_t> CSim_Device::OnDatagram(std::span<const std::uint8_t> datagram) {
    CFrame_Reader::Found found;
    found.Check = DecodeFrame(datagram, found.Frame);
    // Only a malformed datagram is ignored here; any other check result is left to Respond.
    if (found.Check == FrameCheck::Malformed) return {};
    return OnFrame(found);
}

std::vector<std::uint8_t> CSim_Device::OnStream(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> replies;
    // Replies to several frames in one read are joined in order.
    for (const CFrame_Reader::Found& found : m_reader.Feed(bytes)) {
        const std::vector<std::uint8_t> reply = OnFrame(found);
        replies.insert(replies.end(), reply.begin(), reply.end());
    }
    return replies;
}

std::vector<std::uint8_t> CSim_Device::OnFrame(const CFrame_Reader::Found& found) {
    // Dropping before Respond means a lost frame changes nothing.
    if (Lose()) return {};
    const ProcessorReply reply = Respond(m_state, found);
    if (!reply.Changed.empty() || reply.SlotsChanged) {
        Report(reply);
        Save(reply);
    }
    return reply.Bytes;
}

void CSim_Device::Report(const ProcessorReply& reply) {
    if (!m_options.Verbose) return;
    for (const Setting* s : reply.Changed) {
        std::printf("procsim: %s %s %s\n", m_strId.c_str(), s->Path.c_str(), ShownValue(*s, m_state.Settings).c_str());
    }
    if (reply.SlotsChanged) std::printf("procsim: %s preset stored\n", m_strId.c_str());
    std::fflush(stdout);
}

// Written after every change, each file whole or not at all.
void CSim_Device::Save(const ProcessorReply& reply) {
    if (m_options.StateDir.empty()) return;
    std::string error;
    // The settings file is written only when settings changed, and the slot files only when a
    // preset was stored. Each slot file pairs the current settings with that slot's image. Writing
    // stops at the first failure, whose reason alone is printed.
    bool saved = reply.Changed.empty() || WriteSettingsFile(StatePath(""), m_state.Settings, error);
    for (int slot = 0; slot < kPresetSlots && reply.SlotsChanged && saved; ++slot) {
        if (!m_state.Slots[static_cast<std::size_t>(slot)]) continue;
        ProcessorSettings stored = m_state.Settings;
        stored.Image = *m_state.Slots[static_cast<std::size_t>(slot)];
        saved = WriteSettingsFile(StatePath(".slot" + std::to_string(slot)), stored, error);
    }
    if (!saved) std::fprintf(stderr, "procsim: %s\n", error.c_str());
}

std::vector<std::unique_ptr<CSim_Device>> MakeSimDevices(const std::vector<SimProcessor>& descriptions,
                                                         const SimOptions& options, std::string& error) {
    std::vector<std::unique_ptr<CSim_Device>> devices;
    for (const SimProcessor& description : descriptions) {
        devices.push_back(CSim_Device::Create(description, options, error));
        // One failure discards every processor made so far; error keeps the reason.
        if (!devices.back()) return {};
    }
    return devices;
}
