// The system's version from uname, and the serial device interfaces from libudev.
#include "platform/SerialPortSources.h"

#include <libudev.h>
#include <sys/utsname.h>

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <string_view>
#include <vector>

namespace platform {
namespace {

constexpr std::string_view kDevPrefix = SERIAL_PORT_PATH_PREFIX;

struct SerialInterface {
    std::string Path;     // the device's path in sysfs
    std::string Model;
    std::string Name;     // the port's name below /dev
    std::string Location;
};

// The snapshot taken when the set is opened.
class CUdevInterfaceSet : public SerialInterfaceSet {
public:
    explicit CUdevInterfaceSet(std::vector<SerialInterface> interfaces) : m_interfaces(std::move(interfaces)) {}

    Found EnumInterface(std::size_t index, unsigned long&) override {
        return index < m_interfaces.size() ? Found::Interface : Found::NoMoreItems;
    }

    bool GetInterfacePath(std::size_t index, std::string& path, unsigned long& error) override {
        if (index >= m_interfaces.size()) {
            error = EINVAL;
            return false;
        }
        path = m_interfaces[index].Path;
        return true;
    }

    bool GetProperty(std::size_t index, Property property, std::string& value) override {
        if (index >= m_interfaces.size()) return false;
        const SerialInterface& found = m_interfaces[index];
        switch (property) {
        case Property::FriendlyName: value = found.Model + " (" + found.Name + ")"; return true;
        case Property::DeviceDescription: value = found.Model; return true;
        case Property::LocationInformation: value = found.Location; return true;
        }
        return false;
    }

private:
    std::vector<SerialInterface> m_interfaces;
};

std::string Text(const char* text) { return text ? text : ""; }

// The model as udev's database or the USB device names it, else the parent's
// driver. Brackets stand in for parentheses, which the friendly name reserves for
// the port's name.
std::string ModelOf(udev_device* device, udev_device* parent, udev_device* usb) {
    std::string model = Text(udev_device_get_property_value(device, "ID_MODEL_FROM_DATABASE"));
    if (model.empty()) {
        model = Text(udev_device_get_property_value(device, "ID_MODEL"));
        std::replace(model.begin(), model.end(), '_', ' ');
    }
    if (model.empty() && usb) model = Text(udev_device_get_sysattr_value(usb, "product"));
    if (model.empty()) model = Text(udev_device_get_driver(parent));
    if (model.empty()) model = "Serial port";
    std::replace(model.begin(), model.end(), '(', '[');
    std::replace(model.begin(), model.end(), ')', ']');
    return model;
}

// "USB" and the USB port for ports on the USB bus; the parent's bus and name otherwise.
std::string LocationOf(udev_device* parent, udev_device* usb) {
    if (usb) return "USB " + Text(udev_device_get_sysname(usb));
    return Text(udev_device_get_subsystem(parent)) + " " + Text(udev_device_get_sysname(parent));
}

// The interface of a tty device that has a parent device and a node below /dev.
bool ReadInterface(udev_device* device, SerialInterface& found) {
    udev_device* parent = udev_device_get_parent(device);
    const std::string node = Text(udev_device_get_devnode(device));
    if (!parent || node.size() <= kDevPrefix.size() || node.compare(0, kDevPrefix.size(), kDevPrefix) != 0)
        return false;
    udev_device* usb = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device");
    found.Path = Text(udev_device_get_syspath(device));
    found.Model = ModelOf(device, parent, usb);
    found.Name = node.substr(kDevPrefix.size());
    found.Location = LocationOf(parent, usb);
    return true;
}

std::vector<SerialInterface> ScanInterfaces(udev* context, udev_enumerate* enumerate) {
    std::vector<SerialInterface> interfaces;
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate)) {
        udev_device* device = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
        if (!device) continue;
        SerialInterface found;
        if (ReadInterface(device, found)) interfaces.push_back(std::move(found));
        udev_device_unref(device);
    }
    return interfaces;
}

}  // namespace

bool GetOsVersion(OsVersion& version, unsigned long& error) {
    utsname names{};
    if (uname(&names) != 0) {
        error = static_cast<unsigned long>(errno);
        return false;
    }
    char* end = nullptr;
    version.Major = std::strtoul(names.release, &end, 10);
    if (end == names.release) {
        error = EINVAL;
        return false;
    }
    version.Minor = *end == '.' ? std::strtoul(end + 1, nullptr, 10) : 0;
    version.NtPlatform = true;
    return true;
}

bool SerialInterfacesAvailable() {
    udev* context = udev_new();
    udev_enumerate* enumerate = context ? udev_enumerate_new(context) : nullptr;
    const bool available = enumerate && udev_enumerate_add_match_subsystem(enumerate, "tty") >= 0;
    if (enumerate) udev_enumerate_unref(enumerate);
    if (context) udev_unref(context);
    return available;
}

std::unique_ptr<SerialInterfaceSet> OpenSerialInterfaceSet(unsigned long& error) {
    udev* context = udev_new();
    if (!context) {
        error = static_cast<unsigned long>(errno ? errno : ENOMEM);
        return nullptr;
    }
    udev_enumerate* enumerate = udev_enumerate_new(context);
    int result = enumerate ? udev_enumerate_add_match_subsystem(enumerate, "tty") : -ENOMEM;
    if (result >= 0) result = udev_enumerate_scan_devices(enumerate);
    std::unique_ptr<SerialInterfaceSet> set;
    if (result >= 0) {
        set = std::make_unique<CUdevInterfaceSet>(ScanInterfaces(context, enumerate));
    } else {
        error = static_cast<unsigned long>(-result);
    }
    if (enumerate) udev_enumerate_unref(enumerate);
    udev_unref(context);
    return set;
}

}  // namespace platform
