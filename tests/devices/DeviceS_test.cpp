// The device table's questions, over devices that have no windows.
#include "Device.h"
#include "DeviceS.h"
#include "FoundDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class DeviceTableTest : public ::testing::Test {
protected:
    ~DeviceTableTest() override {
        for (CDevice* device : owned) delete device;
    }
    // A device whose DeviceId ends in `last`, with its Online and Transport bytes.
    CDevice* Add(std::uint8_t last, std::uint8_t online = 0, std::uint8_t transport = TransportNetwork) {
        auto* device = new CDevice;
        owned.push_back(device);
        DeviceData& data = *device->GetEditor().Data();
        std::fill(data.Info + 2, data.Info + 8, 0x30);
        data.Info[7] = last;
        data.Online = online;
        data.Transport = transport;
        table.AddDevice(device);
        return device;
    }
    static FoundDeviceRecord RecordWithIdEnding(std::uint8_t last) {
        FoundDeviceRecord record{};
        std::fill(std::begin(record.Info.DeviceId), std::end(record.Info.DeviceId), 0x30);
        record.Info.DeviceId[5] = last;
        return record;
    }

    CDeviceS table;
    std::vector<CDevice*> owned;
};

TEST_F(DeviceTableTest, FindDeviceComparesAllSixIdBytes) {
    EXPECT_FALSE(table.FindDevice(RecordWithIdEnding(1)));
    CDevice* device = Add(1);
    EXPECT_EQ(device->GetCard().GetDevice(), device);
    EXPECT_TRUE(table.FindDevice(RecordWithIdEnding(1)));
    EXPECT_FALSE(table.FindDevice(RecordWithIdEnding(2)));
    FoundDeviceRecord firstByteDiffers = RecordWithIdEnding(1);
    firstByteDiffers.Info.DeviceId[0] = 0x31;
    EXPECT_FALSE(table.FindDevice(firstByteDiffers));
}

TEST_F(DeviceTableTest, AddressAndNameTextsComeFromTheInfoBlock) {
    CDevice* device = Add(1);
    DeviceData& data = *device->GetEditor().Data();
    const std::uint8_t address[] = {10, 0, 0, 255};
    std::copy(std::begin(address), std::end(address), data.Info + offsetof(DeviceInfoBlock, IpAddress));
    std::fill_n(data.Info + offsetof(DeviceInfoBlock, DeviceName), 20, ' ');
    EXPECT_EQ(device->GetAddressText(), "10.0.0.255");
    EXPECT_EQ(device->GetNameText(), "");
    const char name[] = "Hall";
    std::copy(name, name + 4, data.Info + offsetof(DeviceInfoBlock, DeviceName));
    EXPECT_EQ(device->GetNameText(), "Hall");
}

TEST_F(DeviceTableTest, OnlyAnOnlineUsbDeviceCountsForTheUsbWorker) {
    Add(1, 1, TransportSerial);
    Add(2, 0, TransportUsb);
    Add(3, 1, TransportNetwork);
    EXPECT_FALSE(table.AnyUsbDeviceOnline());
    Add(4, 1, TransportUsb);
    EXPECT_TRUE(table.AnyUsbDeviceOnline());
}

TEST_F(DeviceTableTest, OnlineListWithNothingOnlineIsEmpty) {
    Add(1);
    Add(2);
    EXPECT_FALSE(table.BuildOnlineList());
    EXPECT_EQ(table.GetOnlineCount(), 0);
    EXPECT_EQ(table.GetOnlineDevice(0), nullptr);
    EXPECT_EQ(table.GetSelectedOnlineIndex(), -1);
    EXPECT_FALSE(table.AnySelectedOnline());
}

TEST_F(DeviceTableTest, OnlineListKeepsTableOrderAndFindsTheSelectedDevice) {
    std::vector<CDevice*> online;
    for (std::uint8_t i = 0; i < 7; ++i) {
        CDevice* device = Add(i, i % 3 == 1 ? 0 : 1);
        if (i % 3 != 1) online.push_back(device);
    }
    ASSERT_EQ(online.size(), 5u);
    online[2]->Select(1);
    online[4]->Select(1);  // the first selected one counts
    ASSERT_TRUE(table.BuildOnlineList());
    ASSERT_EQ(table.GetOnlineCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(table.GetOnlineDevice(i), online[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(table.GetSelectedOnlineIndex(), 2);
    EXPECT_TRUE(table.AnySelectedOnline());
}

TEST_F(DeviceTableTest, RemovalTakesTheEntryOutAndLeavesTheDevice) {
    CDevice* first = Add(1);
    CDevice* second = Add(2);
    table.RemoveAt(0);
    ASSERT_EQ(table.GetSize(), 1);
    EXPECT_EQ(table.GetAt(0), second);
    EXPECT_EQ(first->GetCard().GetDevice(), first);
}

}  // namespace
