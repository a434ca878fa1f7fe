#include "Sim_Processor.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ParseSimProcessor, ReadsEveryKey) {
    std::string error;
    const auto processor = ParseSimProcessor(
        "id=0A0b0C0D0E0F,model=18,ip=192.168.1.100,name=主会场,location=Stage 2,group=255", error);
    ASSERT_TRUE(processor) << error;
    EXPECT_EQ(processor->DeviceId, (std::array<std::uint8_t, 6>{0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}));
    EXPECT_EQ(processor->MachineType, 18);
    EXPECT_EQ(processor->IpAddress, (std::array<std::uint8_t, 4>{192, 168, 1, 100}));
    EXPECT_EQ(processor->Name, "主会场");
    EXPECT_EQ(processor->Location, "Stage 2");
    EXPECT_EQ(processor->Group, 255);
}

TEST(ParseSimProcessor, OnlyIdIsRequired) {
    std::string error;
    const auto processor = ParseSimProcessor("id=000000000001", error);
    ASSERT_TRUE(processor) << error;
    EXPECT_EQ(processor->DeviceId[5], 1);
    EXPECT_EQ(processor->MachineType, 0);
    EXPECT_TRUE(processor->Name.empty());
}

TEST(ParseSimProcessor, RefusesMalformedDescriptions) {
    for (const char* text :
         {"", "model=3", "id=0A0B0C0D0E", "id=0A0B0C0D0E0F0A", "id=0A0B0C0D0E0G", "id=0A0B0C0D0E0F,model=256",
          "id=0A0B0C0D0E0F,model=-1", "id=0A0B0C0D0E0F,ip=1.2.3", "id=0A0B0C0D0E0F,ip=1.2.3.4.5",
          "id=0A0B0C0D0E0F,ip=1..2.3", "id=0A0B0C0D0E0F,ip=1.2.3.256", "id=0A0B0C0D0E0F,colour=red",
          "id=0A0B0C0D0E0F,group", "id=0A0B0C0D0E0F,,group=1", "id=+A0B0C0D0E0F"}) {
        std::string error;
        EXPECT_FALSE(ParseSimProcessor(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(SimProcessor, InfoBlockCarriesTheDescription) {
    std::string error;
    const auto processor =
        ParseSimProcessor("id=0A0B0C0D0E0F,model=3,ip=10.0.0.5,name=Hall,location=舞台,group=2", error);
    ASSERT_TRUE(processor);
    const DeviceInfoBlock info = MakeInfoBlock(*processor);
    EXPECT_EQ(info.DeviceId[0], 0x0A);
    EXPECT_EQ(info.MachineType, 3);
    EXPECT_EQ(info.GetAddressText(), "10.0.0.5");
    EXPECT_EQ(info.GetNameText(), "Hall");
    EXPECT_EQ(info.GetLocationText(), "舞台");
    EXPECT_EQ(info.Group, 2);
}

TEST(SimProcessor, AnswersOnlyTheExactProbe) {
    SimProcessor processor;
    processor.Name = "Hall";
    std::uint8_t bytes[15];
    std::memcpy(bytes, DISCOVERY_PROBE.Bytes, 14);
    const auto answer = AnswerProbe(processor, bytes, 14);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Info.GetNameText(), "Hall");
    EXPECT_FALSE(AnswerProbe(processor, bytes, 13));
    EXPECT_FALSE(AnswerProbe(processor, bytes, 15));
    bytes[13] ^= 1;
    EXPECT_FALSE(AnswerProbe(processor, bytes, 14));
}

} // namespace
