// End to end: procsim in one network namespace, the default broadcast discovery in
// another, joined by a veth pair. Both namespaces are made by the test and removed
// afterwards; nothing is sent anywhere else. Needs root and iproute2.
#include "NetnsPair.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using netns::NamespacePair;
using netns::RunCommand;
using netns::Simulator;

TEST(NetworkDiscoveryEndToEnd, BroadcastProbeFindsEveryProcessorBehindTheVethPair) {
    if (geteuid() != 0 || RunCommand({"ip", "-V"}) != 0) GTEST_SKIP() << "needs root and iproute2";
    NamespacePair net;
    ASSERT_TRUE(net.ready);
    Simulator procsim(net.processors, {"id=0A0B0C0D0E0F,model=3,ip=10.200.1.1,name=Hall",
                                       "id=0A0B0C0D0E10,model=18,ip=10.200.1.7,name=Stage"});
    ASSERT_EQ(procsim.ReadyLine(), "procsim: listening on 0.0.0.0:8234");

    std::string output;
    const int status =
        RunCommand({"ip", "netns", "exec", net.manager, "env", "QT_QPA_PLATFORM=offscreen", UDP_SEARCH_ONCE_PATH, "2"},
                   &output);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output, "found 0A0B0C0D0E0F 10.200.1.1 Hall\nfound 0A0B0C0D0E10 10.200.1.7 Stage\n");
}

}  // namespace
