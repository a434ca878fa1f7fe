// Discovery frames, the found-device record and the search list shared by the
// three discovery transports (network, serial ports, USB bridges).
//
// All records are byte layouts: arrays of bytes only, so they have no padding,
// can be copied as bytes, and multi-byte numbers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Kind of the transport that found a processor; also wParam of WM_SEARCH_RESULT.
enum TransportKind : std::uint8_t {
    TransportSerial = 1,
    TransportUsb = 2,
    TransportNetwork = 3,
};

// The search frame, identical on all transports: bytes 2-3 count the 10 bytes
// after them, byte 13 is the low byte of the sum of bytes 2 to 12.
struct DiscoveryProbe {
    std::uint8_t Bytes[14];
};
inline constexpr DiscoveryProbe DISCOVERY_PROBE = {
    {0xFF, 0x55, 0x0A, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x82}};

// Whether a received unit is exactly the probe.
bool IsDiscoveryProbe(const std::uint8_t* pBytes, std::size_t nLength);

// What a processor tells about itself. Bytes not named here belong to the
// processor and the device editor library and pass through unchanged.
struct DeviceInfoBlock {
    std::uint8_t Head[2];
    std::uint8_t DeviceId[6];  // identity: equal bytes, same processor
    std::uint8_t MachineType;  // our processors' model code
    std::uint8_t IpAddress[4]; // first byte first
    std::uint8_t Reserved13[8];
    std::uint8_t DeviceName[20]; // fixed-width text
    std::uint8_t Location[20];   // fixed-width text
    std::uint8_t Group;
    std::uint8_t Reserved62[3];
    std::uint8_t CardSwitch;   // 0 off, nonzero on
    std::uint8_t CardLevel[2]; // little-endian

    bool IsSameDevice(const DeviceInfoBlock& other) const;
    std::string GetAddressText() const; // "%d.%d.%d.%d"
    std::string GetNameText() const;
    void SetNameText(std::string strName);
    std::string GetLocationText() const;
    void SetLocationText(std::string strLocation);
    std::uint16_t GetCardLevel() const;
    void SetCardLevel(std::uint16_t nLevel);
};

// A processor's answer to the probe. The manager accepts it on its length alone
// and examines neither header nor check byte. Our processors frame it like the
// probe: FF 55, then the count of bytes after bytes 2-3 (69), and as last byte
// the low byte of the sum of bytes 2 to 71.
struct DiscoveryAnswer {
    std::uint8_t Head[4];
    DeviceInfoBlock Info;
    std::uint8_t Check;
};

// Takes one received unit (datagram, read, delivery) as an answer: true when it
// is exactly 73 bytes long; `answer` is then a copy of it.
bool ReadDiscoveryAnswer(const std::uint8_t* pBytes, std::size_t nLength, DiscoveryAnswer& answer);

// The answer our processors send for this info block.
DiscoveryAnswer MakeDiscoveryAnswer(const DeviceInfoBlock& info);

// One processor found by a transport, with the address by which it is reached
// again. Only the address fields of the record's transport are valid; the
// others, and Spare, stay zero.
struct FoundDeviceRecord {
    static constexpr std::size_t USB_PATH_CAPACITY = 200;
    static constexpr std::size_t INFO_RUN_SIZE = 80; // Info and Spare, copied together

    std::uint8_t SerialPort[20];             // serial: the port's path, fixed-width text
    std::uint8_t UsbPath[USB_PATH_CAPACITY]; // USB: the path, upper case, UsbPathLength bytes
    std::uint8_t UsbPathLength;
    std::uint8_t Transport; // TransportKind; 0 while not yet filled
    DeviceInfoBlock Info;
    std::uint8_t Spare[12];

    TransportKind GetTransport() const;

    // Network: Info from the answer, SerialPort all spaces.
    void SetNetworkAnswer(const DiscoveryAnswer& answer);
    // Serial: Info from the answer, SerialPort the path the port was opened by.
    void SetSerialAnswer(std::string strPortPath, const DiscoveryAnswer& answer);
    std::string GetSerialPort() const;

    // USB, first step: the bridge's path, stored in upper case. False, and
    // nothing stored, when it is longer than UsbPath holds.
    bool SetUsbPath(const std::string& strPath);
    std::string GetUsbPath() const;
    // USB, second step: Info from the answer of the bridge at UsbPath.
    void SetUsbAnswer(const DiscoveryAnswer& answer);

    // Copies Info and Spare, INFO_RUN_SIZE bytes, as the device's data keeps them.
    void CopyInfoRun(std::uint8_t* pTarget) const;
};

// The records of one search cycle of one transport, in the order found. The
// list owns its records: removing, clearing and destroying free them.
//
// Hand-over: once the transport calls HandOver, the records are final and the
// consumer walks them read-only; appending, removing and editing are refused
// until the transport clears the list for its next cycle. The list takes no
// lock: the transports order the two sides (a lock of their own or SearchEnabled).
class SearchList {
public:
    // A new, zero-filled record at the end; nullptr while handed over.
    FoundDeviceRecord* Append();
    // Frees the record at the index; false when out of range or handed over.
    bool RemoveAt(std::size_t nIndex);
    // Frees every record and ends a hand-over.
    void Clear();

    // Hands the list over when it holds at least one record (true); an empty
    // cycle has nothing to hand over (false), and the list stays open.
    bool HandOver();
    bool IsHandedOver() const { return m_bHandedOver; }

    std::size_t GetCount() const { return m_records.size(); }
    // nullptr when out of range.
    const FoundDeviceRecord* GetAt(std::size_t nIndex) const;
    // nullptr when out of range or handed over.
    FoundDeviceRecord* GetEditable(std::size_t nIndex);

private:
    std::vector<std::unique_ptr<FoundDeviceRecord>> m_records;
    bool m_bHandedOver = false;
};
