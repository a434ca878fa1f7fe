#include "SerialPortList.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

using platform::RegistryReader;
using platform::SerialInterfaceSet;

constexpr std::size_t kInterfacePathCapacity = 256; // of the 261-byte detail buffer
constexpr std::size_t kPropertyCapacity = 255;      // 256-byte buffer with its terminator
constexpr std::size_t kRegistryNameCapacity = 128;
constexpr int kFixedPortCount = 16;
constexpr char kRegistryRoot[] = "Could not read from HKLM\\Enum";

[[noreturn]] void Raise(const char* format, unsigned long error) {
    char text[96];
    std::snprintf(text, sizeof text, format, error);
    throw SerialPortListError(text);
}

std::string PortPath(const std::string& name) { return platform::SERIAL_PORT_PATH_PREFIX + name; }

// The text between the first "(" and the next ")", or the end when none follows.
std::string NameInParentheses(const std::string& friendlyName) {
    const std::size_t open = friendlyName.find('(');
    if (open == std::string::npos) return {};
    const std::size_t close = friendlyName.find(')', open + 1);
    return friendlyName.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

bool ReadProperty(SerialInterfaceSet& set, std::size_t index, SerialInterfaceSet::Property property,
                  std::string& value) {
    return set.GetProperty(index, property, value) && value.size() <= kPropertyCapacity;
}

// One interface's entry; false when the device does not give its names.
bool ReadInterfaceEntry(SerialInterfaceSet& set, std::size_t index, SerialPortInfo& entry) {
    unsigned long error = 0;
    if (!set.GetInterfacePath(index, entry.DevicePath, error)) {
        Raise("SetupDiGetDeviceInterfaceDetail failed. (err=%lx)", error);
    }
    if (entry.DevicePath.size() > kInterfacePathCapacity) {
        Raise("SetupDiGetDeviceInterfaceDetail failed. (err=%lx)", ENAMETOOLONG);
    }
    std::string friendlyName, location;
    if (!ReadProperty(set, index, SerialInterfaceSet::Property::FriendlyName, friendlyName) ||
        !ReadProperty(set, index, SerialInterfaceSet::Property::DeviceDescription, entry.Description)) {
        return false;
    }
    if (ReadProperty(set, index, SerialInterfaceSet::Property::LocationInformation, location)) {
        entry.OnUsb = location.find("USB") != std::string::npos;
    }
    entry.DisplayName = NameInParentheses(friendlyName);
    return true;
}

void ListDeviceInterfaces(std::vector<SerialPortInfo>& list, const SerialPortSources& sources) {
    unsigned long error = 0;
    const std::unique_ptr<SerialInterfaceSet> set = sources.OpenInterfaceSet(error);
    if (!set) Raise("SetupDiGetClassDevs failed. (err=%lx)", error);
    for (std::size_t index = 0;; ++index) {
        switch (set->EnumInterface(index, error)) {
        case SerialInterfaceSet::Found::NoMoreItems: return;
        case SerialInterfaceSet::Found::Failed: Raise("SetupDiEnumDeviceInterfaces failed. (err=%lx)", error);
        case SerialInterfaceSet::Found::Interface: break;
        }
        SerialPortInfo entry;
        if (ReadInterfaceEntry(*set, index, entry) && !entry.DisplayName.empty()) list.push_back(std::move(entry));
    }
}

// Untested ports ttyS0 to ttyS15.
void ListFixedPorts(std::vector<SerialPortInfo>& list) {
    for (int n = 0; n < kFixedPortCount; ++n) {
        SerialPortInfo entry;
        entry.PortName = "ttyS" + std::to_string(n);
        entry.DevicePath = PortPath(entry.PortName);
        list.push_back(std::move(entry));
    }
}

// An open registry key, closed with the object.
class CRegistryKey {
public:
    CRegistryKey(RegistryReader& registry, RegistryReader::Key parent, const std::string& name,
                 const std::string& errorText)
        : m_registry(registry) {
        if (!registry.OpenKey(parent, name, m_key)) throw SerialPortListError(errorText);
    }
    ~CRegistryKey() { m_registry.CloseKey(m_key); }
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    RegistryReader::Key Get() const { return m_key; }

    // The subkey names that fit the registry's name buffer.
    std::vector<std::string> SubkeyNames() const {
        std::vector<std::string> names;
        std::string name;
        for (std::size_t i = 0; m_registry.EnumKey(m_key, i, name); ++i) {
            if (name.size() <= kRegistryNameCapacity) names.push_back(name);
        }
        return names;
    }

    bool QueryValue(const std::string& name, std::string& value) const {
        return m_registry.QueryValue(m_key, name, value);
    }

private:
    RegistryReader& m_registry;
    RegistryReader::Key m_key = 0;
};

// A later entry of the same port name replaces the earlier one.
void PutEntry(std::vector<SerialPortInfo>& list, SerialPortInfo entry) {
    const auto same = std::find_if(list.begin(), list.end(),
                                   [&](const SerialPortInfo& e) { return e.PortName == entry.PortName; });
    if (same != list.end()) {
        *same = std::move(entry);
    } else {
        list.push_back(std::move(entry));
    }
}

// The port is opened by its port name: a friendly name ("Communications Port
// (COM1)") is no device name; it describes the port instead.
void ListInstance(std::vector<SerialPortInfo>& list, const CRegistryKey& type, const std::string& name,
                  RegistryReader& registry, bool bUsbBus) {
    const CRegistryKey instance(registry, type.Get(), name, std::string(kRegistryRoot) + "\\...\\" + name);
    SerialPortInfo entry;
    if (!instance.QueryValue("PORTNAME", entry.PortName) || entry.PortName.size() > kRegistryNameCapacity) return;
    instance.QueryValue("FRIENDLYNAME", entry.Description);
    entry.DevicePath = PortPath(entry.PortName);
    entry.DisplayName = entry.PortName;
    entry.OnUsb = bUsbBus;
    PutEntry(list, std::move(entry));
}

void ListRegistryPorts(std::vector<SerialPortInfo>& list, RegistryReader& registry) {
    const CRegistryKey root(registry, RegistryReader::LOCAL_MACHINE, "Enum", kRegistryRoot);
    for (const std::string& busName : root.SubkeyNames()) {
        const std::string busText = std::string(kRegistryRoot) + "\\" + busName;
        const CRegistryKey bus(registry, root.Get(), busName, busText);
        const bool bUsbBus = busName == "USBPORTS";
        for (const std::string& typeName : bus.SubkeyNames()) {
            if (!bUsbBus && typeName != "*PNP0500" && typeName != "*PNP0501") continue;
            const CRegistryKey type(registry, bus.Get(), typeName, busText + "\\" + typeName);
            for (const std::string& instanceName : type.SubkeyNames()) {
                ListInstance(list, type, instanceName, registry, bUsbBus);
            }
        }
    }
}

bool IsExtraPortName(const std::string& name) {
    const auto allOf = [](const std::string& text, auto predicate) {
        return !text.empty() && std::all_of(text.begin(), text.end(), predicate);
    };
    if (name.rfind("pts/", 0) == 0) {
        return allOf(name.substr(4), [](char c) { return c >= '0' && c <= '9'; });
    }
    return name.rfind("tty", 0) == 0 && allOf(name.substr(3), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
           });
}

void AddExtraPorts(std::vector<SerialPortInfo>& list, const std::string& names) {
    std::size_t start = 0;
    while (start <= names.size()) {
        const std::size_t end = std::min(names.find(',', start), names.size());
        std::string name = names.substr(start, end - start);
        start = end + 1;
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        const bool listed = std::any_of(list.begin(), list.end(), [&](const SerialPortInfo& e) {
            return e.DisplayName == name || (e.DisplayName.empty() && e.PortName == name);
        });
        if (!IsExtraPortName(name) || listed) continue;
        SerialPortInfo entry;
        entry.PortName = name;
        entry.DevicePath = PortPath(name);
        list.push_back(std::move(entry));
    }
}

// Names and descriptions left empty by the method: "Port (COM1)" describes as "Port".
void CompleteEntry(SerialPortInfo& entry) {
    if (entry.DisplayName.empty()) entry.DisplayName = entry.PortName;
    if (entry.Description.empty()) entry.Description = entry.DisplayName;
    const std::size_t cut = entry.Description.find(" (");
    if (cut != std::string::npos && cut > 0 && entry.Description.find(')') == entry.Description.size() - 1) {
        entry.Description.erase(cut);
    }
}

}  // namespace

bool SerialPortSources::GetOsVersion(platform::OsVersion& version, unsigned long& error) const {
    return platform::GetOsVersion(version, error);
}

bool SerialPortSources::HasDeviceInterfaces() const { return platform::SerialInterfacesAvailable(); }

std::unique_ptr<SerialInterfaceSet> SerialPortSources::OpenInterfaceSet(unsigned long& error) const {
    return platform::OpenSerialInterfaceSet(error);
}

RegistryReader& SerialPortSources::GetRegistry() const { return platform::SystemRegistry(); }

std::string SerialPortSources::GetExtraPortNames() const {
    const char* names = std::getenv("VANTOR_EXTRA_SERIAL_PORTS");
    return names ? names : "";
}

void ListSerialPorts(std::vector<SerialPortInfo>& list, const SerialPortSources& sources) {
    list.clear();
    platform::OsVersion version;
    unsigned long error = 0;
    if (!sources.GetOsVersion(version, error)) Raise("Could not get OS version. (err=%lx)", error);
    if (sources.HasDeviceInterfaces()) {
        ListDeviceInterfaces(list, sources);
    } else if (version.NtPlatform) {
        ListFixedPorts(list);
    } else {
        ListRegistryPorts(list, sources.GetRegistry());
    }
    AddExtraPorts(list, sources.GetExtraPortNames());
    for (SerialPortInfo& entry : list) CompleteEntry(entry);
}

bool IsSerialPortName(const std::string& name) {
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return name.find('\0') == std::string::npos;
}
