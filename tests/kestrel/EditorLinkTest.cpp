// Links to processors over each transport: the built-in demonstration processor,
// procsim on loopback, a simulated USB bridge and a pseudo-terminal.
#include "CH9326Sim.h"
#include "DataConver_Text.h"
#include "KestrelFixture.h"
#include "Procsim.h"
#include "Sim_Processor.h"

#include <fcntl.h>
#include <stdlib.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

using Message = std::pair<UINT, LPARAM>;

constexpr std::uint8_t kHallId[6] = {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};
constexpr const char* kHall = "id=0A0B0C0D0E0F,model=1,ip=127.0.0.1,name=Hall";

void SetDeviceId(MyClass& editor, const std::uint8_t (&id)[6]) { std::memcpy(editor.Data()->Info + 2, id, 6); }

// A processor found on the network: its record written as the manager writes it.
void FoundOnNetwork(MyClass& editor, const std::uint8_t (&id)[6]) {
    editor.Data()->Found = 1;
    editor.Data()->Transport = 3;
    SetDeviceId(editor, id);
    editor.Data()->Info[8] = 1;
    editor.UpData_Machine_Type();
}

class LinkTest : public KestrelTest {
protected:
    void ExpectLinkUp(MyClass& editor) {
        EXPECT_EQ(editor.Data()->Online, 1);
        EXPECT_EQ(Messages(), (std::vector<Message>{{WM_LINK_STATE, 1}}));
        EXPECT_EQ(Panel()->GetDlgItemText(IDC_PANEL_LINK), "Online");
    }
};

TEST_F(LinkTest, DemonstrationDeviceLinksToItsBuiltInProcessor) {
    MyClass editor;
    Bind(editor);
    editor.SetMachine_Type(17);
    EXPECT_EQ(editor.OpenConnect("", &m_link), 1);
    ExpectLinkUp(editor);

    EXPECT_EQ(editor.CloseConnect(), 1);
    EXPECT_EQ(editor.Data()->Online, 0);
    EXPECT_FALSE(m_link.GetActive());
    EXPECT_EQ(Messages().back(), Message(WM_LINK_STATE, 0));
    EXPECT_EQ(editor.CloseConnect(), 0);
}

TEST_F(LinkTest, EditorWithoutPanelOrWithUnknownTransportDoesNotLink) {
    MyClass unbound;
    EXPECT_EQ(unbound.OpenConnect("", nullptr), 0);
    MyClass editor;
    Bind(editor);
    editor.Data()->Transport = 7;
    EXPECT_EQ(editor.OpenConnect("127.0.0.1", &m_link), 0);
    EXPECT_EQ(editor.Data()->Online, 0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(LinkTest, NetworkLinkNeedsTheAnswerOfTheSameProcessor) {
    CProcsim procsim(kHall);
    ASSERT_TRUE(procsim.WaitReady());
    MyClass other;
    Bind(other);
    FoundOnNetwork(other, {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x10});
    EXPECT_EQ(other.OpenConnect("127.0.0.1", &m_link), 0);
    EXPECT_TRUE(Messages().empty());
    other.Close_Device();

    MyClass editor;
    Bind(editor);
    FoundOnNetwork(editor, kHallId);
    EXPECT_EQ(editor.OpenConnect("127.0.0.1", &m_link), 1);
    ExpectLinkUp(editor);
}

TEST_F(LinkTest, AddressTextMustBeAUnicastDottedAddress) {
    CProcsim procsim(kHall);
    ASSERT_TRUE(procsim.WaitReady());
    MyClass editor;
    Bind(editor);
    FoundOnNetwork(editor, kHallId);
    const char* refused[] = {"localhost", "", "127.0.0", "127.0.0.1.1", "127.0.0.01", "127.0.0.256", " 127.0.0.1",
                             "127.0.0.1 ", "127.0.0.+1", "0x7f.0.0.1", "0.0.0.0", "255.255.255.255", "224.0.0.1"};
    for (const char* address : refused) EXPECT_EQ(editor.OpenConnect(address, &m_link), 0) << address;
    EXPECT_TRUE(Messages().empty());
}

TEST_F(LinkTest, SilentAddressGivesNoLink) {
    MyClass editor;
    Bind(editor);
    FoundOnNetwork(editor, kHallId);
    EXPECT_EQ(editor.OpenConnect("127.0.0.1", &m_link), 0);
    EXPECT_EQ(editor.Data()->Online, 0);
}

TEST_F(LinkTest, LinkIsLostAfterThreeMissedChecksTwoSecondsApart) {
    platform::ClockSetManual(true);
    CProcsim procsim(kHall);
    ASSERT_TRUE(procsim.WaitReady());
    MyClass editor;
    Bind(editor);
    FoundOnNetwork(editor, kHallId);
    ASSERT_EQ(editor.OpenConnect("127.0.0.1", &m_link), 1);
    m_link.SetActive(TRUE);
    platform::ClockAdvance(6000);  // three checks, all answered
    EXPECT_EQ(editor.Data()->Online, 1);

    procsim.Stop();
    platform::ClockAdvance(4000);  // two misses
    EXPECT_EQ(editor.Data()->Online, 1);
    EXPECT_TRUE(m_link.GetActive());
    EXPECT_EQ(Messages().size(), 1u);
    platform::ClockAdvance(1999);
    EXPECT_EQ(editor.Data()->Online, 1);
    platform::ClockAdvance(1);  // the third
    EXPECT_EQ(editor.Data()->Online, 0);
    EXPECT_FALSE(m_link.GetActive());
    EXPECT_EQ(Messages(), (std::vector<Message>{{WM_LINK_STATE, 1}, {WM_LINK_STATE, 0}}));
    EXPECT_EQ(Panel()->GetDlgItemText(IDC_PANEL_LINK), "Offline");
    platform::ClockAdvance(6000);  // no more checks
    EXPECT_EQ(Messages().size(), 2u);
}

// A simulated processor behind a simulated USB bridge, found at UsbPath.
class UsbLinkTest : public LinkTest {
protected:
    void TearDown() override {
        CH9326SimRemoveAll();
        LinkTest::TearDown();
    }
    void FoundOnUsb(MyClass& editor, const CH9326SimBridge& bridge) {
        const std::string path = "SIM:" + std::to_string(CH9326SimInstall(&bridge));
        DeviceData& data = *editor.Data();
        data.Found = 1;
        data.Transport = 2;
        std::memcpy(data.UsbPath, path.data(), path.size());
        data.UsbPathLength = static_cast<std::uint8_t>(path.size());
        SetDeviceId(editor, kHallId);
    }
    SimProcessor m_processor{{0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}, 1, {127, 0, 0, 1}, "Hall", "", 0};
};

TEST_F(UsbLinkTest, LinksThroughOurBridge) {
    MyClass editor;
    Bind(editor);
    FoundOnUsb(editor, MakeSimBridge(m_processor));
    EXPECT_EQ(editor.OpenConnect("127.0.0.1", &m_link), 1);
    ExpectLinkUp(editor);
}

TEST_F(UsbLinkTest, ForeignSilentOrUnreachableBridgesGiveNoLink) {
    CH9326SimBridge foreign = MakeSimBridge(m_processor);
    foreign.ProductId = 0xE011;
    CH9326SimBridge silent = MakeSimBridge(m_processor);
    silent.Responder = nullptr;
    CH9326SimBridge closed = MakeSimBridge(m_processor);
    closed.FailOpen = 1;
    for (const CH9326SimBridge& bridge : {foreign, silent, closed}) {
        MyClass editor;
        Bind(editor);
        FoundOnUsb(editor, bridge);
        EXPECT_EQ(editor.OpenConnect("127.0.0.1", &m_link), 0);
    }
    MyClass editor;
    Bind(editor);
    FoundOnUsb(editor, MakeSimBridge(m_processor));
    editor.Data()->UsbPathLength = 201;
    EXPECT_EQ(editor.OpenConnect("127.0.0.1", &m_link), 0);
    EXPECT_TRUE(Messages().empty());
}

// A processor on the far side of a pseudo-terminal, played by a thread of the test.
class SerialLinkTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(m_master, 0);
        ASSERT_EQ(grantpt(m_master), 0);
        ASSERT_EQ(unlockpt(m_master), 0);
        m_slave = ptsname(m_master);
    }
    void TearDown() override {
        m_stop = true;
        if (m_player.joinable()) m_player.join();
        close(m_master);
        LinkTest::TearDown();
    }

    // Answers every probe that reaches the port, as the processor does.
    void Answer() {
        m_player = std::thread([this] {
            std::vector<std::uint8_t> received;
            while (!m_stop) {
                pollfd fd{m_master, POLLIN, 0};
                std::uint8_t buffer[64];
                if (poll(&fd, 1, 20) != 1) continue;
                const ssize_t n = read(m_master, buffer, sizeof buffer);
                if (n <= 0) continue;
                received.insert(received.end(), buffer, buffer + n);
                if (received.size() < 14) continue;
                if (const auto answer = AnswerProbe(m_processor, received.data(), 14)) {
                    [[maybe_unused]] const ssize_t w = write(m_master, &*answer, sizeof *answer);
                }
                received.erase(received.begin(), received.begin() + 14);
            }
        });
    }

    void FoundOnSerial(MyClass& editor, const std::string& path) {
        DeviceData& data = *editor.Data();
        data.Found = 1;
        data.Transport = 1;
        Set_Fixed_String(data.SerialPort, 20, path);
        SetDeviceId(editor, kHallId);
    }

    int m_master = -1;
    std::string m_slave;
    std::atomic<bool> m_stop{false};
    std::thread m_player;
    SimProcessor m_processor{{0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}, 1, {127, 0, 0, 1}, "Hall", "", 0};
};

TEST_F(SerialLinkTest, LinksOverTheSerialPort) {
    Answer();
    MyClass editor;
    Bind(editor);
    FoundOnSerial(editor, m_slave);
    EXPECT_EQ(editor.OpenConnect("192.168.1.20", &m_link), 1);
    ExpectLinkUp(editor);
}

TEST_F(SerialLinkTest, SilentPortOrPathsOutsideDevGiveNoLink) {
    MyClass editor;
    Bind(editor);
    FoundOnSerial(editor, m_slave);
    EXPECT_EQ(editor.OpenConnect("", &m_link), 0);

    // Each of these reaches the answering port, but not as a plain path under /dev/.
    Answer();
    const std::string climbing = "/dev/pts/../" + m_slave.substr(5);
    const std::string linked = "/tmp/kestrel-port";
    unlink(linked.c_str());
    ASSERT_EQ(symlink(m_slave.c_str(), linked.c_str()), 0);
    for (const std::string& path : {climbing, linked, m_slave.substr(5)}) {
        FoundOnSerial(editor, path);
        EXPECT_EQ(editor.OpenConnect("", &m_link), 0) << path;
    }
    unlink(linked.c_str());
    EXPECT_TRUE(Messages().empty());
}

}  // namespace
