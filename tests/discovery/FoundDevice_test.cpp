#include "FoundDevice.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <numeric>
#include <string>

namespace {

std::array<std::uint8_t, 73> CountingBytes() {
    std::array<std::uint8_t, 73> bytes{};
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{100});
    return bytes;
}

DiscoveryAnswer AnswerFor(const std::string& name, std::uint8_t lastIdByte) {
    DeviceInfoBlock info{};
    info.DeviceId[5] = lastIdByte;
    info.SetNameText(name);
    return MakeDiscoveryAnswer(info);
}

const std::uint8_t* Bytes(const void* record) {
    return static_cast<const std::uint8_t*>(record);
}

TEST(DiscoveryProbe, CountAndCheckByteFollowTheFrameRule) {
    const std::uint8_t* probe = DISCOVERY_PROBE.Bytes;
    EXPECT_EQ(probe[2] | probe[3] << 8, 10);
    EXPECT_EQ(std::accumulate(probe + 2, probe + 13, 0u) & 0xFF, probe[13]);
}

TEST(DiscoveryProbe, OnlyTheExactFrameIsAProbe) {
    std::uint8_t bytes[15];
    std::memcpy(bytes, DISCOVERY_PROBE.Bytes, 14);
    bytes[14] = 0;
    EXPECT_TRUE(IsDiscoveryProbe(bytes, 14));
    EXPECT_FALSE(IsDiscoveryProbe(bytes, 13));
    EXPECT_FALSE(IsDiscoveryProbe(bytes, 15));
    bytes[7] = 0xFE;
    EXPECT_FALSE(IsDiscoveryProbe(bytes, 14));
}

TEST(DiscoveryAnswer, AcceptedOnLengthAloneWithInfoCopiedUnchanged) {
    const auto bytes = CountingBytes();
    DiscoveryAnswer answer{};
    EXPECT_FALSE(ReadDiscoveryAnswer(bytes.data(), 72, answer));
    std::uint8_t longer[74] = {};
    EXPECT_FALSE(ReadDiscoveryAnswer(longer, sizeof longer, answer));
    ASSERT_TRUE(ReadDiscoveryAnswer(bytes.data(), 73, answer));
    EXPECT_EQ(std::memcmp(&answer.Info, bytes.data() + 4, 68), 0);
}

TEST(DiscoveryAnswer, OurProcessorsFrameItLikeTheProbe) {
    DeviceInfoBlock info{};
    info.SetNameText("Hall");
    info.Group = 7;
    const DiscoveryAnswer answer = MakeDiscoveryAnswer(info);
    const std::uint8_t* bytes = Bytes(&answer);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0x55);
    EXPECT_EQ(bytes[2] | bytes[3] << 8, 69);
    EXPECT_EQ(std::accumulate(bytes + 2, bytes + 72, 0u) & 0xFF, bytes[72]);
    EXPECT_EQ(std::memcmp(&answer.Info, &info, sizeof info), 0);
}

TEST(DeviceInfoBlock, FieldsAtTheirOffsets) {
    DeviceInfoBlock info{};
    info.SetNameText("Hall");
    info.SetLocationText("舞台");
    info.SetCardLevel(0x1234);
    const std::uint8_t* bytes = Bytes(&info);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 21), 20), "Hall" + std::string(16, ' '));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 41), 4), "\xCE\xE8\xCC\xA8");
    EXPECT_EQ(bytes[66], 0x34);
    EXPECT_EQ(bytes[67], 0x12);
    EXPECT_EQ(info.GetNameText(), "Hall");
    EXPECT_EQ(info.GetLocationText(), "舞台");
    EXPECT_EQ(info.GetCardLevel(), 0x1234);
}

TEST(DeviceInfoBlock, AddressTextUsesUnsignedBytes) {
    DeviceInfoBlock info{};
    const std::uint8_t lan[] = {192, 168, 1, 100};
    std::memcpy(info.IpAddress, lan, 4);
    EXPECT_EQ(info.GetAddressText(), "192.168.1.100");
    const std::uint8_t edge[] = {10, 0, 0, 255};
    std::memcpy(info.IpAddress, edge, 4);
    EXPECT_EQ(info.GetAddressText(), "10.0.0.255");
}

TEST(DeviceInfoBlock, SameDeviceByAllSixIdBytes) {
    const DeviceInfoBlock a = AnswerFor("Hall", 1).Info;
    EXPECT_TRUE(a.IsSameDevice(AnswerFor("Other name", 1).Info));
    EXPECT_FALSE(a.IsSameDevice(AnswerFor("Hall", 2).Info));
}

TEST(FoundDeviceRecord, NetworkRecord) {
    FoundDeviceRecord record{};
    const DiscoveryAnswer answer = AnswerFor("Hall", 1);
    record.SetNetworkAnswer(answer);
    EXPECT_EQ(record.GetTransport(), TransportNetwork);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.SerialPort), 20), std::string(20, ' '));
    EXPECT_EQ(std::memcmp(&record.Info, &answer.Info, 68), 0);
}

TEST(FoundDeviceRecord, SerialRecordKeepsThePortPath) {
    FoundDeviceRecord record{};
    record.SetSerialAnswer("/dev/ttyUSB0", AnswerFor("Hall", 1));
    EXPECT_EQ(record.GetTransport(), TransportSerial);
    EXPECT_EQ(record.GetSerialPort(), "/dev/ttyUSB0");
    EXPECT_EQ(record.Info.GetNameText(), "Hall");
}

TEST(FoundDeviceRecord, UsbPathStoredInUpperCaseWithoutPadding) {
    FoundDeviceRecord record{};
    const std::string path = "sim:" + std::string(116, 'x');
    ASSERT_TRUE(record.SetUsbPath(path));
    EXPECT_EQ(record.UsbPathLength, 120);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.UsbPath), 120),
              "SIM:" + std::string(116, 'X'));
    EXPECT_EQ(record.UsbPath[120], 0);
    EXPECT_EQ(record.GetUsbPath(), "SIM:" + std::string(116, 'X'));
    record.SetUsbAnswer(AnswerFor("Hall", 1));
    EXPECT_EQ(record.GetTransport(), TransportUsb);
}

TEST(FoundDeviceRecord, UsbPathLongerThanTheFieldIsRefused) {
    FoundDeviceRecord record{};
    EXPECT_TRUE(record.SetUsbPath(std::string(200, 'a')));
    EXPECT_FALSE(record.SetUsbPath(std::string(201, 'b')));
    EXPECT_EQ(record.GetUsbPath(), std::string(200, 'A'));
}

TEST(FoundDeviceRecord, UsbPathReadStopsAtTheFieldWhateverTheLengthByteSays) {
    FoundDeviceRecord record{};
    std::memset(record.UsbPath, 'P', sizeof record.UsbPath);
    record.UsbPathLength = 255;
    record.Transport = 'T';
    EXPECT_EQ(record.GetUsbPath(), std::string(200, 'P'));
}

TEST(FoundDeviceRecord, InfoRunIsInfoThenSpare) {
    FoundDeviceRecord record{};
    record.SetNetworkAnswer(AnswerFor("Hall", 9));
    std::memset(record.Spare, 0x5A, sizeof record.Spare);
    std::uint8_t run[FoundDeviceRecord::INFO_RUN_SIZE];
    record.CopyInfoRun(run);
    EXPECT_EQ(std::memcmp(run, &record.Info, 68), 0);
    EXPECT_EQ(std::memcmp(run + 68, record.Spare, 12), 0);
}

TEST(SearchList, AppendsZeroFilledRecordsInOrderAndRemovesByIndex) {
    SearchList list;
    for (std::uint8_t id = 1; id <= 3; ++id) {
        FoundDeviceRecord* record = list.Append();
        ASSERT_NE(record, nullptr);
        const FoundDeviceRecord zero{};
        EXPECT_EQ(std::memcmp(record, &zero, sizeof zero), 0);
        record->SetNetworkAnswer(AnswerFor("Hall", id));
    }
    EXPECT_TRUE(list.RemoveAt(0));
    EXPECT_FALSE(list.RemoveAt(2));
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetAt(0)->Info.DeviceId[5], 2);
    EXPECT_EQ(list.GetAt(1)->Info.DeviceId[5], 3);
    EXPECT_EQ(list.GetAt(2), nullptr);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0u);
}

TEST(SearchList, EmptyCycleHasNothingToHandOver) {
    SearchList list;
    EXPECT_FALSE(list.HandOver());
    EXPECT_FALSE(list.IsHandedOver());
    EXPECT_NE(list.Append(), nullptr);
}

TEST(SearchList, HandedOverRecordsAreReadOnlyUntilCleared) {
    SearchList list;
    list.Append()->SetNetworkAnswer(AnswerFor("Hall", 1));
    list.Append()->SetNetworkAnswer(AnswerFor("Stage", 2));
    ASSERT_TRUE(list.HandOver());

    EXPECT_EQ(list.Append(), nullptr);
    EXPECT_FALSE(list.RemoveAt(0));
    EXPECT_EQ(list.GetEditable(0), nullptr);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetAt(1)->Info.GetNameText(), "Stage");

    list.Clear();
    EXPECT_FALSE(list.IsHandedOver());
    EXPECT_EQ(list.GetCount(), 0u);
    ASSERT_NE(list.Append(), nullptr);
    EXPECT_NE(list.GetEditable(0), nullptr);
}

} // namespace
