// Where the serial port listing asks the system: the system's version, the
// serial device interfaces (libudev's tty devices that sit on a parent device)
// and a registry, which Linux does not have: the system's one is empty, and
// tests fill a MemoryRegistry of their own.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

// A serial port's path is this prefix followed by the port's name.
inline constexpr char SERIAL_PORT_PATH_PREFIX[] = "/dev/";

struct OsVersion {
    unsigned long Major = 0;
    unsigned long Minor = 0;
    bool NtPlatform = true; // the current system family; Linux always is
};

// The kernel's version. False, with the system's error code, when it cannot be read.
bool GetOsVersion(OsVersion& version, unsigned long& error);

// A snapshot of the present serial device interfaces, numbered from 0.
class SerialInterfaceSet {
public:
    enum class Found { Interface, NoMoreItems, Failed };
    enum class Property { FriendlyName, DeviceDescription, LocationInformation };

    virtual ~SerialInterfaceSet() = default;

    // Whether an interface exists at the index; Failed sets the error code.
    virtual Found EnumInterface(std::size_t index, unsigned long& error) = 0;
    // The interface's path; false with the error code when it cannot be read.
    virtual bool GetInterfacePath(std::size_t index, std::string& path, unsigned long& error) = 0;
    // A text property of the interface's device; false when it has none.
    virtual bool GetProperty(std::size_t index, Property property, std::string& value) = 0;
};

// Whether the system can be asked for its serial device interfaces: libudev
// gives a context and an enumeration (it does not in a container without
// /sys, say).
bool SerialInterfacesAvailable();

// The system's serial device interfaces: nullptr, with the error code, when the
// system cannot be asked. On Linux these are the tty devices with a parent
// device: the friendly name is "model (name)" for the port /dev/name, the
// device description the model, and the location information starts with "USB"
// for ports on the USB bus.
std::unique_ptr<SerialInterfaceSet> OpenSerialInterfaceSet(unsigned long& error);

// Reading access to a registry of keys and text values. Key 0 is the local
// machine's root; keys are opened below an open parent and closed by the reader.
class RegistryReader {
public:
    using Key = std::size_t;
    static constexpr Key LOCAL_MACHINE = 0;

    virtual ~RegistryReader() = default;

    // False when the subkey does not exist or may not be read.
    virtual bool OpenKey(Key parent, const std::string& name, Key& key) = 0;
    // The name of the key's subkey at the index; false past the last one.
    virtual bool EnumKey(Key key, std::size_t index, std::string& name) = 0;
    // False when the key has no such value.
    virtual bool QueryValue(Key key, const std::string& name, std::string& value) = 0;
    virtual void CloseKey(Key key) = 0;
};

// A registry held in memory. Paths name keys below the local machine's root,
// parts separated by "\", compared exactly; subkeys enumerate in name order.
class MemoryRegistry : public RegistryReader {
public:
    // Makes the key and every key above it.
    void AddKey(const std::string& path);
    // Sets a text value, making the key when needed.
    void SetValue(const std::string& path, const std::string& name, const std::string& value);
    // The key stays listed but cannot be opened.
    void Deny(const std::string& path);
    // Keys open now; a reader that closes all it opened leaves 0.
    std::size_t GetOpenKeyCount() const;

    bool OpenKey(Key parent, const std::string& name, Key& key) override;
    bool EnumKey(Key key, std::size_t index, std::string& name) override;
    bool QueryValue(Key key, const std::string& name, std::string& value) override;
    void CloseKey(Key key) override;

private:
    struct Node {
        std::map<std::string, std::unique_ptr<Node>> Children;
        std::map<std::string, std::string> Values;
        bool Denied = false;
    };

    Node& MakeNode(const std::string& path);
    const Node* FindOpen(Key key) const;

    mutable std::mutex m_lock;
    Node m_root;
    std::map<Key, const Node*> m_open;
    Key m_nextKey = 1;
};

// The system's registry: empty on Linux.
RegistryReader& SystemRegistry();

} // namespace platform
