/*
 * Finds processors over three links in a fixed order and merges them into one list: first a timed
 * network search, then each serial port the system lists, then each USB bridge path. A device
 * already in the list is skipped, so a processor reachable on several links keeps the target of
 * the first link that found it. The network search polls UDP_Prot for the whole timeout and reads
 * its search list at the end. Each stream port gets one probe and up to 200 ms for a whole answer
 * frame. DiscoveryText renders the result as tab-separated lines or as an indented JSON array.
 */
#include "Ctl_Discover.h"

#include "Link_Ports.h"
#include "SerialPortList.h"
#include "Settings_Values.h"
#include "UDP_Prot.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The wait for each opened stream port, added after the network cycle: three serial ports and two
// bridges that open but stay silent add about 1 s.
constexpr int kPortTimeoutMs = 200;
constexpr std::uint32_t kPathBufferSize = 1024;
constexpr std::chrono::milliseconds kReadEvery{20};

std::string IdText(const DeviceInfoBlock& info) {
    return DeviceIdText(std::span<const std::uint8_t, kInfoDeviceIdSize>(info.DeviceId, kInfoDeviceIdSize));
}

// Duplicates are found by a linear IsSameDevice scan. The target is the place, then '#', then the
// DeviceId text, the form ParseTarget reads back.
void Add(std::vector<DiscoveredProcessor>& found, const std::string& where, const DeviceInfoBlock& info) {
    for (const DiscoveredProcessor& known : found) {
        if (known.Info.IsSameDevice(info)) return;
    }
    found.push_back({where + "#" + IdText(info), info});
}

// One cycle of Vantor's own network search, `timeoutMs` long. The answers are
// read as they come, so a short receive queue (an ordinary user's) does not
// overflow while the cycle lasts.
void DiscoverNetwork(int timeoutMs, const std::vector<std::string>& addresses, std::vector<DiscoveredProcessor>& found) {
    // The callback does nothing because the answers are read once, from GetSearchList, after the
    // cycle.
    UDP_Prot udp(UDP_Prot::DEFAULT_DESTINATION, [](const SearchList&) {});
    for (const std::string& address : addresses) udp.AddAddress(address);
    // If the socket cannot open, the network is skipped silently and the serial and USB searches
    // still run.
    if (!udp.Open()) return;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // With a zero or negative timeoutMs the body never runs and Collect is never called.
    for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
        // The last sleep is cut to what remains. A 150 ms cycle gives about seven 20 ms sleeps and
        // one of 10 ms, each followed by Collect.
        std::this_thread::sleep_for(std::min<Clock::duration>(kReadEvery, deadline - now));
        udp.Collect();
    }
    const SearchList& list = udp.GetSearchList();
    for (std::size_t i = 0; i < list.GetCount(); ++i) {
        const DeviceInfoBlock& info = list.GetAt(i)->Info;
        Add(found, "udp:" + info.GetAddressText(), info);
    }
}

// The answer on a byte stream: the first whole frame of an answer's size.
bool ProbeStream(CLink_Port& port, DiscoveryAnswer& answer) {
    // A failed send counts as no answer.
    if (!port.Send(std::span(DISCOVERY_PROBE.Bytes))) return false;
    CFrame_Reader reader;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kPortTimeoutMs);
    while (Clock::now() < deadline) {
        // The remaining time truncates to whole milliseconds, so it can reach 0 just before the
        // deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Frames that are not whole, or are not a discovery answer, are skipped and the wait goes
        // on. EncodeFrame turns a frame back into bytes because ReadDiscoveryAnswer parses raw
        // bytes.
        for (const CFrame_Reader::Found& found : reader.Feed(port.Receive(static_cast<int>(left)))) {
            const std::vector<std::uint8_t> bytes = EncodeFrame(found.Frame);
            if (found.Check == FrameCheck::Whole && ReadDiscoveryAnswer(bytes.data(), bytes.size(), answer)) return true;
        }
    }
    return false;
}

void DiscoverSerial(std::vector<DiscoveredProcessor>& found) {
    std::vector<SerialPortInfo> ports;
    try {
        ListSerialPorts(ports);
    } catch (const SerialPortListError&) {
        // The ports listed before the failure are still probed.
    }
    for (const SerialPortInfo& info : ports) {
        // A port that fails to open is skipped without a probe.
        const auto port = CSerial_Port::Open(platform::SERIAL_PORT_PATH_PREFIX + info.DisplayName);
        DiscoveryAnswer answer{};
        if (port && ProbeStream(*port, answer)) Add(found, "serial:" + info.DisplayName, answer.Info);
    }
}

void DiscoverUsb(std::vector<DiscoveredProcessor>& found) {
    // Cleared first so that a stale error code cannot end the loop early.
    CH9326SetLastError(CH9326_ERROR_SUCCESS);
    for (std::uint32_t index = 0;; ++index) {
        char path[kPathBufferSize] = {};
        if (!CH9326GetDevicePath(index, path, sizeof path)) {
            // Only the no-more-items error ends the walk; another failure skips that index and
            // tries the next.
            if (CH9326GetLastError() == CH9326_ERROR_NO_MORE_ITEMS) return;
            continue;
        }
        const auto port = CUsb_Port::Open(path);
        DiscoveryAnswer answer{};
        if (port && ProbeStream(*port, answer)) Add(found, std::string("usb:") + path, answer.Info);
    }
}

// An unknown machine type prints as "model" and its number.
std::string ModelName(const DeviceInfoBlock& info) {
    const MachineModel* model = FindMachineModel(info.MachineType);
    return model ? model->English : "model " + std::to_string(info.MachineType);
}

}  // namespace

std::vector<DiscoveredProcessor> Discover(int timeoutMs, const std::vector<std::string>& addresses) {
    std::vector<DiscoveredProcessor> found;
    // The network runs first, so a device also on a serial line or bridge keeps its udp target.
    DiscoverNetwork(timeoutMs, addresses, found);
    DiscoverSerial(found);
    DiscoverUsb(found);
    return found;
}

std::string DiscoveryText(const std::vector<DiscoveredProcessor>& found, bool json) {
    if (json) {
        SettingsJson list = SettingsJson::array();
        for (const DiscoveredProcessor& p : found) {
            list.push_back({{"target", p.Target},        {"id", IdText(p.Info)},
                            {"model", p.Info.MachineType}, {"model_name", ModelName(p.Info)},
                            {"name", p.Info.GetNameText()}, {"location", p.Info.GetLocationText()},
                            {"group", p.Info.Group},        {"address", p.Info.GetAddressText()}});
        }
        // The JSON array is indented by two spaces, and a newline ends it as it ends each text
        // line.
        return list.dump(2) + "\n";
    }
    std::string text;
    for (const DiscoveredProcessor& p : found) {
        text += p.Target + "\t" + ModelName(p.Info) + "\t" + p.Info.GetNameText() + "\t" + p.Info.GetLocationText() +
                "\t" + std::to_string(p.Info.Group) + "\n";
    }
    return text;
}
