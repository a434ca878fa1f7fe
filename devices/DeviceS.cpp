#include "DeviceS.h"

#include "Device.h"
#include "Device_Fields.h"

#include <algorithm>

void CDeviceS::AddDevice(CDevice* device) {
    std::lock_guard lock(m_lock);
    m_devices.push_back(device);
    device->GetCard().SetDevice(device);
}

void CDeviceS::RemoveAt(int index) {
    std::lock_guard lock(m_lock);
    m_devices.erase(m_devices.begin() + index);
}

bool CDeviceS::FindDevice(const FoundDeviceRecord& record) const {
    return std::any_of(m_devices.begin(), m_devices.end(), [&](CDevice* device) {
        return ReadInfoBlock(*device->GetEditor().Data()).IsSameDevice(record.Info);
    });
}

bool CDeviceS::AnyUsbDeviceOnline() {
    std::lock_guard lock(m_lock);
    return std::any_of(m_devices.begin(), m_devices.end(), [](CDevice* device) {
        const DeviceData& data = *device->GetEditor().Data();
        return IsOnline(data) && data.Transport == TransportUsb;
    });
}

bool CDeviceS::BuildOnlineList() {
    m_online.clear();
    std::copy_if(m_devices.begin(), m_devices.end(), std::back_inserter(m_online),
                 [](CDevice* device) { return IsOnline(*device->GetEditor().Data()); });
    return !m_online.empty();
}

CDevice* CDeviceS::GetOnlineDevice(int index) const {
    if (m_online.empty()) return nullptr;
    return m_online.at(static_cast<std::size_t>(index));
}

int CDeviceS::GetSelectedOnlineIndex() const {
    const auto found = std::find_if(m_online.begin(), m_online.end(), [](CDevice* d) { return d->IsSelected() != 0; });
    return found == m_online.end() ? -1 : static_cast<int>(found - m_online.begin());
}
