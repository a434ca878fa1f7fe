// Devices and their cards in the main window, through real input: the Device,
// Group and Presets buttons, search records, selection and removal.
#include "MainWindowFixture.h"

#include "Kestrel_Resources.h"
#include "ProcsimProcess.h"
#include "platform/GdiPlus.h"
#include "platform/Menu.h"

#include <map>
#include <memory>

using namespace platform;

namespace {

// Processing pending events after the click lets the handlers it triggers run before the test
// looks at their effects.
void ClickMiddle(CWnd* control) {
    CRect r;
    control->GetClientRect(&r);
    input::Click(control, r.CenterPoint());
    ProcessPendingEvents();
}

// Clicks the button and answers its popup menu with the command (0: none); the
// entries the menu offered, by command, with their texts.
std::map<UINT, std::string> ChooseFromMenu(CVantorDlg& dlg, UINT button, UINT command) {
    // Submenu entries are collected before the submenu's own caption, which goes under key 0, so a
    // later submenu would overwrite an earlier one's caption there; returning 0 from the handler
    // chooses nothing.
    std::map<UINT, std::string> offered;
    SetMenuHandler([&](const CMenu& menu, CWnd*) {
        std::function<void(const CMenu&)> collect = [&](const CMenu& m) {
            for (const auto& item : m.Items()) {
                if (item.popup) collect(*item.popup);
                offered[item.popup ? 0 : item.id] = item.text;
            }
        };
        collect(menu);
        return command;
    });
    ClickMiddle(dlg.GetDlgItem(static_cast<int>(button)));
    // The handler's lambda holds references to offered and command, locals of this call, so it is
    // cleared before they go out of scope.
    SetMenuHandler(nullptr);
    return offered;
}

CDevice_Dlg& Card(CVantorDlg& dlg, int index) { return dlg.Devices().GetAt(index)->GetCard(); }

// The card's rectangle as the card area reports it, in that area's coordinates, which scrolling
// shifts.
CRect CardRect(CVantorDlg& dlg, int index) { return dlg.CardArea().GetCardRect(index); }

// A press on the card's name line selects its device.
void ClickCard(CDevice_Dlg& card) { ClickMiddle(card.GetDlgItem(IDC_CARD_NAME)); }

// The colour button reports its click 500 ms after the press.
void ClickLink(CDevice_Dlg& card) {
    ClickMiddle(card.GetDlgItem(IDC_CARD_LINK));
    // The fixture's manual clock makes this advance, not real time, deliver the delayed report.
    ClockAdvance(500);
    ProcessPendingEvents();
}

void ClickClose(CDevice_Dlg& card) { ClickMiddle(card.GetDlgItem(IDC_CARD_CLOSE)); }

// Whether the card's frame shows red somewhere along its left edge.
bool FramedRed(CDevice_Dlg& card) {
    // Samples the four leftmost pixels at half height; any pure red one counts, so a red line a
    // little off the edge still passes.
    CWnd* frame = card.GetDlgItem(IDC_CARD_FRAME);
    CRect r;
    frame->GetClientRect(&r);
    for (int x = 0; x < 4; ++x) {
        if (input::Pixel(frame, x, r.Height() / 2) == RGB(255, 0, 0)) return true;
    }
    return false;
}

// The only editor panel of the main window (with one device left).
CWnd* Panel(CVantorDlg& dlg) { return dlg.GetDlgItem(IDC_EDITOR_PANEL); }

CRect ScreenRect(CWnd* wnd) {
    CRect r;
    wnd->GetWindowRect(&r);
    return r;
}

// IntersectRect answers zero when the shared area is empty, so rectangles that only touch along an
// edge do not count as overlapping.
bool Overlap(const CRect& a, const CRect& b) {
    CRect both;
    return both.IntersectRect(a, b);
}

// Clicks the middle of a button of the main window where the pointer lands: whatever
// window shows there receives the click.
void ClickWhereShown(CVantorDlg& dlg, UINT id) {
    // The button's screen rectangle is turned into the dialog's client coordinates and the click
    // is aimed at the dialog, not the button, so an editor window covering the button would take
    // it instead.
    CRect r = ScreenRect(dlg.GetDlgItem(static_cast<int>(id)));
    dlg.ScreenToClient(&r);
    input::ClickAt(&dlg, r.CenterPoint());
    ProcessPendingEvents();
}

// Every DeviceId byte is 0x42 but the last, so idLast alone tells records apart; network and
// serial answers carry the same block, USB sets a path before its answer, and any other kind
// yields an empty record.
FoundDeviceRecord Record(TransportKind kind, std::uint8_t idLast, std::array<std::uint8_t, 4> ip,
                         const std::string& name, const std::string& location, std::uint8_t group) {
    DeviceInfoBlock info{};
    std::fill(std::begin(info.DeviceId), std::end(info.DeviceId), 0x42);
    info.DeviceId[5] = idLast;
    info.MachineType = 2;
    std::copy(ip.begin(), ip.end(), info.IpAddress);
    info.SetNameText(name);
    info.SetLocationText(location);
    info.Group = group;
    info.CardLevel[0] = 0x2C;  // 300
    // The two level bytes go low first: 0x2C | 0x01 << 8 gives 300.
    info.CardLevel[1] = 0x01;
    FoundDeviceRecord record{};
    const DiscoveryAnswer answer = MakeDiscoveryAnswer(info);
    if (kind == TransportNetwork) record.SetNetworkAnswer(answer);
    if (kind == TransportSerial) record.SetSerialAnswer("/dev/vq-no-such-port", answer);
    if (kind == TransportUsb) {
        record.SetUsbPath("/dev/vq-no-such-bridge");
        record.SetUsbAnswer(answer);
    }
    return record;
}

// The demonstration submenu's commands in menu order, each with the machine type its card's editor
// reports; the types do not follow the commands' order.
constexpr std::array<std::pair<UINT, int>, 21> kModelCommands{{
    {2520, 2},  {2521, 1},  {2522, 9},  {2523, 8},  {2524, 7},  {2525, 0},  {2526, 6},
    {2527, 5},  {2528, 4},  {2529, 3},  {2530, 15}, {2540, 18}, {2541, 17}, {2542, 25},
    {2543, 24}, {2544, 23}, {2545, 16}, {2546, 22}, {2547, 21}, {2548, 20}, {2549, 19},
}};

// Cards stack from (4, 4) with a 4-pixel gap: for card height h, card 3's top is 4 + 3 × (h + 4),
// and NextCardPoint sits one such step below the 22nd card.
TEST_F(DevicesTest, EveryModelOfTheDeviceMenuAddsACardUnderTheLastOneUnselected) {
    Run([&](CVantorDlg& dlg) {
        for (const auto& [command, model] : kModelCommands) ChooseFromMenu(dlg, IDC_BTN_DEVICE, command);
        ChooseFromMenu(dlg, IDC_BTN_DEVICE, 2520);  // the same model again
        // The 21 menu models plus the repeat.
        ASSERT_EQ(dlg.Devices().GetSize(), 22);
        const int height = CardRect(dlg, 0).Height();
        for (int i = 0; i < 22; ++i) {
            CDevice* device = dlg.Devices().GetAt(i);
            // Index 21 is the repeated 2520, hence model 2.
            const int expected = i < 21 ? kModelCommands[static_cast<std::size_t>(i)].second : 2;
            EXPECT_EQ(device->GetEditor().Get_Machine_Type(), expected) << i;
            EXPECT_EQ(CardRect(dlg, i), CRect(4, 4 + i * (height + 4), 4 + CardRect(dlg, 0).Width(), 4 + i * (height + 4) + height)) << i;
            EXPECT_TRUE(device->GetCard().IsWindowVisible()) << i;
            EXPECT_EQ(device->IsSelected(), 0) << i;
        }
        EXPECT_EQ(dlg.NextCardPoint(), CPoint(4, 4 + 22 * (height + 4)));
        EXPECT_EQ(dlg.SelectedDevice(), nullptr);
        // A demonstration card keeps its bare labels and shows the address control.
        CDevice_Dlg& card = Card(dlg, 0);
        EXPECT_EQ(card.GetDlgItemText(IDC_CARD_NAME), "Name:");
        EXPECT_TRUE(card.GetDlgItem(IDC_CARD_ADDRESS)->IsWindowVisible());
        EXPECT_FALSE(card.GetDlgItem(IDC_CARD_PORT)->IsWindowVisible());
        EXPECT_EQ(card.GetDlgItemText(IDC_CARD_LINK), "Offline");
    });
}

// Only the last DeviceId byte matches across the three records; the serial and USB answers bring a
// different address, name and group, yet the card keeps the network record's, and a different id
// byte adds a second card.
TEST_F(DevicesTest, TheSameProcessorOnASecondTransportChangesNothing) {
    Run([&](CVantorDlg& dlg) {
        dlg.AddFoundDevice(Record(TransportNetwork, 7, {10, 0, 0, 5}, "Hall", "Stage", 3));
        dlg.AddFoundDevice(Record(TransportSerial, 7, {10, 0, 0, 9}, "Other", "Elsewhere", 4));
        dlg.AddFoundDevice(Record(TransportUsb, 7, {10, 0, 0, 9}, "Other", "Elsewhere", 4));
        ASSERT_EQ(dlg.Devices().GetSize(), 1);
        EXPECT_EQ(dlg.Devices().GetAt(0)->GetData()->Transport, TransportNetwork);
        EXPECT_EQ(dlg.Devices().GetAt(0)->GetAddressText(), "10.0.0.5");
        EXPECT_EQ(Card(dlg, 0).GetDlgItemText(IDC_CARD_NAME), "Name:Hall");
        dlg.AddFoundDevice(Record(TransportSerial, 8, {10, 0, 0, 9}, "Other", "Elsewhere", 4));
        EXPECT_EQ(dlg.Devices().GetSize(), 2);
    });
}

// The card that was last takes the closed card's exact rectangle, and the next one goes 4 pixels
// under it.
TEST_F(DevicesTest, ClosingTheMiddleOfThreeCardsMovesTheLastUpAndTheNextCardGoesUnderIt) {
    Run([&](CVantorDlg& dlg) {
        for (int i = 0; i < 3; ++i) ChooseFromMenu(dlg, IDC_BTN_DEVICE, 2520);
        CDevice* first = dlg.Devices().GetAt(0);
        CDevice* last = dlg.Devices().GetAt(2);
        const CRect middleRect = CardRect(dlg, 1);
        ClickClose(Card(dlg, 1));
        ProcessPendingEvents();
        ASSERT_EQ(dlg.Devices().GetSize(), 2);
        EXPECT_EQ(dlg.Devices().GetAt(0), first);
        EXPECT_EQ(dlg.Devices().GetAt(1), last);
        EXPECT_EQ(CardRect(dlg, 1), middleRect);
        EXPECT_EQ(dlg.SelectedDevice(), nullptr);  // closing does not select
        ChooseFromMenu(dlg, IDC_BTN_DEVICE, 2521);
        EXPECT_EQ(CardRect(dlg, 2).top, middleRect.bottom + 4);
    });
}

// Wheel turns over the column, as the pointer gives them (Ctrl: sideways).
void TurnWheel(CVantorDlg& dlg, int notches, UINT modifiers = 0) {
    // Each notch is its own wheel event of 120 units, negative for turning down, delivered at
    // (100, 300) of the card area.
    for (int i = 0; i < std::abs(notches); ++i) {
        input::Wheel(&dlg.CardArea(), CPoint(100, 300), notches < 0 ? -120 : 120, modifiers);
    }
}

// The new card must follow the column as it is scrolled rather than its unscrolled place, first
// after a vertical scroll and then after a sideways one too.
TEST_F(DevicesTest, ANewCardGoesRightUnderTheLastOneAsTheScrolledColumnStands) {
    Run([&](CVantorDlg& dlg) {
        for (int i = 0; i < 8; ++i) ChooseFromMenu(dlg, IDC_BTN_DEVICE, 2520);  // taller than the column
        const CRect unscrolled = CardRect(dlg, 7);
        TurnWheel(dlg, -3);
        // Three notches move the cards 72 pixels up, 24 per notch.
        ASSERT_EQ(CardRect(dlg, 7), CRect(unscrolled.left, unscrolled.top - 72, unscrolled.right, unscrolled.bottom - 72));
        ChooseFromMenu(dlg, IDC_BTN_DEVICE, 2521);
        EXPECT_EQ(CardRect(dlg, 8).TopLeft(), CPoint(4, CardRect(dlg, 7).bottom + 4));
        EXPECT_EQ(dlg.NextCardPoint(), CPoint(4, CardRect(dlg, 8).bottom + 4));

        TurnWheel(dlg, 1, MK_CONTROL);
        // One Ctrl notch up moves the column right by 24, so the left edge goes from 4 to 28.
        ASSERT_EQ(CardRect(dlg, 8).left, 28);
        // A found device is placed by the same rule as a demonstration card from the menu.
        dlg.AddFoundDevice(Record(TransportNetwork, 1, {10, 0, 0, 5}, "Hall", "Stage", 3));
        EXPECT_EQ(CardRect(dlg, 9).TopLeft(), CPoint(28, CardRect(dlg, 8).bottom + 4));

        // Scrolled back to the top, the column goes on from where it stands again.
        TurnWheel(dlg, 20);
        ClickClose(Card(dlg, 9));
        ProcessPendingEvents();
        // Twenty notches bring the column back to the top, but the sideways offset stays, so the
        // card added after closing card 9 takes x 28 again.
        ChooseFromMenu(dlg, IDC_BTN_DEVICE, 2520);
        EXPECT_EQ(CardRect(dlg, 0).top, 4);
        EXPECT_EQ(CardRect(dlg, 9).TopLeft(), CPoint(28, CardRect(dlg, 8).bottom + 4));
    });
}

// The card's frame shows its whole bottom line, under the slider too, red while its
// card is selected.
TEST_F(DevicesTest, TheCardFrameShowsItsWholeBottomLine) {
    // Card 0 is selected so its frame line is red, card 1's is not; either way the line has to
    // differ from the card's background at (0, 0).
    Run([&](CVantorDlg& dlg) {
        ChooseFromMenu(dlg, IDC_BTN_DEVICE, 2520);
        ChooseFromMenu(dlg, IDC_BTN_DEVICE, 2520);
        ClickCard(Card(dlg, 0));
        for (int i : {0, 1}) {
            CDevice_Dlg& card = Card(dlg, i);
            CWnd* frame = card.GetDlgItem(IDC_CARD_FRAME);
            CRect r = ScreenRect(frame);
            card.ScreenToClient(&r);
            const COLORREF line = input::Pixel(frame, 0, r.Height() - 1);  // its bottom left corner
            if (i == 0) {
                EXPECT_EQ(line, RGB(255, 0, 0));
            }
            EXPECT_NE(line, input::Pixel(&card, 0, 0)) << i;
            std::vector<int> broken;
            // ShownPixel reads what the card shows, child windows included, so a slider drawn
            // across the line shows up as broken pixels.
            for (int x = r.left; x < r.right; ++x) {
                if (input::ShownPixel(&card, x, r.bottom - 1) != line) broken.push_back(x);
            }
            // The message is streamed only when the expectation fails, so front() is reached only
            // with at least one broken pixel.
            EXPECT_TRUE(broken.empty()) << "card " << i << ": " << broken.size() << " pixels from x " << broken.front();
        }
    });
}

TEST_F(DevicesTest, AClickSelectsOneCardAtATimeAndClosingTheSelectedLeavesNoneSelectedOrShown) {
    Run([&](CVantorDlg& dlg) {
        ChooseFromMenu(dlg, IDC_BTN_DEVICE, 2520);
        ChooseFromMenu(dlg, IDC_BTN_DEVICE, 2521);
        CDevice* first = dlg.Devices().GetAt(0);
        CDevice* second = dlg.Devices().GetAt(1);
        // Nothing is selected after adding, so no panel shows.
        EXPECT_FALSE(Panel(dlg)->IsWindowVisible());
        ClickCard(first->GetCard());
        EXPECT_EQ(dlg.SelectedDevice(), first);
        EXPECT_TRUE(Panel(dlg)->IsWindowVisible());  // the first device's panel
        EXPECT_TRUE(FramedRed(first->GetCard()));
        ClickCard(second->GetCard());
        EXPECT_EQ(dlg.SelectedDevice(), second);
        EXPECT_EQ(first->IsSelected(), 0);
        EXPECT_EQ(second->IsSelected(), 1);
        // Panel finds the first device's panel here, so selecting the second hides it.
        EXPECT_FALSE(Panel(dlg)->IsWindowVisible());
        EXPECT_FALSE(FramedRed(first->GetCard()));
        EXPECT_TRUE(FramedRed(second->GetCard()));
        ClickClose(second->GetCard());
        ProcessPendingEvents();
        ASSERT_EQ(dlg.Devices().GetSize(), 1);
        EXPECT_EQ(dlg.SelectedDevice(), nullptr);
        EXPECT_FALSE(Panel(dlg)->IsWindowVisible());
    });
}

// Without a selection neither button opens a menu or a window; once a card is selected, the model
// 15 card's Group menu offers only the input entry, a model 2 card offers both, and each chosen
// entry opens one window.
TEST_F(DevicesTest, GroupAndPresetsWaitForASelectionAndTheSpeechEnhancerOffersOnlyTheInput) {
    Run([&](CVantorDlg& dlg) {
        ChooseFromMenu(dlg, IDC_BTN_DEVICE, 2530);  // model 15
        ChooseFromMenu(dlg, IDC_BTN_DEVICE, 2520);
        int modals = 0;
        SetModalHandler([&](CDialog& d) {
            ++modals;
            d.EndDialog(IDCANCEL);
        });
        bool menuShown = false;
        SetMenuHandler([&](const CMenu&, CWnd*) {
            menuShown = true;
            // Returning 0 chooses no entry.
            return 0u;
        });
        ClickMiddle(dlg.GetDlgItem(IDC_BTN_GROUP));
        ClickMiddle(dlg.GetDlgItem(IDC_BTN_PRESETS));
        EXPECT_FALSE(menuShown);
        EXPECT_EQ(modals, 0);

        ClickCard(Card(dlg, 0));
        EXPECT_EQ(ChooseFromMenu(dlg, IDC_BTN_GROUP, ID_INPUT_GROUP), (std::map<UINT, std::string>{{2640, "Input->Group"}}));
        EXPECT_EQ(modals, 1);  // the input linking window
        ClickCard(Card(dlg, 1));
        EXPECT_EQ(ChooseFromMenu(dlg, IDC_BTN_GROUP, ID_OUTPUT_GROUP),
                  (std::map<UINT, std::string>{{2640, "Input->Group"}, {2641, "Output->Group"}}));
        EXPECT_EQ(modals, 2);
        ClickMiddle(dlg.GetDlgItem(IDC_BTN_PRESETS));
        EXPECT_EQ(modals, 3);
        // Device and channel management each open one window; channel copy opens none here.
        ChooseFromMenu(dlg, IDC_BTN_DEVICE, ID_DEVICE_MANAGE);
        ChooseFromMenu(dlg, IDC_BTN_DEVICE, ID_CHANNEL_MANAGE);
        EXPECT_EQ(modals, 5);
        ChooseFromMenu(dlg, IDC_BTN_DEVICE, ID_CHANNEL_COPY);
        EXPECT_EQ(modals, 5);
    });
}

// A selected device's editor fills the window right of the cards and below the
// buttons: clicks on the buttons still reach them and open their menus, and every
// editor window opens clear of them.
TEST_F(DevicesTest, WithAnEditorShownTheButtonsTakeTheirClicksAndNoEditorWindowCoversThem) {
    Run([&](CVantorDlg& dlg) {
        ChooseFromMenu(dlg, IDC_BTN_DEVICE, 2520);
        ClickCard(Card(dlg, 0));
        ASSERT_TRUE(Panel(dlg)->IsWindowVisible());
        // The buttons' screen rectangles are taken while the panel shows, to compare with every
        // editor window opened below.
        std::vector<CRect> buttons;
        for (UINT id : {IDC_BTN_DEVICE, IDC_BTN_PRESETS, IDC_BTN_GROUP}) buttons.push_back(ScreenRect(dlg.GetDlgItem(id)));
        std::vector<CRect> editorWindows{ScreenRect(Panel(dlg))};

        std::vector<std::string> menus;  // the first entry of each menu opened
        UINT choice = 0;
        SetMenuHandler([&](const CMenu& menu, CWnd*) {
            menus.push_back(menu.Items().front().text);
            return choice;
        });
        SetModalHandler([&](CDialog& d) {
            editorWindows.push_back(ScreenRect(&d));
            d.EndDialog(IDCANCEL);
        });
        // Presets opens a window rather than a menu, so three clicks give two menus and one
        // window; choice 0 leaves the menus with nothing chosen.
        for (UINT id : {IDC_BTN_DEVICE, IDC_BTN_GROUP, IDC_BTN_PRESETS}) ClickWhereShown(dlg, id);
        EXPECT_EQ(menus, (std::vector<std::string>{"Device demo", "Input->Group"}));
        EXPECT_EQ(editorWindows.size(), 2u);  // the panel and the presets window

        for (UINT command : {ID_DEVICE_MANAGE, ID_CHANNEL_MANAGE}) {
            choice = command;
            ClickWhereShown(dlg, IDC_BTN_DEVICE);
        }
        for (UINT command : {ID_INPUT_GROUP, ID_OUTPUT_GROUP}) {
            choice = command;
            ClickWhereShown(dlg, IDC_BTN_GROUP);
        }
        // The panel, the presets window and the four windows opened through the menus.
        ASSERT_EQ(editorWindows.size(), 6u);
        for (const CRect& editor : editorWindows) {
            for (const CRect& button : buttons) EXPECT_FALSE(Overlap(editor, button)) << editor.top << " " << button.bottom;
        }
        // Opening the editor windows leaves the card selected.
        EXPECT_TRUE(Card(dlg, 0).IsSelected());
    });
}

// The language is read again at each opening, so switching it mid-run changes the next menus; the
// FIR entries show the same text in both languages.
TEST_F(DevicesTest, MenuTextsFollowTheLanguageAtEveryOpeningAndTheFirModelsKeepTheirEnglish) {
    Run([&](CVantorDlg& dlg) {
        auto english = ChooseFromMenu(dlg, IDC_BTN_DEVICE, 0);
        EXPECT_EQ(english[0], "Device demo");
        EXPECT_EQ(english[2520], "8X8");
        EXPECT_EQ(english[2530], "AI SPEECH ENHANCER)");
        EXPECT_EQ(english[2549], "2X4FIR");
        EXPECT_EQ(english[ID_DEVICE_MANAGE], "Device Manage");
        EXPECT_EQ(english[ID_CHANNEL_MANAGE], "Channel Manage");
        EXPECT_EQ(english[ID_CHANNEL_COPY], "Channel Copy");
        ChooseFromMenu(dlg, IDC_BTN_DEVICE, 2520);
        ClickCard(Card(dlg, 0));
        EXPECT_EQ(ChooseFromMenu(dlg, IDC_BTN_GROUP, 0)[2641], "Output->Group");

        SetLanguage("zh_CN.UTF-8");
        auto chinese = ChooseFromMenu(dlg, IDC_BTN_DEVICE, 0);
        EXPECT_EQ(chinese[0], "设备演示");
        EXPECT_EQ(chinese[2520], "8进8出");
        EXPECT_EQ(chinese[2530], "语音降噪器");
        EXPECT_EQ(chinese[2540], "8X8FIR");
        EXPECT_EQ(chinese[2549], "2X4FIR");
        EXPECT_EQ(chinese[ID_DEVICE_MANAGE], "设备管理");
        EXPECT_EQ(chinese[ID_CHANNEL_COPY], "通道拷贝");
        const auto group = ChooseFromMenu(dlg, IDC_BTN_GROUP, 0);
        EXPECT_EQ(group, (std::map<UINT, std::string>{{2640, "输入联调"}, {2641, "输出联调"}}));
    });
}

// Per-language expectations: the card's line prefixes, the group line whole, the serial port
// line's prefix, and the link button's two texts.
struct CardTextCase {
    const char* locale;
    const char* name;
    const char* location;
    const char* group;
    const char* serial;
    const char* offline;
    const char* online;
};

void PrintTo(const CardTextCase& c, std::ostream* out) { *out << c.locale; }

class CardTexts : public DevicesTest, public ::testing::WithParamInterface<CardTextCase> {};

// All three records share address and name but differ in the last id byte, so each makes its own
// card; only the network card shows the address line, the others show a port line with the address
// in brackets.
TEST_P(CardTexts, NetworkSerialAndUsbRecordsShowTheirLinesInTheLanguage) {
    const CardTextCase& c = GetParam();
    SetLanguage(c.locale);
    Run([&](CVantorDlg& dlg) {
        dlg.AddFoundDevice(Record(TransportNetwork, 1, {192, 168, 1, 20}, "Hall", "Stage", 3));
        dlg.AddFoundDevice(Record(TransportSerial, 2, {192, 168, 1, 20}, "Hall", "Stage", 3));
        dlg.AddFoundDevice(Record(TransportUsb, 3, {192, 168, 1, 20}, "Hall", "Stage", 3));
        CDevice_Dlg& network = Card(dlg, 0);
        EXPECT_EQ(network.GetDlgItemText(IDC_CARD_NAME), std::string(c.name) + "Hall");
        EXPECT_EQ(network.GetDlgItemText(IDC_CARD_LOCATION), std::string(c.location) + "Stage");
        EXPECT_EQ(network.GetDlgItemText(IDC_CARD_GROUP), c.group);
        EXPECT_EQ(network.GetDlgItemText(IDC_CARD_ADDRESS), "192.168.1.20");
        EXPECT_TRUE(network.GetDlgItem(IDC_CARD_ADDRESS)->IsWindowVisible());
        EXPECT_FALSE(network.GetDlgItem(IDC_CARD_PORT)->IsWindowVisible());
        EXPECT_EQ(network.GetDlgItemText(IDC_CARD_LINK), c.offline);
        // 300 comes from the record's two level bytes.
        EXPECT_EQ(static_cast<CNumEdit*>(network.GetDlgItem(IDC_CARD_LEVEL))->GetValue(), 300);
        for (int i : {1, 2}) {
            CDevice_Dlg& card = Card(dlg, i);
            EXPECT_FALSE(card.GetDlgItem(IDC_CARD_ADDRESS)->IsWindowVisible()) << i;
            EXPECT_TRUE(card.GetDlgItem(IDC_CARD_PORT)->IsWindowVisible()) << i;
        }
        EXPECT_EQ(Card(dlg, 1).GetDlgItemText(IDC_CARD_PORT), std::string(c.serial) + "192.168.1.20]");
        EXPECT_EQ(Card(dlg, 2).GetDlgItemText(IDC_CARD_PORT), "USB[192.168.1.20]");
    });
}

// A network processor played by procsim on loopback. Whatever ends the link (the
// processor falling silent, a connect that fails), the link button says so.
TEST_P(CardTexts, LinkButtonSaysOfflineOnceTheProcessorFallsSilentAndAfterAFailedReconnect) {
    SetLanguage(GetParam().locale);
    // The id 42424242420A is what Record builds for 0x0A, so the found record and the simulator's
    // processor match.
    const std::vector<std::string> hall{"--bind", "127.0.0.1", "--port", "8234", "--device",
                                        "id=42424242420A,model=2,ip=127.0.0.1,name=Hall"};
    auto procsim = std::make_unique<CProcsim>(hall);
    // The card's link needs the simulator ready on 8234 first.
    ASSERT_EQ(procsim->WaitReady(), 8234);
    Run([&](CVantorDlg& dlg) {
        dlg.AddFoundDevice(Record(TransportNetwork, 0x0A, {127, 0, 0, 1}, "Hall", "Stage", 3));
        CDevice_Dlg& card = Card(dlg, 0);
        // Online or offline shows in the link text, the mute button's enabled state and the link
        // button's active state together.
        const auto expectLink = [&](bool up, const char* when) {
            EXPECT_EQ(card.GetDlgItemText(IDC_CARD_LINK), up ? GetParam().online : GetParam().offline) << when;
            EXPECT_EQ(card.GetDlgItem(IDC_CARD_MUTE)->IsWindowEnabled() != 0, up) << when;
            EXPECT_EQ(static_cast<CColorButton*>(card.GetDlgItem(IDC_CARD_LINK))->GetActive() != 0, up) << when;
        };
        // A link click while the simulator answers brings the card online.
        ClickLink(card);
        expectLink(true, "linked");
        procsim->Stop(SIGTERM);
        ClockAdvance(6000);  // three checks two seconds apart, none answered
        ProcessPendingEvents();
        expectLink(false, "silent");

        procsim = std::make_unique<CProcsim>(hall);
        ASSERT_EQ(procsim->WaitReady(), 8234);
        ClickLink(card);
        expectLink(true, "linked again");
        // Stopped while the card still reads online, so the next click's connect has nothing to
        // reach.
        procsim->Stop(SIGTERM);
        ClickLink(card);
        expectLink(false, "reconnect failed");
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, CardTexts,
                         ::testing::Values(CardTextCase{"C.UTF-8", "Name:", "Location:", "Group:3", "Serial[", "Offline", "Online"},
                                           CardTextCase{"zh_CN.UTF-8", "名称:", "位置:", "分组：3", "串口[", "未连接", "已连接"}),
                         [](const auto& info) { return info.index == 0 ? "English" : "Chinese"; });

// A demonstration card's controls stay disabled until its link click succeeds, and that click also
// selects the device.
TEST_F(DevicesTest, ALinkedDemonstrationCardMutesAndTakesItsLevelFromTheNumberBox) {
    Run([&](CVantorDlg& dlg) {
        ChooseFromMenu(dlg, IDC_BTN_DEVICE, 2520);
        CDevice_Dlg& card = Card(dlg, 0);
        CWnd* mute = card.GetDlgItem(IDC_CARD_MUTE);
        auto* level = static_cast<CNumEdit*>(card.GetDlgItem(IDC_CARD_LEVEL));
        EXPECT_FALSE(mute->IsWindowEnabled());
        EXPECT_FALSE(level->IsWindowEnabled());
        ClickLink(card);
        EXPECT_EQ(dlg.SelectedDevice(), dlg.Devices().GetAt(0));
        EXPECT_EQ(card.GetDlgItemText(IDC_CARD_LINK), "Online");
        EXPECT_EQ(Panel(dlg)->GetDlgItemText(IDC_PANEL_LINK), "Online");
        ASSERT_TRUE(mute->IsWindowEnabled());
        ASSERT_TRUE(level->IsWindowEnabled());
        EXPECT_TRUE(static_cast<CBitmapSlider*>(card.GetDlgItem(IDC_CARD_SLIDER))->IsEnabled());

        DeviceData& data = *dlg.Devices().GetAt(0)->GetData();
        // The mute button flips the card switch byte of the device's info block and its checked
        // state follows; a second click restores both.
        const std::uint8_t before = data.Info[offsetof(DeviceInfoBlock, CardSwitch)];
        ClickMiddle(mute);
        EXPECT_NE(data.Info[offsetof(DeviceInfoBlock, CardSwitch)], before);
        EXPECT_EQ(static_cast<CBitButton*>(mute)->GetChecked(), before == 0);
        ClickMiddle(mute);
        EXPECT_EQ(data.Info[offsetof(DeviceInfoBlock, CardSwitch)], before);
        EXPECT_EQ(static_cast<CBitButton*>(mute)->GetChecked(), before != 0);

        input::Focus(level);
        level->SetSel(0, -1);
        input::Type(level, "0.0");
        input::Key(level, VK_RETURN);
        ProcessPendingEvents();
        // << binds tighter than |, so this reads the level low byte first: 600 is 0x0258, stored
        // as 0x58 then 0x02.
        EXPECT_EQ(data.Info[offsetof(DeviceInfoBlock, CardLevel)] | data.Info[offsetof(DeviceInfoBlock, CardLevel) + 1] << 8, 600);
        // The slider moves to the same raw value the info block holds.
        EXPECT_EQ(static_cast<CBitmapSlider*>(card.GetDlgItem(IDC_CARD_SLIDER))->GetPos(), 600);

        // Enter and Escape inside the card neither close nor hide anything.
        input::Focus(level);
        // Escape in the number box leaves card and main window open and moves focus to the main
        // window.
        input::Key(level, VK_ESCAPE);
        ProcessPendingEvents();
        EXPECT_TRUE(card.IsWindowVisible());
        EXPECT_TRUE(dlg.ContinueModal());
        EXPECT_EQ(CWnd::GetFocus(), &dlg);
    });
}

// The management window's modal handler changes name and group and presses OK; the card's location
// line, left alone, still reads Stage.
TEST_F(DevicesTest, NewTextsFromTheDeviceManagementWindowReachTheCard) {
    Run([&](CVantorDlg& dlg) {
        dlg.AddFoundDevice(Record(TransportNetwork, 1, {10, 0, 0, 5}, "Hall", "Stage", 3));
        ClickCard(Card(dlg, 0));
        SetModalHandler([](CDialog& d) {
            d.SetDlgItemText(IDC_DEV_NAME, "Lobby");
            d.SetDlgItemText(IDC_DEV_GROUP, "7");
            ClickMiddle(d.GetDlgItem(IDOK));
        });
        ChooseFromMenu(dlg, IDC_BTN_DEVICE, ID_DEVICE_MANAGE);
        EXPECT_EQ(Card(dlg, 0).GetDlgItemText(IDC_CARD_NAME), "Name:Lobby");
        EXPECT_EQ(Card(dlg, 0).GetDlgItemText(IDC_CARD_LOCATION), "Location:Stage");
        EXPECT_EQ(Card(dlg, 0).GetDlgItemText(IDC_CARD_GROUP), "Group:7");
    });
}

// Run is called once per locale, each time with a new main window; the serial record's link click
// fails and leaves the device's Online flag at 0.
TEST_F(DevicesTest, AFailedLinkLeavesTheCardOfflineAndItsControlsDisabled) {
    for (const char* locale : {"C.UTF-8", "zh_CN.UTF-8"}) {
        SetLanguage(locale);
        Run([&](CVantorDlg& dlg) {
            dlg.AddFoundDevice(Record(TransportSerial, 2, {192, 168, 1, 20}, "Hall", "Stage", 3));
            CDevice_Dlg& card = Card(dlg, 0);
            ClickLink(card);
            EXPECT_EQ(card.GetDlgItemText(IDC_CARD_LINK), std::string(locale)[0] == 'C' ? "Offline" : "未连接");
            EXPECT_FALSE(card.GetDlgItem(IDC_CARD_MUTE)->IsWindowEnabled());
            EXPECT_FALSE(card.GetDlgItem(IDC_CARD_LEVEL)->IsWindowEnabled());
            EXPECT_EQ(dlg.Devices().GetAt(0)->GetData()->Online, 0);
        });
    }
}

}  // namespace
