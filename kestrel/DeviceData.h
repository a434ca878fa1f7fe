// The record a device's editor and the manager share. It lies 16 bytes into every
// MyClass instance; the manager reads and writes the fields named here, every other
// byte belongs to the editor.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct DeviceData {
    std::uint8_t Header[61];
    std::uint8_t InputNames[8][16];   // fixed-width GBK channel names
    std::uint8_t OutputNames[8][16];
    std::uint8_t Reserved1[366 - 317];
    std::uint8_t ChannelParams[39104 - 366];  // the editor's channel settings
    std::uint8_t Info[80];  // a DeviceInfoBlock (68 bytes) and the record's 12 spare bytes
    std::uint8_t Reserved2[39266 - 39184];
    std::uint8_t InputCount;
    std::uint8_t OutputCount;
    std::uint8_t Found;
    std::uint8_t Online;  // nonzero while a link is up
    std::uint8_t Transport;  // 1 serial, 2 USB, 3 network, 0 none (demonstration)
    std::uint8_t SerialPort[20];
    std::uint8_t UsbPath[200];
    std::uint8_t UsbPathLength;
};
#pragma pack(pop)

static_assert(offsetof(DeviceData, InputNames) == 61);
static_assert(offsetof(DeviceData, OutputNames) == 189);
static_assert(offsetof(DeviceData, ChannelParams) == 366);
static_assert(offsetof(DeviceData, Info) == 39104);
static_assert(offsetof(DeviceData, InputCount) == 39266);
static_assert(offsetof(DeviceData, OutputCount) == 39267);
static_assert(offsetof(DeviceData, Found) == 39268);
static_assert(offsetof(DeviceData, Online) == 39269);
static_assert(offsetof(DeviceData, Transport) == 39270);
static_assert(offsetof(DeviceData, SerialPort) == 39271);
static_assert(offsetof(DeviceData, UsbPath) == 39291);
static_assert(offsetof(DeviceData, UsbPathLength) == 39491);

// Online is written by the editor on the window thread and read by the USB
// discovery worker; both sides go through these, which treat the byte as one
// atomic byte in place, so the record keeps its layout.
static_assert(std::atomic_ref<std::uint8_t>::is_always_lock_free);
static_assert(std::atomic_ref<std::uint8_t>::required_alignment == 1);

inline bool IsOnline(const DeviceData& data) {
    // A load only reads: the byte lives in a record that is never const itself.
    return std::atomic_ref(const_cast<std::uint8_t&>(data.Online)).load() != 0;
}

inline void SetOnline(DeviceData& data, bool online) { std::atomic_ref(data.Online).store(online ? 1 : 0); }

// The copy request of the channel copy dialog. The block fields are pointer-sized: the
// addresses of the devices' ChannelParams do not fit 32 bits on a 64-bit system.
struct Public_CHannel_Copy_Data {
    std::int32_t Mode;  // 0 input channels, 1 output channels
    std::uint8_t* SourceBlock;
    std::uint8_t* TargetBlock;
    std::int32_t InSourceChannel;
    std::int32_t InTargets[8];
    std::int32_t InParams[11];
    std::int32_t OutSourceChannel;
    std::int32_t OutTargets[8];
    std::int32_t OutParams[11];  // entries 9 and 10 are always 0
};
