// The Device menu's "Add by address…" and its dialog, through real input in the
// main window: refused addresses, the list of added ones, and a processor at an
// added address becoming a card. End to end, in network namespaces the test
// makes: processors on two interfaces, and one behind a router found by address.
#include "AddAddress_Dlg.h"
#include "MainWindowFixture.h"
#include "NetnsPair.h"
#include "platform/GdiPlus.h"
#include "platform/Menu.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

namespace {

using namespace platform;

struct Language {
    const char* locale;
    const char* entry;  // the Device menu's entry
    const char* title;  // the dialog's
    std::vector<std::string> captions;  // Add, Remove, Close
};

void PrintTo(const Language& l, std::ostream* out) { *out << l.locale; }

const Language kEnglish{"C.UTF-8", "Add by address…", "Add by address", {"Add", "Remove", "Close"}};
const Language kChinese{"zh_CN.UTF-8", "按地址添加…", "按地址添加", {"添加", "删除", "关闭"}};

struct BadAddress {
    const char* typed;
    const char* english;
    const char* chinese;
};

const BadAddress kBadAddresses[] = {
    {"", "Enter a whole IPv4 address, such as 192.168.1.100.", "请输入完整的 IPv4 地址，例如 192.168.1.100。"},
    {"10.0.5", "Enter a whole IPv4 address, such as 192.168.1.100.", "请输入完整的 IPv4 地址，例如 192.168.1.100。"},
    {"0.0.0.0", "0.0.0.0 is not a processor's address.", "0.0.0.0 不是处理器的地址。"},
    {"255.255.255.255", "A broadcast address is not a processor's address.", "广播地址不是处理器的地址。"},
    {"224.0.0.251", "A multicast address is not a processor's address.", "组播地址不是处理器的地址。"},
    {"239.255.255.250", "A multicast address is not a processor's address.", "组播地址不是处理器的地址。"},
};

void ClickMiddle(CWnd* control) {
    CRect r;
    control->GetClientRect(&r);
    input::Click(control, r.CenterPoint());
    ProcessPendingEvents();
}

CComboBox& AddressList(CDialog& d) { return *static_cast<CComboBox*>(d.GetDlgItem(IDC_ADDR_LIST)); }

std::vector<std::string> ListedAddresses(CDialog& d) {
    std::vector<std::string> out;
    for (int i = 0; i < AddressList(d).GetCount(); ++i) out.push_back(AddressList(d).GetLBText(i));
    return out;
}

// Types into the address control, as a person does after clicking it.
void TypeAddress(CDialog& d, const std::string& text) {
    auto* input = static_cast<CIPAddressCtrl*>(d.GetDlgItem(IDC_ADDR_INPUT));
    input->ClearAddress();
    ClickMiddle(input);
    input::Key(input, VK_HOME);
    input::Type(input, text);
}

class AddAddressTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_gdiplus, &input, nullptr);
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        Gdiplus::GdiplusShutdown(m_gdiplus);
    }

    // Opens the dialog from the Device menu and runs body in it; the entry's text.
    std::string OpenDialog(CVantorDlg& dlg, const std::function<void(CDialog&)>& body) {
        std::string entry;
        SetMenuHandler([&](const CMenu& menu, CWnd*) {
            entry = menu.Items().back().text;
            return ID_ADD_BY_ADDRESS;
        });
        SetModalHandler([&](CDialog& d) {
            EXPECT_NE(dynamic_cast<CAddAddress_Dlg*>(&d), nullptr);
            input::Activate(&d);
            body(d);
            if (d.ContinueModal()) ClickMiddle(d.GetDlgItem(IDCANCEL));
        });
        ClickMiddle(dlg.GetDlgItem(IDC_BTN_DEVICE));
        SetMenuHandler(nullptr);
        SetModalHandler(nullptr);
        return entry;
    }

    ULONG_PTR m_gdiplus = 0;
};

class AddAddressLanguage : public AddAddressTest, public ::testing::WithParamInterface<Language> {};

TEST_P(AddAddressLanguage, BadAddressesAreRefusedWithAMessageAndNothingIsAdded) {
    SetLanguage(GetParam().locale);
    const bool chinese = GetParam().locale[0] == 'z';
    Run([&](CVantorDlg& dlg) {
        const std::string entry = OpenDialog(dlg, [&](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), GetParam().title);
            std::vector<std::string> captions;
            for (UINT id : {IDC_ADDR_ADD, IDC_ADDR_REMOVE, static_cast<UINT>(IDCANCEL)}) {
                captions.push_back(d.GetDlgItemText(static_cast<int>(id)));
            }
            EXPECT_EQ(captions, GetParam().captions);
            EXPECT_FALSE(d.GetDlgItem(IDC_ADDR_REMOVE)->IsWindowEnabled());
            for (const BadAddress& bad : kBadAddresses) {
                boxes.clear();
                TypeAddress(d, bad.typed);
                ClickMiddle(d.GetDlgItem(IDC_ADDR_ADD));
                ASSERT_EQ(boxes.size(), 1u) << bad.typed;
                EXPECT_EQ(boxes[0].text, chinese ? bad.chinese : bad.english) << bad.typed;
                EXPECT_EQ(AddressList(d).GetCount(), 0) << bad.typed;
                EXPECT_TRUE(d.ContinueModal()) << bad.typed;
            }
        });
        EXPECT_EQ(entry, GetParam().entry);
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, AddAddressLanguage, ::testing::Values(kEnglish, kChinese),
                         [](const auto& info) { return info.index == 0 ? "English" : "Chinese"; });

// Enter in the address adds it like the Add button; Escape closes nothing. The
// list outlives the dialog.
TEST_F(AddAddressTest, AddedAddressesAreListedUntilRemovedAndKeptForTheRun) {
    Run([&](CVantorDlg& dlg) {
        OpenDialog(dlg, [&](CDialog& d) {
            TypeAddress(d, "10.201.4.2");
            input::Key(d.GetDlgItem(IDC_ADDR_INPUT), VK_RETURN);
            TypeAddress(d, "192.168.1.100");
            ClickMiddle(d.GetDlgItem(IDC_ADDR_ADD));
            TypeAddress(d, "10.201.4.2");  // already there: listed once
            ClickMiddle(d.GetDlgItem(IDC_ADDR_ADD));
            EXPECT_EQ(ListedAddresses(d), (std::vector<std::string>{"10.201.4.2", "192.168.1.100"}));
            EXPECT_EQ(AddressList(d).GetCurSel(), 0);
            EXPECT_TRUE(d.GetDlgItemText(IDC_ADDR_INPUT).empty());
            input::Key(d.GetDlgItem(IDC_ADDR_INPUT), VK_ESCAPE);
            EXPECT_TRUE(d.ContinueModal());

            AddressList(d).SetCurSel(1);
            ClickMiddle(d.GetDlgItem(IDC_ADDR_REMOVE));
            EXPECT_EQ(ListedAddresses(d), (std::vector<std::string>{"10.201.4.2"}));
        });
        OpenDialog(dlg, [&](CDialog& d) {
            EXPECT_EQ(ListedAddresses(d), (std::vector<std::string>{"10.201.4.2"}));
            ClickMiddle(d.GetDlgItem(IDC_ADDR_REMOVE));
            EXPECT_TRUE(ListedAddresses(d).empty());
            EXPECT_FALSE(d.GetDlgItem(IDC_ADDR_REMOVE)->IsWindowEnabled());
        });
        EXPECT_TRUE(boxes.empty());
    });
}

// A processor at another loopback address plays one that no broadcast reaches:
// once its address is added, every tick probes it, and its answer makes a card.
TEST_F(AddAddressTest, AProcessorAtAnAddedAddressBecomesACard) {
    ClockSetManual(true);
    LoopbackPeer annex({{127, 0, 0, 2}, processor.Endpoint().port});
    LoopbackPeer removed({{127, 0, 0, 3}, processor.Endpoint().port});
    DeviceInfoBlock info{};
    info.DeviceId[5] = 0x42;
    info.IpAddress[0] = 127;
    info.IpAddress[3] = 2;
    info.SetNameText("Annex");
    const DiscoveryAnswer answer = MakeDiscoveryAnswer(info);
    Run([&](CVantorDlg& dlg) {
        OpenDialog(dlg, [&](CDialog& d) {
            TypeAddress(d, "127.0.0.3");
            ClickMiddle(d.GetDlgItem(IDC_ADDR_ADD));
            TypeAddress(d, "127.0.0.2");
            ClickMiddle(d.GetDlgItem(IDC_ADDR_ADD));
            AddressList(d).SetCurSel(0);
            ClickMiddle(d.GetDlgItem(IDC_ADDR_REMOVE));
        });
        for (int cycle = 0; cycle < 2; ++cycle) {
            ClockAdvance(1000);
            const auto probe = annex.Receive();
            ASSERT_TRUE(probe) << cycle;
            EXPECT_TRUE(IsDiscoveryProbe(probe->bytes.data(), probe->bytes.size())) << cycle;
            annex.SendTo(probe->sender, &answer, sizeof answer);
        }
        EXPECT_FALSE(removed.Receive(50));
        ClockAdvance(1000);
        ASSERT_EQ(dlg.Devices().GetSize(), 1);
        EXPECT_EQ(dlg.Devices().GetAt(0)->GetCard().GetDlgItemText(IDC_CARD_ADDRESS), "127.0.0.2");
        EXPECT_EQ(dlg.Devices().GetAt(0)->GetCard().GetDlgItemText(IDC_CARD_NAME), "Name:Annex");
    });
}

// One tick of the network poll; the answers to its probes come in meanwhile.
void Tick() {
    ClockAdvance(1000);
    ProcessPendingEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// Ticks until `done` holds: a person waits a few seconds at most, the test gives
// the namespaces' links a generous bound.
bool TickUntil(const std::function<bool()>& done) {
    for (int tick = 0; tick < 100 && !done(); ++tick) Tick();
    return done();
}

std::vector<std::string> CardNames(CVantorDlg& dlg) {
    std::vector<std::string> names;
    for (int i = 0; i < dlg.Devices().GetSize(); ++i) {
        CDevice_Dlg& card = dlg.Devices().GetAt(i)->GetCard();
        names.push_back(card.GetDlgItemText(IDC_CARD_NAME) + " " + card.GetDlgItemText(IDC_CARD_ADDRESS));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A processor on each of the venue's subnets, and one more to plug in later.
class NetworkEndToEnd : public AddAddressTest {
protected:
    void SetUp() override {
        if (!netns::CanMakeNamespaces()) GTEST_SKIP() << "needs root and iproute2";
        AddAddressTest::SetUp();
        venue.emplace();
        patch = venue->net.AddNamespace("patch");
        ASSERT_TRUE(venue->net.ready);
        processors.push_back(std::make_unique<netns::Simulator>(
            venue->wired, std::vector<std::string>{"id=0A0B0C0D0E01,model=3,ip=10.201.1.1,name=Wired"}));
        processors.push_back(std::make_unique<netns::Simulator>(
            venue->office, std::vector<std::string>{"id=0A0B0C0D0E02,model=3,ip=10.201.2.1,name=Office"}));
        processors.push_back(std::make_unique<netns::Simulator>(
            venue->annex, std::vector<std::string>{"id=0A0B0C0D0E03,model=18,ip=10.201.4.2,name=Annex"}));
        processors.push_back(std::make_unique<netns::Simulator>(
            patch, std::vector<std::string>{"id=0A0B0C0D0E04,model=3,ip=10.201.5.1,name=Patch"}));
        for (auto& p : processors) ASSERT_EQ(p->ReadyLine(), "procsim: listening on 0.0.0.0:8234");
        inside = std::make_unique<netns::InNamespace>(venue->manager);
        ASSERT_TRUE(inside->entered);
        networkDestination = UDP_Prot::DEFAULT_DESTINATION;
        ClockSetManual(true);
    }
    void TearDown() override {
        if (!netns::CanMakeNamespaces()) return;
        inside.reset();
        AddAddressTest::TearDown();
    }

    std::optional<netns::VenueNetwork> venue;
    std::string patch;
    std::vector<std::unique_ptr<netns::Simulator>> processors;
    std::unique_ptr<netns::InNamespace> inside;
};

TEST_F(NetworkEndToEnd, ProcessorsOnEveryInterfaceAndBehindARouterByAddressBecomeCards) {
    Run([&](CVantorDlg& dlg) {
        ASSERT_TRUE(TickUntil([&] { return dlg.Devices().GetSize() >= 2; }));
        // Later cycles find no more: the routed processor hears no broadcast.
        for (int tick = 0; tick < 3; ++tick) Tick();
        EXPECT_EQ(CardNames(dlg), (std::vector<std::string>{"Name:Office 10.201.2.1", "Name:Wired 10.201.1.1"}));

        OpenDialog(dlg, [&](CDialog& d) {
            TypeAddress(d, "10.201.4.2");
            ClickMiddle(d.GetDlgItem(IDC_ADDR_ADD));
        });
        ASSERT_TRUE(TickUntil([&] { return dlg.Devices().GetSize() == 3; }));
        EXPECT_EQ(CardNames(dlg)[0], "Name:Annex 10.201.4.2");

        // The interfaces change: one goes down, a new one comes up with a processor
        // on it. The routed processor, its card closed, is found again, and the new
        // interface's processor too.
        ClickMiddle(dlg.Devices().GetAt(2)->GetCard().GetDlgItem(IDC_CARD_CLOSE));
        ASSERT_EQ(dlg.Devices().GetSize(), 2);
        ASSERT_TRUE(venue->net.In(venue->manager, {"link", "set", venue->wiredLink, "down"}));
        venue->net.Link(patch, "10.201.5.1/24", venue->manager, "10.201.5.2/24");
        ASSERT_TRUE(venue->net.ready);
        ASSERT_TRUE(TickUntil([&] { return dlg.Devices().GetSize() == 4; }));
        EXPECT_EQ(CardNames(dlg), (std::vector<std::string>{"Name:Annex 10.201.4.2", "Name:Office 10.201.2.1",
                                                           "Name:Patch 10.201.5.1", "Name:Wired 10.201.1.1"}));
    });
}

}  // namespace
