// End to end: procsim plays two processors in one network namespace, the main
// window runs in another behind a veth pair; both are made by the test and
// removed afterwards. Needs root and iproute2.
#include "NetnsPair.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VantorEndToEnd, ProcessorsOnTheNetworkBecomeCardsAndALinkEnablesTheLevelControls) {
    if (geteuid() != 0 || netns::RunCommand({"ip", "-V"}) != 0) GTEST_SKIP() << "needs root and iproute2";
    netns::NamespacePair net;
    ASSERT_TRUE(net.ready);
    netns::Simulator procsim(net.processors, {"id=0A0B0C0D0E0F,model=3,ip=10.200.1.1,name=Hall,location=Stage,group=3",
                                              "id=0A0B0C0D0E10,model=18,ip=10.200.1.7,name=Foyer,location=Bar,group=5"});
    ASSERT_EQ(procsim.ReadyLine(), "procsim: listening on 0.0.0.0:8234");

    std::string output;
    const int status = netns::RunCommand(
        {"ip", "netns", "exec", net.manager, "env", "QT_QPA_PLATFORM=offscreen", "LANG=C.UTF-8", CARDS_ONCE_PATH, "2"},
        &output);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output,
              "card Name:Hall|Location:Stage|Group:3|10.200.1.1\n"
              "card Name:Foyer|Location:Bar|Group:5|10.200.1.7\n"
              "linked Online mute=1 slider=1 level=1\n");
}

}  // namespace
