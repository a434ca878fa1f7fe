// The editor's link to its processor: the built-in demonstration processor,
// procsim on loopback, a processor behind a simulated USB bridge and one on a
// pseudo-terminal. The link runs on a worker; the test pumps the window
// layer's queue until the worker's posted reports have arrived.
#include "CH9326Sim.h"
#include "Channel_Windows.h"
#include "DataConver.h"
#include "DataConver_Text.h"
#include "Fir_Design_Dlg.h"
#include "Fir_Section.h"
#include "KestrelFixture.h"
#include "Procsim.h"
#include "PumpUntil.h"
#include "core/Link_Ports.h"
#include "core/Processor_Link.h"
#include "core/Processor_Responder.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using Message = std::pair<UINT, LPARAM>;

constexpr DeviceId kHallId = {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};
constexpr const char* kHall = "id=0A0B0C0D0E0F,model=1,ip=127.0.0.1,name=Hall";

void SetDeviceId(MyClass& editor, const DeviceId& id) { std::memcpy(editor.Data()->Info + 2, id.data(), 6); }

// A processor found on the network: its record written as the manager writes it.
void FoundOnNetwork(MyClass& editor, const DeviceId& id) {
    editor.Data()->Found = 1;
    editor.Data()->Transport = 3;
    SetDeviceId(editor, id);
    editor.Data()->Info[8] = 1;
    editor.UpData_Machine_Type();
}

std::int64_t Value(const DeviceData& data, const char* path) {
    const Setting& s = *FindSetting(path);
    const std::uint8_t* space = s.Row->Space == SettingSpace::Info ? data.Info : data.ChannelParams;
    return ReadRaw(s, {space, s.Row->Space == SettingSpace::Info ? kInfoBlockSize : kSettingsImageSize});
}

// procsim's settings, read with the core's own client.
ProcessorSettings ReadProcsim() {
    CProcessor_Link link(CUdp_Port::Open("127.0.0.1"), kHallId);
    ProcessorSettings settings;
    std::string error;
    EXPECT_TRUE(link.ReadSettings(settings, error)) << error;
    return settings;
}

std::int64_t Value(const ProcessorSettings& settings, const char* path) {
    const Setting& s = *FindSetting(path);
    return ReadRaw(s, settings.Space(s.Row->Space));
}

class LinkTest : public KestrelTest {
protected:
    void TearDown() override {
        m_editors.clear();
        KestrelTest::TearDown();
    }

    MyClass& NewEditor() {
        m_editors.push_back(std::make_unique<MyClass>());
        Bind(*m_editors.back());
        m_editors.back()->Shwo_Window(SW_SHOW);
        return *m_editors.back();
    }

    // What the card heard of the link.
    std::vector<LPARAM> LinkStates() {
        std::vector<LPARAM> states;
        for (const auto& [message, lParam] : Messages()) {
            if (message == WM_LINK_STATE) states.push_back(lParam);
        }
        return states;
    }

    std::string LinkText() const { return Panel()->GetDlgItemText(IDC_PANEL_LINK); }

    bool AwaitOnline(MyClass& editor, bool online = true) {
        return PumpUntil([&] { return (editor.Data()->Online != 0) == online && LinkText() != "Linking…"; });
    }

    // Links and waits until the link is in step.
    void Link(MyClass& editor, const std::string& address) {
        ASSERT_EQ(editor.OpenConnect(address, &m_link), 1);
        ASSERT_TRUE(AwaitOnline(editor));
        ASSERT_TRUE(PumpUntil([&] { return LinkText() == "In step"; }));
    }

    void TypeGain(int strip, const std::string& text) {
        Type(Strip(strip), IDC_STRIP_GAIN, text);
        platform::input::Key(Strip(strip)->GetDlgItem(IDC_STRIP_GAIN), VK_RETURN);
    }

    // Waits until what was sent is acknowledged.
    bool AwaitInStep() {
        platform::ProcessPendingEvents();
        return PumpUntil([&] { return LinkText() == "In step"; });
    }

    std::vector<std::unique_ptr<MyClass>> m_editors;
};

TEST_F(LinkTest, DemonstrationDeviceLinksToItsBuiltInProcessorWhichKeepsItsEdits) {
    MyClass& editor = NewEditor();
    editor.SetMachine_Type(17);
    EXPECT_EQ(LinkText(), "Offline");
    Link(editor, "");
    EXPECT_EQ(Messages(), (std::vector<Message>{{WM_LINK_STATE, 1}}));

    TypeGain(1, "-4.5");
    ASSERT_TRUE(AwaitInStep());
    EXPECT_EQ(editor.CloseConnect(), 1);
    EXPECT_EQ(editor.Data()->Online, 0);
    EXPECT_FALSE(m_link.GetActive());
    EXPECT_EQ(Messages().back(), Message(WM_LINK_STATE, 0));
    EXPECT_EQ(LinkText(), "Offline");
    EXPECT_EQ(editor.CloseConnect(), 0);

    // The built-in processor kept the gain: pulled over an offline edit, it comes back.
    TypeGain(1, "0");
    WithNextDialog([](CDialog& dialog) { Press(&dialog, IDC_SYNC_PULL); });
    Link(editor, "");
    EXPECT_EQ(Value(*editor.Data(), "in2.gain"), -45);
}

TEST_F(LinkTest, NothingThatIsNoProcessorsAddressOrPortStartsALink) {
    MyClass unbound;
    EXPECT_EQ(unbound.OpenConnect("", nullptr), 0);
    MyClass& editor = NewEditor();
    editor.Data()->Transport = 7;
    EXPECT_EQ(editor.OpenConnect("127.0.0.1", &m_link), 0);
    FoundOnNetwork(editor, kHallId);
    for (const char* address : {"localhost", "", "127.0.0", "127.0.0.1.1", "127.0.0.01", "127.0.0.256", " 127.0.0.1",
                                "127.0.0.1 ", "0x7f.0.0.1", "0.0.0.0", "255.255.255.255", "224.0.0.1"}) {
        EXPECT_EQ(editor.OpenConnect(address, &m_link), 0) << address;
    }
    DeviceData& data = *editor.Data();
    data.Transport = 1;
    for (const char* path : {"/dev/pts/../tty", "/tmp/port", "pts/3", "/dev/", "/dev//tty"}) {
        Set_Fixed_String(data.SerialPort, 20, path);
        EXPECT_EQ(editor.OpenConnect("", &m_link), 0) << path;
    }
    data.Transport = 2;
    data.UsbPathLength = 201;
    EXPECT_EQ(editor.OpenConnect("", &m_link), 0);
    EXPECT_EQ(data.Online, 0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(LinkTest, SilentProcessorEndsTheLinkAttemptOffline) {
    MyClass& editor = NewEditor();
    FoundOnNetwork(editor, kHallId);
    ASSERT_EQ(editor.OpenConnect("127.0.0.1", &m_link), 1);
    EXPECT_EQ(LinkText(), "Linking…");
    ASSERT_TRUE(PumpUntil([&] { return !Messages().empty(); }));
    EXPECT_EQ(Messages(), (std::vector<Message>{{WM_LINK_STATE, 0}}));
    EXPECT_EQ(editor.Data()->Online, 0);
    EXPECT_EQ(LinkText(), "Offline");
}

// An edit made while offline meets a processor that differs: the user's choice
// decides which side wins, and the other side then agrees with it.
TEST_F(LinkTest, OfflineEditsAskPushOrPull) {
    for (const UINT choice : {IDC_SYNC_PUSH, IDC_SYNC_PULL}) {
        MyClass& editor = NewEditor();
        Link(editor, "");  // the built-in processor at its defaults
        editor.CloseConnect();
        TypeGain(0, "-12");
        EXPECT_EQ(LinkText(), "Offline edits waiting");
        std::string asked;
        WithNextDialog([&](CDialog& dialog) {
            asked = dialog.GetDlgItemText(IDC_SYNC_TEXT);
            Press(&dialog, choice);
        });
        Link(editor, "");
        EXPECT_NE(asked.find("Push"), std::string::npos);
        const std::int64_t expected = choice == IDC_SYNC_PUSH ? -120 : 0;
        EXPECT_EQ(Value(*editor.Data(), "in1.gain"), expected);
        // What the processor holds now comes back on the next link, unasked.
        editor.CloseConnect();
        platform::SetModalHandler([](CDialog&) { ADD_FAILURE() << "asked again"; });
        Link(editor, "");
        EXPECT_EQ(Value(*editor.Data(), "in1.gain"), expected);
        platform::ClearUiHooks();
        editor.Close_Device();
        m_editors.clear();
        Messages().clear();
    }
}

// procsim as the processor: what the user does in the editor reaches it.
class ProcsimLinkTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        ASSERT_TRUE(m_procsim.WaitReady());
    }
    CProcsim m_procsim{kHall};
};

TEST_F(ProcsimLinkTest, LinkReadsTheProcessorAndEditsReachIt) {
    MyClass& editor = NewEditor();
    FoundOnNetwork(editor, kHallId);
    Link(editor, "127.0.0.1");
    EXPECT_EQ(Get_Fixed_String(editor.Data()->Info + 21, 20), "Hall");

    TypeGain(8, "-7.5");  // output 1
    Press(Strip(2), IDC_STRIP_MUTE);
    ASSERT_TRUE(AwaitInStep());
    const ProcessorSettings read = ReadProcsim();
    EXPECT_EQ(Value(read, "out1.gain"), -75);
    EXPECT_EQ(Value(read, "in3.mute"), 1);

    // The card's switch and level.
    editor.Data()->Info[65] = 1;
    editor.Data()->Info[66] = 100;
    editor.Data()->Info[67] = 2;
    editor.UpData_Card_State();
    ASSERT_TRUE(AwaitInStep());
    const ProcessorSettings card = ReadProcsim();
    EXPECT_EQ(Value(card, "card.switch"), 1);
    EXPECT_EQ(Value(card, "card.level"), 612);
}

// A band handle dragged in a channel window: the processor takes the band's place.
TEST_F(ProcsimLinkTest, ChannelWindowDragReachesTheProcessor) {
    MyClass& editor = NewEditor();
    FoundOnNetwork(editor, kHallId);
    Link(editor, "127.0.0.1");
    Press(Strip(8), IDC_STRIP_OPEN);  // output 1
    CWnd* window = Panel()->GetDlgItem(static_cast<int>(IDC_CHANNEL_WND_FIRST) + 8);
    ASSERT_NE(window, nullptr);
    CWnd* graph = window->GetDlgItem(static_cast<int>(CChannel_Wnd::IDC_CW_GRAPH));
    CRect client;
    graph->GetClientRect(&client);
    const int w = client.Width() - CResponse_Graph::kLeftMargin - CResponse_Graph::kRightMargin;
    const int h = client.Height() - CResponse_Graph::kTopMargin - CResponse_Graph::kBottomMargin;
    // Band 4: 250 Hz, 0 dB.
    const CPoint handle(CResponse_Graph::kLeftMargin + static_cast<int>(std::lround(FreqToXF(250, w))),
                        CResponse_Graph::kTopMargin + static_cast<int>(std::lround(DbToY40F(0, h))));
    platform::input::MouseDown(graph, handle);
    platform::input::MouseMove(graph, handle + CSize(40, -30), MK_LBUTTON);
    platform::input::MouseMove(graph, handle + CSize(90, -50), MK_LBUTTON);
    platform::input::MouseUp(graph, handle + CSize(90, -50));
    ASSERT_GT(Value(*editor.Data(), "out1.peq4.gain"), 0);
    ASSERT_TRUE(AwaitInStep());
    const ProcessorSettings read = ReadProcsim();
    EXPECT_EQ(Value(read, "out1.peq4.freq"), Value(*editor.Data(), "out1.peq4.freq"));
    EXPECT_EQ(Value(read, "out1.peq4.gain"), Value(*editor.Data(), "out1.peq4.gain"));
}

// A FIR filter designed in an output's channel window reaches a FIR model's processor
// as the 2048 bytes of its taps.
TEST_F(LinkTest, FirDesignReachesTheProcessorAsItsTapBytes) {
    CProcsim procsim{"id=0A0B0C0D0E0F,model=19,ip=127.0.0.1,name=Hall"};  // 2X4FIR
    ASSERT_TRUE(procsim.WaitReady());
    MyClass& editor = NewEditor();
    FoundOnNetwork(editor, kHallId);
    editor.Data()->Info[8] = 19;
    editor.UpData_Machine_Type();
    Link(editor, "127.0.0.1");
    Press(Strip(8), IDC_STRIP_OPEN);  // output 1
    CWnd* window = Panel()->GetDlgItem(static_cast<int>(IDC_CHANNEL_WND_FIRST) + 8);
    ASSERT_NE(window, nullptr);
    CWnd* section = window->GetDlgItem(static_cast<int>(CChannel_Wnd::IDC_CW_FIR));
    ASSERT_NE(section, nullptr);
    WithNextDialog([](CDialog& dialog) {
        CWnd* type = dialog.GetDlgItem(CFir_Design_Dlg::IDC_FIR_TYPE);
        platform::input::Focus(type);
        for (int k = 0; k < 3; ++k) platform::input::Key(type, VK_UP);  // low-pass
        Press(&dialog, IDOK);
    });
    Press(section, CFir_Section::IDC_FIR_DESIGN);
    ASSERT_TRUE(AwaitInStep());
    const Setting& taps = *FindSetting("out1.fir.taps");
    const std::vector<std::uint8_t> here(editor.Data()->ChannelParams + taps.Offset,
                                         editor.Data()->ChannelParams + taps.Offset + taps.Size);
    const ProcessorSettings read = ReadProcsim();
    ASSERT_EQ(taps.Size, 2048u);
    EXPECT_EQ(std::vector<std::uint8_t>(read.Image.begin() + taps.Offset, read.Image.begin() + taps.Offset + taps.Size),
              here);
    const ProcessorSettings fresh = DefaultSettings(*FindMachineModel(19));
    EXPECT_NE(here, std::vector<std::uint8_t>(fresh.Image.begin() + taps.Offset,
                                              fresh.Image.begin() + taps.Offset + taps.Size));
    EXPECT_EQ(Value(read, "out1.fir.type"), 1);
}

TEST_F(ProcsimLinkTest, ChannelCopyPresetLoadAndNamesReachTheProcessor) {
    MyClass& editor = NewEditor();
    FoundOnNetwork(editor, kHallId);
    Link(editor, "127.0.0.1");
    TypeGain(0, "-3");
    ASSERT_TRUE(AwaitInStep());

    Public_CHannel_Copy_Data copy{};
    copy.SourceBlock = copy.TargetBlock = editor.Data()->ChannelParams;
    copy.InTargets[2] = 1;
    std::fill(std::begin(copy.InParams), std::end(copy.InParams), 1);
    editor.UpData_Channel_Data(&copy);
    ASSERT_TRUE(AwaitInStep());
    EXPECT_EQ(Value(ReadProcsim(), "in3.gain"), -30);

    WithNextDialog([](CDialog& dialog) {
        Type(&dialog, IDC_DEV_NAME, "Foyer");
        Type(&dialog, IDC_DEV_GROUP, "4");
        Press(&dialog, IDOK);
    });
    ASSERT_EQ(editor.Show_Dev_MGT(), 1);
    ASSERT_TRUE(AwaitInStep());
    const ProcessorSettings named = ReadProcsim();
    EXPECT_EQ(ValueText(*FindSetting("name"), named.Info), "Foyer");
    EXPECT_EQ(Value(named, "group"), 4);

    // A preset saved here with another gain, loaded back.
    const auto folder = std::filesystem::temp_directory_path() / "kestrel-link-preset";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto home = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    WithNextDialog([](CDialog& dialog) {
        Type(&dialog, IDC_PRESET_NAME, "show");
        Press(&dialog, IDC_PRESET_SAVE);
    });
    editor.Show_Program();
    TypeGain(0, "-20");
    ASSERT_TRUE(AwaitInStep());
    EXPECT_EQ(Value(ReadProcsim(), "in1.gain"), -200);
    WithNextDialog([](CDialog& dialog) {
        static_cast<CComboBox*>(dialog.GetDlgItem(IDC_PRESET_LIST))->SetCurSel(0);  // the one preset, "show"
        Press(&dialog, IDC_PRESET_LOAD);
    });
    editor.Show_Program();
    std::filesystem::current_path(home);
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(AwaitInStep());
    EXPECT_EQ(Value(ReadProcsim(), "in1.gain"), -30);
}

// procsim goes away while the link is idle: the 2 s check notices, the link is
// lost, and it comes back once procsim answers again. The worker's waits are on
// the manual clock; the test moves it only while the worker waits on it.
TEST_F(ProcsimLinkTest, LostLinkRetriesEveryTwoSecondsAndReadsAgain) {
    platform::ClockSetManual(true);
    MyClass& editor = NewEditor();
    FoundOnNetwork(editor, kHallId);
    Link(editor, "127.0.0.1");
    const auto advanceToWorker = [] {
        std::uint64_t wake = 0;
        if (!platform::ClockWaitForSleeper(20000, wake)) return false;
        platform::ClockAdvance(static_cast<std::uint32_t>(wake - platform::ClockNow()));
        return true;
    };

    m_procsim.Stop();
    ASSERT_TRUE(advanceToWorker());  // the idle check, unanswered
    ASSERT_TRUE(AwaitOnline(editor, false));
    EXPECT_EQ(LinkText(), "Link lost, retrying");
    EXPECT_EQ(LinkStates(), (std::vector<LPARAM>{1, 0}));
    EXPECT_FALSE(m_link.GetActive());

    ASSERT_TRUE(advanceToWorker());  // a retry, unanswered
    platform::ProcessPendingEvents();
    EXPECT_EQ(editor.Data()->Online, 0);

    CProcsim again(kHall);
    ASSERT_TRUE(again.WaitReady());
    ASSERT_TRUE(advanceToWorker());
    ASSERT_TRUE(AwaitOnline(editor));
    EXPECT_EQ(LinkStates(), (std::vector<LPARAM>{1, 0, 1}));
    EXPECT_TRUE(PumpUntil([&] { return LinkText() == "In step"; }));
}

// procsim dies in the middle of a run of edits: the link goes lost, what was
// typed before and after waits as the editor's, and procsim back at its defaults
// takes all of it on Push, each gain where it was typed.
TEST_F(ProcsimLinkTest, AProcessorThatDiesMidWriteTakesTheWaitingEditsOnItsReturn) {
    platform::ClockSetManual(true);
    MyClass& editor = NewEditor();
    FoundOnNetwork(editor, kHallId);
    Link(editor, "127.0.0.1");
    const auto type = [&](int first) {
        for (int strip = 0; strip < 4; ++strip) TypeGain(strip, std::to_string(-(first + strip)));
        platform::ProcessPendingEvents();
    };
    type(1);
    m_procsim.Stop(SIGKILL);
    type(5);
    ASSERT_TRUE(AwaitOnline(editor, false));
    EXPECT_EQ(LinkText(), "Link lost, retrying");
    type(9);

    CProcsim again(kHall);
    ASSERT_TRUE(again.WaitReady());
    bool asked = false;
    WithNextDialog([&](CDialog& dialog) {
        asked = true;
        Press(&dialog, IDC_SYNC_PUSH);
    });
    std::uint64_t wake = 0;
    ASSERT_TRUE(platform::ClockWaitForSleeper(20000, wake));  // the retry's wait
    platform::ClockAdvance(static_cast<std::uint32_t>(wake - platform::ClockNow()));
    ASSERT_TRUE(AwaitOnline(editor));
    ASSERT_TRUE(AwaitInStep());
    EXPECT_TRUE(asked);
    const ProcessorSettings read = ReadProcsim();
    for (int channel = 1; channel <= 4; ++channel) {
        const std::string path = "in" + std::to_string(channel) + ".gain";
        EXPECT_EQ(Value(read, path.c_str()), -10 * (8 + channel)) << path;
        EXPECT_EQ(Value(*editor.Data(), path.c_str()), -10 * (8 + channel)) << path;
    }
}

// The processor's own preset slots, from the presets window. Every question is
// answered yes; what the window tells is kept.
class SlotTest : public ProcsimLinkTest {
protected:
    void SetUp() override {
        ProcsimLinkTest::SetUp();
        platform::SetMessageBoxHandler([this](const platform::MessageBoxRequest& box) {
            (box.type & MB_YESNO ? m_asked : m_told).push_back(box.text);
            return IDYES;
        });
    }

    // Chooses the slot (1 to 16), presses the button and waits for the outcome.
    static void UseSlot(CDialog& dialog, int slot, UINT button) {
        static_cast<CComboBox*>(dialog.GetDlgItem(IDC_SLOT_LIST))->SetCurSel(slot - 1);
        Press(&dialog, button);
        ASSERT_TRUE(PumpUntil([&] { return !dialog.GetDlgItemText(IDC_SLOT_STATUS).ends_with("…"); }));
    }
    static bool IsEnabled(CDialog& dialog, UINT id) { return dialog.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; }

    std::vector<std::string> m_asked;
    std::vector<std::string> m_told;
};

// What the editor shows before the store is what the slot holds, and a recall
// brings it back to both sides as one undo step.
TEST_F(SlotTest, StoredSlotIsRecalledIntoEditorAndProcessor) {
    MyClass& editor = NewEditor();
    FoundOnNetwork(editor, kHallId);
    Link(editor, "127.0.0.1");
    std::string status;
    WithNextDialog([&](CDialog& dialog) {
        TypeGain(0, "-6");  // not yet sent when the store is asked for
        UseSlot(dialog, 3, IDC_SLOT_STORE);
        status = dialog.GetDlgItemText(IDC_SLOT_STATUS);
    });
    editor.Show_Program();
    EXPECT_EQ(status, "Stored in slot 3");
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_NE(m_asked[0].find("slot 3"), std::string::npos);

    TypeGain(0, "-20");
    ASSERT_TRUE(AwaitInStep());
    ASSERT_EQ(Value(ReadProcsim(), "in1.gain"), -200);

    WithNextDialog([&](CDialog& dialog) {
        UseSlot(dialog, 3, IDC_SLOT_RECALL);
        status = dialog.GetDlgItemText(IDC_SLOT_STATUS);
    });
    editor.Show_Program();
    EXPECT_EQ(status, "Recalled slot 3");
    EXPECT_TRUE(m_told.empty());
    EXPECT_EQ(Value(*editor.Data(), "in1.gain"), -60);
    const ProcessorSettings processor = ReadProcsim();
    EXPECT_TRUE(std::equal(processor.Image.begin(), processor.Image.end(), editor.Data()->ChannelParams));
    ASSERT_TRUE(AwaitInStep());

    // Undone, the recall takes the editor back, and the processor with it.
    platform::input::Key(Panel(), 'Z', MK_CONTROL);
    EXPECT_EQ(Value(*editor.Data(), "in1.gain"), -200);
    ASSERT_TRUE(AwaitInStep());
    EXPECT_EQ(Value(ReadProcsim(), "in1.gain"), -200);
}

TEST_F(SlotTest, RecallOfAnEmptySlotSaysSoAndChangesNothing) {
    MyClass& editor = NewEditor();
    FoundOnNetwork(editor, kHallId);
    Link(editor, "127.0.0.1");
    TypeGain(0, "-9");
    ASSERT_TRUE(AwaitInStep());
    const std::vector<std::uint8_t> before(editor.Data()->ChannelParams, editor.Data()->ChannelParams + kSettingsImageSize);
    WithNextDialog([&](CDialog& dialog) { UseSlot(dialog, 5, IDC_SLOT_RECALL); });
    editor.Show_Program();
    EXPECT_EQ(m_told, std::vector<std::string>{"Slot 5 is empty"});
    EXPECT_TRUE(std::equal(before.begin(), before.end(), editor.Data()->ChannelParams));
    EXPECT_EQ(ReadProcsim().Image, before);
}

// A processor gone before it answers: the request ends as a lost link, and no
// other can be made meanwhile. The link's idle check waits on the manual clock,
// so only the request notices.
TEST_F(SlotTest, ProcessorGoneMidRequestIsALostLink) {
    platform::ClockSetManual(true);
    MyClass& editor = NewEditor();
    FoundOnNetwork(editor, kHallId);
    Link(editor, "127.0.0.1");
    m_procsim.Stop(SIGKILL);
    std::string hint;
    WithNextDialog([&](CDialog& dialog) {
        static_cast<CComboBox*>(dialog.GetDlgItem(IDC_SLOT_LIST))->SetCurSel(1);
        Press(&dialog, IDC_SLOT_STORE);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_SLOT_STATUS), "Storing in slot 2…");
        EXPECT_FALSE(IsEnabled(dialog, IDC_SLOT_STORE));
        EXPECT_FALSE(IsEnabled(dialog, IDC_SLOT_RECALL));
        ASSERT_TRUE(PumpUntil([&] { return !m_told.empty(); }));
        hint = dialog.GetDlgItemText(IDC_SLOT_STATUS);
        EXPECT_FALSE(IsEnabled(dialog, IDC_SLOT_STORE));
    });
    editor.Show_Program();
    EXPECT_EQ(m_told, std::vector<std::string>{"Link lost, retrying"});
    EXPECT_EQ(hint, "Link the device to its processor to use the preset slots.");
}

// Without a processor's slots to use, the buttons stay disabled and the window says why.
TEST_F(SlotTest, SlotsNeedALinkedProcessor) {
    struct Case {
        bool network;
        bool linked;
        const char* hint;
    };
    for (const Case& c : {Case{false, false, "A demonstration device has no preset slots."},
                          Case{false, true, "A demonstration device has no preset slots."},
                          Case{true, false, "Link the device to its processor to use the preset slots."}}) {
        MyClass& editor = NewEditor();
        if (c.network) FoundOnNetwork(editor, kHallId);
        if (c.linked) Link(editor, "");
        std::string hint;
        WithNextDialog([&](CDialog& dialog) {
            EXPECT_FALSE(IsEnabled(dialog, IDC_SLOT_STORE));
            EXPECT_FALSE(IsEnabled(dialog, IDC_SLOT_RECALL));
            hint = dialog.GetDlgItemText(IDC_SLOT_STATUS);
        });
        editor.Show_Program();
        EXPECT_EQ(hint, c.hint);
        editor.Close_Device();
        m_editors.clear();
    }
}

// A processor played by the test: the core's processor code over its own state.
// It can be told to refuse some writes, as a processor with a narrower range would.
class CPlayedProcessor {
public:
    using Refuses = std::function<bool(const ProcessorSettings& now, const Frame& request)>;

    explicit CPlayedProcessor(const MachineModel& model, Refuses refuses = {})
        : m_state{DefaultSettings(model), {}}, m_refuses(std::move(refuses)) {
        std::copy(kHallId.begin(), kHallId.end(), m_state.Settings.Info.begin() + 2);
    }
    // The bytes to send back for what arrived.
    std::vector<std::uint8_t> Feed(std::span<const std::uint8_t> bytes) {
        std::lock_guard lock(m_lock);
        std::vector<std::uint8_t> out;
        for (const CFrame_Reader::Found& found : m_reader.Feed(bytes)) {
            Note(found.Frame);
            const std::vector<std::uint8_t> reply = Refused(found) ? Refusal(found.Frame) : Respond(m_state, found).Bytes;
            out.insert(out.end(), reply.begin(), reply.end());
        }
        return out;
    }
    std::int64_t Value(const char* path) {
        std::lock_guard lock(m_lock);
        return ::Value(m_state.Settings, path);
    }

    // The image parameters written to it since the last call, in the order written.
    // A request sent again (unanswered in time, the same frame with the same sequence
    // number) counts once: it asks nothing new.
    std::vector<std::string> TakeWritten() {
        std::lock_guard lock(m_lock);
        return std::exchange(m_written, {});
    }

private:
    void Note(const Frame& request) {
        if (request.Command != static_cast<std::uint8_t>(Command::WriteSettings) || request.Payload.size() <= 2) return;
        if (m_lastWrite && m_lastWrite->Sequence == request.Sequence && m_lastWrite->Payload == request.Payload) return;
        m_lastWrite = request;
        const std::size_t end = Word(request.Payload, 0) + request.Payload.size() - 2;
        for (const Setting* s = SettingAt(Word(request.Payload, 0)); s && s->Offset < end; s = SettingAt(s->Offset + s->Size)) {
            m_written.push_back(s->Path);
        }
    }
    bool Refused(const CFrame_Reader::Found& found) const {
        return m_refuses && found.Check == FrameCheck::Whole && m_refuses(m_state.Settings, found.Frame);
    }
    std::vector<std::uint8_t> Refusal(const Frame& request) const {
        const auto command = static_cast<std::uint8_t>(request.Command | kReplyFlag);
        return EncodeFrame({m_state.Id(), request.Sequence, command, {static_cast<std::uint8_t>(FrameStatus::OutOfRange)}});
    }

    std::mutex m_lock;
    ProcessorState m_state;
    CFrame_Reader m_reader;
    Refuses m_refuses;
    std::vector<std::string> m_written;
    std::optional<Frame> m_lastWrite;
};

// A played processor on a pseudo-terminal. The test can make it hold every
// request a while before it answers (or drops it), and watch whether the window
// thread makes progress meanwhile.
class CPtyProcessor {
public:
    explicit CPtyProcessor(CPlayedProcessor& processor) : m_processor(processor) {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) return;
        m_player = std::thread([this] { Play(); });
    }
    ~CPtyProcessor() {
        m_bStop = true;
        if (m_player.joinable()) m_player.join();
        if (m_master >= 0) close(m_master);
    }
    bool IsOpen() const { return m_player.joinable(); }
    const char* Path() const { return ptsname(m_master); }
    // From now on every request is held this long, then answered or dropped.
    void Hold(std::chrono::milliseconds hold, bool answer = true) {
        m_bHoldOnce = false;
        m_holdMs = static_cast<int>(hold.count());
        m_bAnswer = answer;
    }
    // Only the next request is held this long before it is answered.
    void HoldNext(std::chrono::milliseconds hold) {
        m_bAnswer = true;
        m_holdMs = static_cast<int>(hold.count());
        m_bHoldOnce = true;
    }
    // Counts the held requests during which `progress` did not move.
    void Watch(const std::atomic<int>* progress) { m_pProgress = progress; }
    int Held() const { return m_nHeld; }
    int Stalled() const { return m_nStalled; }

private:
    void Play() {
        while (!m_bStop) {
            pollfd fd{m_master, POLLIN, 0};
            std::uint8_t buffer[512];
            if (poll(&fd, 1, 20) != 1) continue;
            const ssize_t n = read(m_master, buffer, sizeof buffer);
            if (n <= 0) continue;
            const std::vector<std::uint8_t> out = m_processor.Feed({buffer, static_cast<std::size_t>(n)});
            if (out.empty()) continue;
            HoldOne();
            if (m_bAnswer) [[maybe_unused]] const ssize_t w = write(m_master, out.data(), out.size());
        }
    }
    void HoldOne() {
        const std::atomic<int>* progress = m_pProgress;
        const int before = progress ? progress->load() : 0;
        const int holdMs = m_bHoldOnce.exchange(false) ? m_holdMs.exchange(0) : m_holdMs.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
        if (!progress) return;
        ++m_nHeld;
        if (progress->load() == before) ++m_nStalled;
    }

    CPlayedProcessor& m_processor;
    int m_master = -1;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_holdMs{0};
    std::atomic<bool> m_bHoldOnce{false};
    std::atomic<bool> m_bAnswer{true};
    std::atomic<const std::atomic<int>*> m_pProgress{nullptr};
    std::atomic<int> m_nHeld{0};
    std::atomic<int> m_nStalled{0};
    std::thread m_player;
};

class SerialLinkTest : public LinkTest {
protected:
    MyClass& LinkOverThePort() {
        MyClass& editor = NewEditor();
        DeviceData& data = *editor.Data();
        data.Found = 1;
        data.Transport = 1;
        Set_Fixed_String(data.SerialPort, 20, m_port.Path());
        SetDeviceId(editor, kHallId);
        LinkAsAUserWould(editor);
        // A machine busy enough to hold up the played processor past the link's
        // time-outs loses the link now and then; when it links again, the editor's
        // settings win, as they are what the test set, and the test goes on.
        platform::SetModalHandler([](CDialog& dialog) {
            if (dialog.GetDlgItem(IDC_SYNC_PUSH)) Press(&dialog, IDC_SYNC_PUSH);
        });
        return editor;
    }

    // A first link that finds the processor silent ends. A machine busy enough to
    // starve the played processor's thread past the link's time-outs does that now
    // and then; the user then links again.
    void LinkAsAUserWould(MyClass& editor) {
        for (int attempt = 0; attempt < 3 && editor.Data()->Online == 0; ++attempt) {
            ASSERT_EQ(editor.OpenConnect("", &m_link), 1);
            ASSERT_TRUE(PumpUntil([&] { return LinkText() != "Linking…"; }));
        }
        ASSERT_TRUE(AwaitOnline(editor));
        ASSERT_TRUE(PumpUntil([&] { return LinkText() == "In step"; }));
    }

    CPlayedProcessor m_processor{*FindMachineModel(1), [](const ProcessorSettings&, const Frame& request) {
                                     return Refuses(request);
                                 }};
    CPtyProcessor m_port{m_processor};

private:
    // This processor takes no input gain below -30 dB on its first input.
    static bool Refuses(const Frame& request) {
        const Setting& gain = *FindSetting("in1.gain");
        if (request.Command != static_cast<std::uint8_t>(Command::WriteSettings) || request.Payload.size() < 2) return false;
        const std::size_t offset = Word(request.Payload, 0), end = offset + request.Payload.size() - 2;
        if (gain.Offset < offset || gain.Offset + gain.Size > end) return false;
        const auto value = static_cast<std::int16_t>(Word(request.Payload, 2 + gain.Offset - offset));
        return value < -300;
    }
};

TEST_F(SerialLinkTest, EditsReachAProcessorOnASerialPort) {
    ASSERT_TRUE(m_port.IsOpen());
    MyClass& editor = LinkOverThePort();
    TypeGain(2, "-6");
    EXPECT_TRUE(AwaitInStep());
    EXPECT_EQ(m_processor.Value("in3.gain"), -60);
    editor.CloseConnect();
}

// A value the processor refuses comes back to the processor's own, the panel
// says so, and what else was sent with it still arrives.
TEST_F(SerialLinkTest, RefusedValueIsShownAndTheProcessorsValueComesBack) {
    ASSERT_TRUE(m_port.IsOpen());
    MyClass& editor = LinkOverThePort();
    TypeGain(0, "-20");
    ASSERT_TRUE(AwaitInStep());
    // While the processor is slow to answer one edit, the next two mostly queue
    // together: the refused gain and a mute.
    m_port.Hold(std::chrono::milliseconds(100));
    TypeGain(2, "-1");
    TypeGain(0, "-45");
    Press(Strip(1), IDC_STRIP_MUTE);
    const auto notice = [&] { return Panel()->GetDlgItemText(IDC_PANEL_NOTICE); };
    ASSERT_TRUE(PumpUntil([&] { return !notice().empty() && LinkText() == "In step"; }));
    EXPECT_EQ(notice(), "The processor did not take in1.gain: value out of range; its own value is shown again");
    EXPECT_EQ(Value(*editor.Data(), "in1.gain"), -200);
    EXPECT_EQ(Strip(0)->GetDlgItemText(IDC_STRIP_GAIN), "-20.0");
    EXPECT_EQ(m_processor.Value("in1.gain"), -200);
    EXPECT_EQ(m_processor.Value("in2.mute"), 1);

    m_env.Set("LANG", "zh_CN.UTF-8");
    editor.UpData_Machine_Type();
    EXPECT_EQ(notice(), "处理器未接受 in1.gain：数值超出范围，已恢复处理器中的值");
    m_env.Set("LANG", "C.UTF-8");
    Press(Strip(3), IDC_STRIP_MUTE);
    EXPECT_NE(notice(), "");
    TypeGain(0, "-25");  // the refused gain set anew puts the notice away
    EXPECT_EQ(notice(), "");
    ASSERT_TRUE(AwaitInStep());
    EXPECT_EQ(m_processor.Value("in1.gain"), -250);
    editor.CloseConnect();
}

// Switching between A and B sends the processor only what differs, and undo
// takes it back there too. The processor is slow with the switch's first write,
// so the link sends it again before the answer comes, as on a busy machine.
TEST_F(SerialLinkTest, ABSwitchSendsOnlyTheDifference) {
    ASSERT_TRUE(m_port.IsOpen());
    MyClass& editor = LinkOverThePort();
    TypeGain(0, "-5");
    Press(Panel(), IDC_PANEL_B);
    Press(Strip(8), IDC_STRIP_MUTE);  // output 1
    TypeGain(1, "-3");
    ASSERT_TRUE(AwaitInStep());
    m_processor.TakeWritten();

    m_port.HoldNext(std::chrono::milliseconds(LinkTiming{}.TimeoutMs + 50));
    Press(Panel(), IDC_PANEL_A);
    ASSERT_TRUE(AwaitInStep());
    EXPECT_EQ(m_processor.TakeWritten(), (std::vector<std::string>{"in2.gain", "out1.mute"}));
    EXPECT_EQ(m_processor.Value("in1.gain"), -50);
    EXPECT_EQ(m_processor.Value("in2.gain"), 0);
    EXPECT_EQ(m_processor.Value("out1.mute"), 0);

    platform::input::Key(Panel(), 'Z', MK_CONTROL);  // back to B's settings
    ASSERT_TRUE(AwaitInStep());
    EXPECT_EQ(m_processor.TakeWritten(), (std::vector<std::string>{"in2.gain", "out1.mute"}));
    EXPECT_EQ(m_processor.Value("in2.gain"), -30);
    EXPECT_EQ(m_processor.Value("out1.mute"), 1);
    editor.CloseConnect();
}

// Nothing on the window thread waits on the link. The processor holds every
// request 150 ms before it answers, then drops them (each request waiting out
// its 600 ms), while the window thread goes on taking clicks; the processor
// notes each request during which the window thread made no progress at all,
// as would be every one if the window waited on the link. The clicks go on
// until enough requests were held to judge by, however slow the machine; a busy
// one may starve the thread now and then, so a few stalls are allowed.
TEST_F(SerialLinkTest, WindowIsNeverHeldByLinkTraffic) {
    ASSERT_TRUE(m_port.IsOpen());
    MyClass& editor = LinkOverThePort();
    std::atomic<int> progress{0};
    const auto clickUntilHeld = [&](int held) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int k = 0; m_port.Held() < held && std::chrono::steady_clock::now() < end; ++k) {
            Press(Strip(k % 16), IDC_STRIP_MUTE);
            platform::ProcessPendingEvents();
            ++progress;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return m_port.Held() >= held;
    };
    m_port.Watch(&progress);
    m_port.Hold(std::chrono::milliseconds(150));
    ASSERT_TRUE(clickUntilHeld(6));
    m_port.Hold(std::chrono::milliseconds(150), false);
    ASSERT_TRUE(clickUntilHeld(m_port.Held() + 3));
    m_port.Watch(nullptr);
    EXPECT_LE(m_port.Stalled() * 4, m_port.Held()) << m_port.Stalled() << " of " << m_port.Held() << " requests";
    EXPECT_TRUE(PumpUntil([&] { return LinkText() == "Link lost, retrying"; }));
    editor.CloseConnect();
}

}  // namespace
