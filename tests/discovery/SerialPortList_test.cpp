// The serial port listing over played system sources: device interfaces, the
// fixed list, the registry, the extra ports and every failure.
#include "SerialPortList.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using platform::SerialInterfaceSet;

// One played device interface. An absent optional makes GetProperty report the property as
// missing, while an empty string counts as present but empty.
struct Interface {
    std::string Path;
    std::optional<std::string> FriendlyName;
    std::optional<std::string> Description;
    std::optional<std::string> Location;
};

// A device set that plays the given interfaces and fails where told.
class CFakeInterfaceSet : public SerialInterfaceSet {
public:
    // The caller owns the flag and it must outlive the set. The destructor raises it, so a test
    // can see that ListSerialPorts released the set it opened.
    CFakeInterfaceSet(std::vector<Interface> interfaces, bool& bReleased)
        : m_interfaces(std::move(interfaces)), m_bReleased(bReleased) {}
    ~CFakeInterfaceSet() override { m_bReleased = true; }

    // Indices at which EnumInterface or GetInterfacePath fail. SIZE_MAX means never, since
    // enumeration stops at the interface count long before it.
    std::size_t FailEnumAt = SIZE_MAX;
    std::size_t FailPathAt = SIZE_MAX;

    // The FailEnumAt check comes first, so a failure index at or past the end still fails with 5.
    // Otherwise each index below the count reports an interface and every later one reports
    // NoMoreItems.
    Found EnumInterface(std::size_t index, unsigned long& error) override {
        if (index == FailEnumAt) {
            error = 5;
            return Found::Failed;
        }
        return index < m_interfaces.size() ? Found::Interface : Found::NoMoreItems;
    }
    // Fails with 0x16 at FailPathAt. at() throws for an index that enumeration never reported,
    // which would show up as an escaped exception.
    bool GetInterfacePath(std::size_t index, std::string& path, unsigned long& error) override {
        if (index == FailPathAt) {
            error = 0x16;
            return false;
        }
        path = m_interfaces.at(index).Path;
        return true;
    }
    // Chooses the field by property: FriendlyName and DeviceDescription have their own fields, and
    // every other property reads Location. The value is left untouched when the field is absent.
    bool GetProperty(std::size_t index, Property property, std::string& value) override {
        const Interface& found = m_interfaces.at(index);
        const std::optional<std::string>& text = property == Property::FriendlyName      ? found.FriendlyName
                                                 : property == Property::DeviceDescription ? found.Description
                                                                                           : found.Location;
        if (text) value = *text;
        return text.has_value();
    }

private:
    std::vector<Interface> m_interfaces;
    bool& m_bReleased;
};

// Sources that each test shapes through the public fields before listing. By default the version
// is 6.1 with device interfaces working, there are no interfaces and there are no extra names.
class CFakeSources : public SerialPortSources {
public:
    platform::OsVersion Version{6, 1, true};
    // When set, GetOsVersion fails with this code, though it still writes Version out.
    std::optional<unsigned long> VersionError;
    bool InterfacesWork = true;
    std::optional<unsigned long> SetError;
    std::vector<Interface> Interfaces;
    std::size_t FailEnumAt = SIZE_MAX;
    std::size_t FailPathAt = SIZE_MAX;
    // Mutable because the const OpenInterfaceSet hands each new set a reference to it.
    mutable bool bSetReleased = false;
    // Mutable because the const GetRegistry returns it as a non-const reader.
    mutable platform::MemoryRegistry Registry;
    std::string ExtraNames;

    bool GetOsVersion(platform::OsVersion& version, unsigned long& error) const override {
        if (VersionError) error = *VersionError;
        version = Version;
        return !VersionError;
    }
    bool HasDeviceInterfaces() const override { return InterfacesWork; }
    // Each call builds a fresh set over a copy of Interfaces with the failure indices copied in.
    // Fields changed after opening therefore don't reach an open set.
    std::unique_ptr<SerialInterfaceSet> OpenInterfaceSet(unsigned long& error) const override {
        if (SetError) {
            error = *SetError;
            return nullptr;
        }
        auto set = std::make_unique<CFakeInterfaceSet>(Interfaces, bSetReleased);
        set->FailEnumAt = FailEnumAt;
        set->FailPathAt = FailPathAt;
        return set;
    }
    platform::RegistryReader& GetRegistry() const override { return Registry; }
    std::string GetExtraPortNames() const override { return ExtraNames; }
};

struct Expected {
    std::string DevicePath;
    std::string PortName;
    std::string DisplayName;
    bool OnUsb;
    std::string Description;
};

// The ASSERT ends the check on a size mismatch, so the loop indexes both vectors safely.
// SCOPED_TRACE tags each failure with its entry.
void ExpectList(const std::vector<SerialPortInfo>& list, const std::vector<Expected>& expected) {
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].DevicePath, expected[i].DevicePath);
        EXPECT_EQ(list[i].PortName, expected[i].PortName);
        EXPECT_EQ(list[i].DisplayName, expected[i].DisplayName);
        EXPECT_EQ(list[i].OnUsb, expected[i].OnUsb);
        EXPECT_EQ(list[i].Description, expected[i].Description);
    }
}

// Both names end in a parenthesized port, so a failure at index 1 leaves exactly the first port
// listed.
void TwoPorts(CFakeSources& sources) {
    sources.Interfaces = {{"/sys/a", "A (ttyS0)", "A", ""}, {"/sys/b", "B (ttyS1)", "B", ""}};
}

// Forces the registry walk: an old version, no device interfaces and one ACPI serial port. A
// failure deeper in the walk therefore leaves one entry kept.
void OneRegistryPort(CFakeSources& sources) {
    sources.Version = {4, 0, false};
    sources.InterfacesWork = false;
    sources.Registry.SetValue("Enum\\ACPI\\*PNP0501\\0001", "PORTNAME", "COM1");
}

// The error text ListSerialPorts raises; empty when it raises none.
std::string ListError(const CFakeSources& sources, std::vector<SerialPortInfo>& list) {
    // Only SerialPortListError is caught, so any other exception fails the test. The list is
    // passed by reference so that callers can check what survived a failure.
    try {
        ListSerialPorts(list, sources);
    } catch (const SerialPortListError& error) {
        return error.what();
    }
    return {};
}

TEST(SerialPortListTest, DeviceInterfacesGiveTheNameInParenthesesAndTheDescription) {
    CFakeSources sources;
    // A 256-character description drops /sys/i from the result.
    const std::string tooLong(256, 'x');
    sources.Interfaces = {
        {"/sys/a", "Communications Port (COM1)", "Communications Port", "pnp 00:05"},
        {"/sys/b", "USB-SERIAL CH340 (ttyUSB0)", "USB-SERIAL CH340", "USB 1-2"},
        {"/sys/c", "No port name", "Nameless", "USB 1-3"},
        {"/sys/d", std::nullopt, "No friendly name", ""},
        {"/sys/e", "No description (ttyS4)", std::nullopt, ""},
        {"/sys/f", "Unclosed (ttyS5", "Port (COM1) extra", std::nullopt},
        {"/sys/g", "Cut (ttyS6)", "Port (COM1)", ""},
        {"/sys/h", "Empty description (ttyS7)", "", ""},
        {"/sys/i", "Too long (ttyS8)", tooLong, ""},
        {"/sys/j", "Head (ttyS9) (tail)", "Head", ""},
    };
    // The list starts with three stale entries that must not survive, so ListSerialPorts replaces
    // the list instead of appending to it.
    std::vector<SerialPortInfo> list(3);
    ASSERT_EQ(ListError(sources, list), "");
    // Traced: the port name is the first parenthesized text of the friendly name, and an unclosed
    // one still yields ttyS5. Only a Location starting "USB" sets OnUsb. A description keeps its
    // inner parentheses but loses a trailing "(COM1)". An empty description becomes the port name.
    // Entries without parentheses, a friendly name or a description are dropped.
    ExpectList(list, {
                         {"/sys/a", "", "COM1", false, "Communications Port"},
                         {"/sys/b", "", "ttyUSB0", true, "USB-SERIAL CH340"},
                         {"/sys/f", "", "ttyS5", false, "Port (COM1) extra"},
                         {"/sys/g", "", "ttyS6", false, "Port"},
                         {"/sys/h", "", "ttyS7", false, "ttyS7"},
                         {"/sys/j", "", "ttyS9", false, "Head"},
                     });
    // The set is released on success as well as on failure.
    EXPECT_TRUE(sources.bSetReleased);
}

TEST(SerialPortListTest, ASystemWithoutPortsGivesAnEmptyList) {
    CFakeSources sources;
    // Pre-filled entries are cleared even when nothing is found.
    std::vector<SerialPortInfo> list(2);
    EXPECT_EQ(ListError(sources, list), "");
    EXPECT_TRUE(list.empty());
}

// The kernel's version says nothing of how its ports are listed: a 4.x kernel
// lists its USB adapters through the device interfaces like any other.
TEST(SerialPortListTest, DeviceInterfacesAreTakenWheneverTheSystemOffersThem) {
    for (const platform::OsVersion version : {platform::OsVersion{4, 19, true}, platform::OsVersion{3, 10, false}}) {
        SCOPED_TRACE(version.Major);
        CFakeSources sources;
        sources.Version = version;
        sources.Interfaces = {{"/sys/a", "Port (ttyUSB0)", "Port", "USB 1-1"}};
        std::vector<SerialPortInfo> list;
        ASSERT_EQ(ListError(sources, list), "");
        ExpectList(list, {{"/sys/a", "", "ttyUSB0", true, "Port"}});
    }
}

// With device interfaces absent on the default 6.1 version, Interfaces is ignored. The list
// becomes sixteen fixed /dev/ttyS ports, none of them on USB.
TEST(SerialPortListTest, WithoutDeviceInterfacesTheCurrentFamilyTakesTheFixedList) {
    CFakeSources sources;
    sources.InterfacesWork = false;
    sources.Interfaces = {{"/sys/a", "Port (ttyUSB0)", "Port", ""}};
    std::vector<SerialPortInfo> list;
    ASSERT_EQ(ListError(sources, list), "");
    ASSERT_EQ(list.size(), 16u);
    for (int n = 0; n < 16; ++n) {
        const std::string name = "ttyS" + std::to_string(n);
        SCOPED_TRACE(name);
        EXPECT_EQ(list[n].PortName, name);
        EXPECT_EQ(list[n].DevicePath, "/dev/" + name);
        EXPECT_EQ(list[n].DisplayName, name);
        EXPECT_EQ(list[n].Description, name);
        EXPECT_FALSE(list[n].OnUsb);
    }
}

TEST(SerialPortListTest, RegistryListsSerialTypesAndUsbPortsAndReplacesRepeatedNames) {
    CFakeSources sources;
    sources.Version = {4, 10, false};
    sources.InterfacesWork = false;
    platform::MemoryRegistry& registry = sources.Registry;
    // Traced: PNP0400 is skipped as not serial and the key without PORTNAME is skipped. The later
    // BIOS COM1 replaces the ACPI entry, so COM1 follows COM2 and takes the BIOS entry's
    // description. That entry has no friendly name, so the description is the port name. USBPORTS
    // sets OnUsb and uses FRIENDLYNAME, and the COM9 instance with a 129-character name is
    // dropped.
    registry.SetValue("Enum\\ACPI\\*PNP0501\\0001", "PORTNAME", "COM1");
    registry.SetValue("Enum\\ACPI\\*PNP0501\\0001", "FRIENDLYNAME", "Communications Port (COM1)");
    registry.SetValue("Enum\\ACPI\\*PNP0500\\0002", "PORTNAME", "COM2");
    registry.SetValue("Enum\\ACPI\\*PNP0400\\0003", "PORTNAME", "LPT1"); // not a serial type
    registry.AddKey("Enum\\ACPI\\*PNP0501\\0004");                     // no port name
    registry.SetValue("Enum\\BIOS\\*PNP0501\\0001", "PORTNAME", "COM1");  // same port again
    registry.SetValue("Enum\\USBPORTS\\VID_1A86\\0001", "PORTNAME", "COM7");
    registry.SetValue("Enum\\USBPORTS\\VID_1A86\\0001", "FRIENDLYNAME", "USB Serial");
    registry.SetValue("Enum\\USBPORTS\\VID_1A86\\" + std::string(129, 'n'), "PORTNAME", "COM9");

    std::vector<SerialPortInfo> list;
    ASSERT_EQ(ListError(sources, list), "");
    ExpectList(list, {
                         {"/dev/COM2", "COM2", "COM2", false, "COM2"},
                         {"/dev/COM1", "COM1", "COM1", false, "COM1"},
                         {"/dev/COM7", "COM7", "COM7", true, "USB Serial"},
                     });
    // Every key opened during the walk has been closed again.
    EXPECT_EQ(registry.GetOpenKeyCount(), 0u);
}

TEST(SerialPortListTest, FailuresRaiseTheirTextsKeepWhatWasFoundAndReleaseEverything) {
    struct Case {
        const char* Name;
        void (*Arrange)(CFakeSources&);
        std::string Text;
        std::size_t Kept;
    };
    // Kept counts the entries listed before the failure. ExtraNames is "pts/1" in every case and
    // never shows up in Kept, so extra ports are not appended after a failure. The err values
    // print in hex, so 13 shows as d and 0x16 as 16.
    const Case cases[] = {
        {"version", [](CFakeSources& s) { s.VersionError = 0x1f; }, "Could not get OS version. (err=1f)", 0},
        {"device set", [](CFakeSources& s) { s.SetError = 13; }, "SetupDiGetClassDevs failed. (err=d)", 0},
        {"enumeration",
         [](CFakeSources& s) {
             TwoPorts(s);
             s.FailEnumAt = 1;
         },
         "SetupDiEnumDeviceInterfaces failed. (err=5)", 1},
        {"detail",
         [](CFakeSources& s) {
             TwoPorts(s);
             s.FailPathAt = 1;
         },
         "SetupDiGetDeviceInterfaceDetail failed. (err=16)", 1},
        {"path over 256 bytes",
         [](CFakeSources& s) {
             TwoPorts(s);
             // A 257-character path fails the detail step although the call itself succeeded.
             s.Interfaces[1].Path = "/" + std::string(256, 'p');
         },
         "SetupDiGetDeviceInterfaceDetail failed. (err=24)", 1},
        {"Enum",
         [](CFakeSources& s) {
             // With an empty registry on the registry path, reading Enum itself fails.
             s.Version = {4, 0, false};
             s.InterfacesWork = false;
         },
         "Could not read from HKLM\\Enum", 0},
        {"bus",
         [](CFakeSources& s) {
             OneRegistryPort(s);
             // The ACPI port is already listed when the walk meets the denied key, hence one kept.
             s.Registry.Deny("Enum\\BUS2");
         },
         "Could not read from HKLM\\Enum\\BUS2", 1},
        {"device type",
         [](CFakeSources& s) {
             OneRegistryPort(s);
             s.Registry.Deny("Enum\\BUS2\\*PNP0500");
         },
         "Could not read from HKLM\\Enum\\BUS2\\*PNP0500", 1},
        {"instance",
         [](CFakeSources& s) {
             OneRegistryPort(s);
             // For an instance key the message shortens the bus and type to "...".
             s.Registry.Deny("Enum\\BUS2\\*PNP0501\\0007");
         },
         "Could not read from HKLM\\Enum\\...\\0007", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CFakeSources sources;
        sources.ExtraNames = "pts/1";
        c.Arrange(sources);
        std::vector<SerialPortInfo> list;
        EXPECT_EQ(ListError(sources, list), c.Text);
        EXPECT_EQ(list.size(), c.Kept);
        EXPECT_EQ(sources.Registry.GetOpenKeyCount(), 0u);
        // The set is released exactly when one was opened: device interfaces are offered and
        // neither the version nor the open step failed.
        EXPECT_EQ(sources.bSetReleased, sources.InterfacesWork && !sources.VersionError && !sources.SetError);
    }
}

TEST(SerialPortListTest, ExtraPortsFollowTheSystemsOnceEachAndOnlyAsTerminalNames) {
    CFakeSources sources;
    sources.Interfaces = {{"/sys/a", "Port (ttyUSB0)", "Port", "USB 1-1"}};
    // Traced: spaces around names are trimmed. ttyUSB0, which the system already listed, and the
    // second pts/3 are dropped. Empty, relative-escaping, suffixed, bare, trailing-slash, watchdog
    // and absolute names are all refused.
    sources.ExtraNames = "pts/3, pts/4,ttyACM1,ttyUSB0,pts/3,,../etc/passwd,pts/3x,pts/,tty,ttyS0/..,watchdog,/dev/ttyS1";
    std::vector<SerialPortInfo> list;
    ASSERT_EQ(ListError(sources, list), "");
    // Extra entries carry a PortName and a /dev/ path, unlike entries from device interfaces,
    // whose PortName is empty.
    ExpectList(list, {
                         {"/sys/a", "", "ttyUSB0", true, "Port"},
                         {"/dev/pts/3", "pts/3", "pts/3", false, "pts/3"},
                         {"/dev/pts/4", "pts/4", "pts/4", false, "pts/4"},
                         {"/dev/ttyACM1", "ttyACM1", "ttyACM1", false, "ttyACM1"},
                     });
}

TEST(SerialPortListTest, PortNamesStayBelowTheDeviceFolder) {
    // Accepted names are relative with non-empty components. Empty, absolute, "." or ".."
    // components, doubled slashes and trailing slashes are refused.
    for (const char* name : {"ttyS0", "pts/3", "serial/by-id/usb-1"}) EXPECT_TRUE(IsSerialPortName(name)) << name;
    for (const char* name : {"", "/ttyS0", "../etc/passwd", "pts/../../x", "pts//3", "pts/", "./ttyS0"}) {
        EXPECT_FALSE(IsSerialPortName(name)) << name;
    }
}

}  // namespace
