#include "FoundDevice.h"

#include "DataConver_Text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <utility>

static_assert(sizeof(DiscoveryProbe) == 14);
static_assert(sizeof(DeviceInfoBlock) == 68);
static_assert(offsetof(DeviceInfoBlock, DeviceId) == 2);
static_assert(offsetof(DeviceInfoBlock, MachineType) == 8);
static_assert(offsetof(DeviceInfoBlock, IpAddress) == 9);
static_assert(offsetof(DeviceInfoBlock, DeviceName) == 21);
static_assert(offsetof(DeviceInfoBlock, Location) == 41);
static_assert(offsetof(DeviceInfoBlock, Group) == 61);
static_assert(offsetof(DeviceInfoBlock, CardSwitch) == 65);
static_assert(offsetof(DeviceInfoBlock, CardLevel) == 66);
static_assert(sizeof(DiscoveryAnswer) == 73);
static_assert(offsetof(DiscoveryAnswer, Info) == 4);
static_assert(offsetof(DiscoveryAnswer, Check) == 72);
static_assert(sizeof(FoundDeviceRecord) == 302);
static_assert(offsetof(FoundDeviceRecord, UsbPath) == 20);
static_assert(offsetof(FoundDeviceRecord, UsbPathLength) == 220);
static_assert(offsetof(FoundDeviceRecord, Transport) == 221);
static_assert(offsetof(FoundDeviceRecord, Info) == 222);
static_assert(offsetof(FoundDeviceRecord, Spare) == 290);
static_assert(offsetof(FoundDeviceRecord, Spare) + sizeof(FoundDeviceRecord::Spare) ==
              offsetof(FoundDeviceRecord, Info) + FoundDeviceRecord::INFO_RUN_SIZE);
static_assert(std::is_trivially_copyable_v<FoundDeviceRecord> &&
              std::is_standard_layout_v<FoundDeviceRecord>);

bool IsDiscoveryProbe(const std::uint8_t* pBytes, std::size_t nLength) {
    return nLength == sizeof(DiscoveryProbe) && std::memcmp(pBytes, DISCOVERY_PROBE.Bytes, nLength) == 0;
}

bool DeviceInfoBlock::IsSameDevice(const DeviceInfoBlock& other) const {
    return std::memcmp(DeviceId, other.DeviceId, sizeof DeviceId) == 0;
}

std::string DeviceInfoBlock::GetAddressText() const {
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", IpAddress[0], IpAddress[1], IpAddress[2], IpAddress[3]);
    return text;
}

std::string DeviceInfoBlock::GetNameText() const {
    return Get_Fixed_String(DeviceName, sizeof DeviceName);
}

void DeviceInfoBlock::SetNameText(std::string strName) {
    Set_Fixed_String(DeviceName, sizeof DeviceName, std::move(strName));
}

std::string DeviceInfoBlock::GetLocationText() const {
    return Get_Fixed_String(Location, sizeof Location);
}

void DeviceInfoBlock::SetLocationText(std::string strLocation) {
    Set_Fixed_String(Location, sizeof Location, std::move(strLocation));
}

std::uint16_t DeviceInfoBlock::GetCardLevel() const {
    return static_cast<std::uint16_t>(CardLevel[0] | CardLevel[1] << 8);
}

void DeviceInfoBlock::SetCardLevel(std::uint16_t nLevel) {
    CardLevel[0] = static_cast<std::uint8_t>(nLevel & 0xFF);
    CardLevel[1] = static_cast<std::uint8_t>(nLevel >> 8);
}

bool ReadDiscoveryAnswer(const std::uint8_t* pBytes, std::size_t nLength, DiscoveryAnswer& answer) {
    if (nLength != sizeof(DiscoveryAnswer)) {
        return false;
    }
    std::memcpy(&answer, pBytes, sizeof answer);
    return true;
}

DiscoveryAnswer MakeDiscoveryAnswer(const DeviceInfoBlock& info) {
    DiscoveryAnswer answer{};
    answer.Head[0] = 0xFF;
    answer.Head[1] = 0x55;
    answer.Head[2] = sizeof(DiscoveryAnswer) - 4;
    answer.Info = info;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&answer);
    unsigned sum = 0;
    for (std::size_t i = 2; i < offsetof(DiscoveryAnswer, Check); ++i) {
        sum += bytes[i];
    }
    answer.Check = static_cast<std::uint8_t>(sum & 0xFF);
    return answer;
}

TransportKind FoundDeviceRecord::GetTransport() const {
    return static_cast<TransportKind>(Transport);
}

void FoundDeviceRecord::SetNetworkAnswer(const DiscoveryAnswer& answer) {
    Clear_Fixed_String(SerialPort, sizeof SerialPort);
    Info = answer.Info;
    Transport = TransportNetwork;
}

void FoundDeviceRecord::SetSerialAnswer(std::string strPortPath, const DiscoveryAnswer& answer) {
    Set_Fixed_String(SerialPort, sizeof SerialPort, std::move(strPortPath));
    Info = answer.Info;
    Transport = TransportSerial;
}

std::string FoundDeviceRecord::GetSerialPort() const {
    return Get_Fixed_String(SerialPort, sizeof SerialPort);
}

bool FoundDeviceRecord::SetUsbPath(const std::string& strPath) {
    if (strPath.size() > USB_PATH_CAPACITY) {
        return false;
    }
    std::string upper = strPath;
    // ASCII letters only: the result must not depend on the process locale.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    const auto length = static_cast<int>(upper.size());
    Set_Fixed_String(UsbPath, length, std::move(upper));
    UsbPathLength = static_cast<std::uint8_t>(length);
    return true;
}

std::string FoundDeviceRecord::GetUsbPath() const {
    // A length beyond the field (a record not filled by the USB transport) must
    // not make the reader run into the fields after it.
    const std::size_t length = std::min<std::size_t>(UsbPathLength, USB_PATH_CAPACITY);
    return Get_Fixed_String(UsbPath, static_cast<int>(length));
}

void FoundDeviceRecord::SetUsbAnswer(const DiscoveryAnswer& answer) {
    Info = answer.Info;
    Transport = TransportUsb;
}

void FoundDeviceRecord::CopyInfoRun(std::uint8_t* pTarget) const {
    std::memcpy(pTarget, reinterpret_cast<const std::uint8_t*>(this) + offsetof(FoundDeviceRecord, Info),
                INFO_RUN_SIZE);
}

FoundDeviceRecord* SearchList::Append() {
    if (m_bHandedOver) {
        return nullptr;
    }
    return m_records.emplace_back(std::make_unique<FoundDeviceRecord>()).get();
}

bool SearchList::RemoveAt(std::size_t nIndex) {
    if (m_bHandedOver || nIndex >= m_records.size()) {
        return false;
    }
    m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(nIndex));
    return true;
}

void SearchList::Clear() {
    m_records.clear();
    m_bHandedOver = false;
}

bool SearchList::HandOver() {
    m_bHandedOver = !m_records.empty();
    return m_bHandedOver;
}

const FoundDeviceRecord* SearchList::GetAt(std::size_t nIndex) const {
    return nIndex < m_records.size() ? m_records[nIndex].get() : nullptr;
}

FoundDeviceRecord* SearchList::GetEditable(std::size_t nIndex) {
    return m_bHandedOver ? nullptr : const_cast<FoundDeviceRecord*>(GetAt(nIndex));
}
