// The serial port listing's sources: the system's version, libudev's serial
// interfaces and the in-memory registry.
#include "platform/SerialPortSources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::SerialInterfaceSet;

// What sysfs says the set must hold: tty devices with a parent device.
std::set<std::string> TtysWithParent() {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator("/sys/class/tty")) {
        if (fs::exists(entry.path() / "device")) names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(SerialPortSourcesTest, InterfacesAreTheTtysWithAParentNamedByTheirNode) {
    EXPECT_TRUE(platform::SerialInterfacesAvailable());
    unsigned long error = 0;
    const auto set = platform::OpenSerialInterfaceSet(error);
    ASSERT_TRUE(set) << error;
    std::set<std::string> listed;
    std::size_t index = 0;
    for (; set->EnumInterface(index, error) == SerialInterfaceSet::Found::Interface; ++index) {
        std::string path, friendly, description, location;
        ASSERT_TRUE(set->GetInterfacePath(index, path, error));
        ASSERT_TRUE(set->GetProperty(index, SerialInterfaceSet::Property::FriendlyName, friendly));
        ASSERT_TRUE(set->GetProperty(index, SerialInterfaceSet::Property::DeviceDescription, description));
        ASSERT_TRUE(set->GetProperty(index, SerialInterfaceSet::Property::LocationInformation, location));
        // "model (name)", the model without parentheses of its own.
        ASSERT_EQ(friendly.rfind(description + " (", 0), 0u) << friendly;
        ASSERT_EQ(friendly.back(), ')');
        EXPECT_EQ(description.find_first_of("()"), std::string::npos);
        const std::string name = friendly.substr(description.size() + 2, friendly.size() - description.size() - 3);
        EXPECT_EQ(fs::path(path).filename().string(), fs::path(name).filename().string()) << path;
        EXPECT_EQ(location.rfind("USB", 0) == 0, fs::canonical(path).string().find("/usb") != std::string::npos)
            << location;
        listed.insert(fs::path(name).filename().string());
    }
    EXPECT_EQ(set->EnumInterface(index, error), SerialInterfaceSet::Found::NoMoreItems);
    EXPECT_EQ(listed, TtysWithParent());
}

TEST(SerialPortSourcesTest, VersionIsTheKernelRelease) {
    std::string release;
    std::ifstream("/proc/sys/kernel/osrelease") >> release;
    unsigned long major = 0, minor = 0;
    ASSERT_EQ(std::sscanf(release.c_str(), "%lu.%lu", &major, &minor), 2) << release;
    platform::OsVersion version;
    unsigned long error = 0;
    ASSERT_TRUE(platform::GetOsVersion(version, error));
    EXPECT_EQ(version.Major, major);
    EXPECT_EQ(version.Minor, minor);
    EXPECT_TRUE(version.NtPlatform);
}

TEST(MemoryRegistryTest, KeysOpenEnumerateAndCloseLikeARegistry) {
    platform::MemoryRegistry registry;
    registry.SetValue("Enum\\BIOS\\*PNP0501\\0001", "PORTNAME", "COM1");
    registry.AddKey("Enum\\BIOS\\*PNP0500");
    registry.Deny("Enum\\Locked");

    using Key = platform::RegistryReader::Key;
    Key enumKey = 0, bios = 0, denied = 0;
    ASSERT_TRUE(registry.OpenKey(platform::RegistryReader::LOCAL_MACHINE, "Enum", enumKey));
    std::string name;
    ASSERT_TRUE(registry.EnumKey(enumKey, 0, name));
    EXPECT_EQ(name, "BIOS");
    ASSERT_TRUE(registry.EnumKey(enumKey, 1, name));
    EXPECT_EQ(name, "Locked");
    EXPECT_FALSE(registry.EnumKey(enumKey, 2, name));
    EXPECT_FALSE(registry.OpenKey(enumKey, "Locked", denied));
    EXPECT_FALSE(registry.OpenKey(enumKey, "bios", bios)) << "names compare exactly";
    ASSERT_TRUE(registry.OpenKey(enumKey, "BIOS", bios));
    ASSERT_TRUE(registry.EnumKey(bios, 0, name));
    EXPECT_EQ(name, "*PNP0500");

    Key type = 0, instance = 0;
    ASSERT_TRUE(registry.OpenKey(bios, "*PNP0501", type));
    ASSERT_TRUE(registry.OpenKey(type, "0001", instance));
    std::string value;
    ASSERT_TRUE(registry.QueryValue(instance, "PORTNAME", value));
    EXPECT_EQ(value, "COM1");
    EXPECT_FALSE(registry.QueryValue(instance, "FRIENDLYNAME", value));
    EXPECT_EQ(registry.GetOpenKeyCount(), 4u);

    for (const Key key : {instance, type, bios, enumKey}) registry.CloseKey(key);
    EXPECT_EQ(registry.GetOpenKeyCount(), 0u);
    EXPECT_FALSE(registry.EnumKey(bios, 0, name)) << "a closed key reads nothing";
}

TEST(MemoryRegistryTest, TheSystemRegistryIsEmpty) {
    platform::RegistryReader::Key key = 0;
    EXPECT_FALSE(platform::SystemRegistry().OpenKey(platform::RegistryReader::LOCAL_MACHINE, "Enum", key));
}

}  // namespace
