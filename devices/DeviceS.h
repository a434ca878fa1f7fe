// CDeviceS: the device table, every device in the order it was added. It does not
// own its devices: the main window destroys them. It also answers the USB
// worker's question and the channel copy's questions about the devices.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

class CDevice;
struct FoundDeviceRecord;

class CDeviceS {
public:
    // A venue's worth; the manager adds no device past it.
    static constexpr int MAX_DEVICES = 1024;

    // Appends under m_lock; the device's card learns its device.
    void AddDevice(CDevice* device);
    int GetSize() const { return static_cast<int>(m_devices.size()); }
    bool IsFull() const { return GetSize() >= MAX_DEVICES; }
    CDevice* GetAt(int index) const { return m_devices.at(static_cast<std::size_t>(index)); }
    // The caller holds m_lock (the main window, while it destroys the device).
    void RemoveAt(int index);

    // Whether some device has the record's DeviceId.
    bool FindDevice(const FoundDeviceRecord& record) const;
    // Whether some USB device is online; called on the USB worker thread.
    bool AnyUsbDeviceOnline();

    // The online list: rebuilt here, stale until the next rebuild.
    bool BuildOnlineList();
    int GetOnlineCount() const { return static_cast<int>(m_online.size()); }
    CDevice* GetOnlineDevice(int index) const;
    int GetSelectedOnlineIndex() const;
    bool AnySelectedOnline() const { return GetSelectedOnlineIndex() >= 0; }

    // Guards the table against the USB worker's question. Taken after a PortLock.
    std::recursive_mutex m_lock;

private:
    std::vector<CDevice*> m_devices;
    std::vector<CDevice*> m_online;
};
