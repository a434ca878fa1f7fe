// Fuzz target for discovery answers and the found-device records built from them.
//
// The input is taken as a received unit, and also cut in two: the first 73 bytes
// as an answer, the rest as the path a serial port or USB bridge was opened by.
// Checked: only a unit of exactly an answer's length is taken, and as it is; the
// records built hold the answer's info block and the path (a USB path in upper case,
// or refused whole when too long) and write nothing past themselves; an answer
// made for an info block reads back to that block.
#include "FoundDevice.h"
#include "Fuzz_Check.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr std::uint8_t kGuard = 0xA5;
constexpr std::size_t kGuardBytes = 16;

// A record inside a buffer whose bytes after it must stay untouched.
class GuardedRecord {
public:
    GuardedRecord() : m_bytes(sizeof(FoundDeviceRecord) + kGuardBytes, kGuard) {
        m_record = new (m_bytes.data()) FoundDeviceRecord{};
    }
    FoundDeviceRecord& operator*() { return *m_record; }
    FoundDeviceRecord* operator->() { return m_record; }
    bool GuardIntact() const {
        return std::all_of(m_bytes.end() - kGuardBytes, m_bytes.end(), [](std::uint8_t b) { return b == kGuard; });
    }

private:
    std::vector<std::uint8_t> m_bytes;
    FoundDeviceRecord* m_record;
};

bool SameInfo(const DeviceInfoBlock& a, const DeviceInfoBlock& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string Upper(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DiscoveryAnswer whole{};
    const bool taken = ReadDiscoveryAnswer(data, size, whole);
    Require(taken == (size == sizeof(DiscoveryAnswer)), "an answer is taken on its length alone");
    Require(!taken || std::memcmp(&whole, data, size) == 0, "and taken as it is");
    if (size < sizeof(DiscoveryAnswer)) return 0;

    DiscoveryAnswer answer{};
    Require(ReadDiscoveryAnswer(data, sizeof answer, answer), "a unit of an answer's length is taken");
    const std::string path(reinterpret_cast<const char*>(data + sizeof answer), size - sizeof answer);

    GuardedRecord network;
    network->SetNetworkAnswer(answer);
    Require(SameInfo(network->Info, answer.Info) && network->GetTransport() == TransportNetwork,
            "a network record holds the answer");

    // Device paths are printable ASCII without spaces; other bytes go through the
    // record's text fields as text (trimmed, controls shown as U+FFFD).
    const bool plain = std::ranges::all_of(path, [](char c) { return c > 0x20 && c < 0x7F; });

    GuardedRecord serial;
    serial->SetSerialAnswer(path, answer);
    Require(SameInfo(serial->Info, answer.Info), "a serial record holds the answer");
    Require(!plain || serial->GetSerialPort() == path.substr(0, sizeof serial->SerialPort),
            "a serial record holds the port's path, cut to its field");

    GuardedRecord usb;
    const bool fits = usb->SetUsbPath(path);
    Require(fits == (path.size() <= FoundDeviceRecord::USB_PATH_CAPACITY), "a USB path is refused only when too long");
    Require(!fits || !plain || usb->GetUsbPath() == Upper(path), "a USB path is kept in upper case");
    Require(fits || usb->GetUsbPath().empty(), "a USB path too long is not kept at all");
    usb->SetUsbAnswer(answer);
    Require(SameInfo(usb->Info, answer.Info), "a USB record holds the answer");

    std::vector<std::uint8_t> run(FoundDeviceRecord::INFO_RUN_SIZE + kGuardBytes, kGuard);
    usb->CopyInfoRun(run.data());
    Require(std::all_of(run.end() - kGuardBytes, run.end(), [](std::uint8_t b) { return b == kGuard; }),
            "the info run is copied within its size");
    Require(network.GuardIntact() && serial.GuardIntact() && usb.GuardIntact(), "nothing is written past a record");

    const DiscoveryAnswer made = MakeDiscoveryAnswer(answer.Info);
    DiscoveryAnswer again{};
    Require(ReadDiscoveryAnswer(reinterpret_cast<const std::uint8_t*>(&made), sizeof made, again) &&
                SameInfo(again.Info, answer.Info),
            "an answer made for an info block carries it");
    return 0;
}
