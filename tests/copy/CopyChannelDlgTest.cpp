// The channel copy dialog, driven by real input between demonstration devices that
// are linked to their built-in processors.
#include "Channel_Params.h"
#include "Copy_Channel_Dlg.h"
#include "DataConver_Text.h"
#include "Device.h"
#include "DeviceS.h"
#include "FoundDevice.h"
#include "Main_Window.h"
#include "platform/App.h"
#include "platform/GdiPlus.h"
#include "platform/Input.h"
#include "platform/UiHooks.h"
#include "vantor/VantorResources.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Machine type codes passed to SetMachine_Type. The tests show their channel counts: 8x8 has eight
// inputs, 4x8 has four inputs and eight outputs, and 2x4 has two inputs and four outputs.
constexpr std::uint16_t kModel8x8 = 2;
constexpr std::uint16_t kModel4x8 = 1;
constexpr std::uint16_t kModel2x4 = 3;

using Bytes = std::vector<std::uint8_t>;

// Copies raw bytes, so whole channel blocks and the copy record's flag arrays can be compared byte
// for byte and a stray change anywhere shows up.
Bytes BytesOf(const void* at, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(at);
    return {p, p + size};
}

// Sets LANG for one scope; LC_ALL and LC_MESSAGES are cleared so that LANG decides.
class CLanguage {
public:
    // Every one of the three variables is saved before any is unset. LANG is then set last, so the
    // destructor can restore each to its earlier value, or to unset if it had none.
    explicit CLanguage(const char* lang) {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* old = std::getenv(name);
            m_saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            unsetenv(name);
        }
        setenv("LANG", lang, 1);
    }
    // Restores in saved order. A nullopt entry means the variable was absent before, so it is
    // unset again rather than set to an empty string.
    ~CLanguage() {
        for (const auto& [name, value] : m_saved) {
            if (value) setenv(name, value->c_str(), 1);
            else unsetenv(name);
        }
    }

private:
    // Pairs a variable name with its value before construction; nullopt marks a variable that did
    // not exist.
    std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

// One demonstration device as a test describes it: machine type, device name, four IPv4 bytes, and
// whether AddDevice opens its link.
struct DeviceSetup {
    std::uint16_t model;
    const char* name;
    std::array<std::uint8_t, 4> ip;
    bool online;
};

// Builds a bare main window and a device table for each test; the dialog runs modally with its
// body driven from the modal handler.
class CopyChannelTest : public ::testing::Test {
protected:
    // Resources are registered and GDI+ started before the main window is created. g_pMainDlg
    // points at it so code that looks up the main window finds this one, and input is activated on
    // it before any dialog takes over.
    void SetUp() override {
        platform::InitApplication();
        platform::RegisterResources(&VantorResources());
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_gdiplus, &input, nullptr);
        m_main.Create("CopyTestMain", "", WS_POPUP, CRect(0, 0, 1366, 726), nullptr, 0);
        g_pMainDlg = &m_main;
        platform::input::Activate(&m_main);
    }

    // Runs roughly in reverse of SetUp. Devices are destroyed before the main window because their
    // cards were created with m_main as parent, and hooks are cleared so a later test gets no
    // stale modal handler.
    void TearDown() override {
        platform::ClearUiHooks();
        m_devices.clear();
        g_pMainDlg = nullptr;
        m_main.DestroyWindow();
        Gdiplus::GdiplusShutdown(m_gdiplus);
        platform::UnregisterResources(&VantorResources());
    }

    // A demonstration device of the table as the main window makes one; an online one
    // is linked to its built-in processor. The channels it has are named "<name> i<c>" and
    // "<name> o<c>"; the others keep empty names.
    CDevice& AddDevice(const DeviceSetup& setup) {
        // Ownership stays in m_devices; m_table only receives the raw pointer, so the device must
        // outlive the table's use of it until TearDown clears the vector.
        auto device = std::make_unique<CDevice>();
        device->GetCard().Create(IDD_DEVICE_CARD, &m_main);
        device->Bind(CPoint(200, 40));
        // Setting the machine type first decides InputCount and OutputCount, which the name loops
        // below rely on.
        device->GetEditor().SetMachine_Type(setup.model);
        DeviceData& data = *device->GetData();
        std::memcpy(data.Info + offsetof(DeviceInfoBlock, IpAddress), setup.ip.data(), 4);
        // Names are fixed 20-byte fields. An empty name leaves the field empty, which the lists
        // show as "Device".
        Set_Fixed_String(data.Info + offsetof(DeviceInfoBlock, DeviceName), 20, setup.name);
        // Gives each channel a name such as "Hall i0", so list entries and target labels reveal
        // which device they came from.
        for (int c = 0; c < data.InputCount; ++c) {
            Set_Fixed_String(data.InputNames[c], 16, std::string(setup.name) + " i" + std::to_string(c));
        }
        for (int c = 0; c < data.OutputCount; ++c) {
            Set_Fixed_String(data.OutputNames[c], 16, std::string(setup.name) + " o" + std::to_string(c));
        }
        if (setup.online) {
            // A return of 1 means the link to the built-in processor came up; only linked devices
            // reach the online list.
            EXPECT_EQ(device->GetEditor().OpenConnect("", nullptr), 1);
        }
        m_table.AddDevice(device.get());
        m_devices.push_back(std::move(device));
        return *m_devices.back();
    }

    // Rebuilds the online list, selects the device and runs the dialog with body.
    intptr_t RunDialog(CDevice& selected, const std::function<void(CDialog&)>& body) {
        // The selection flag and the online list must both be in place before the dialog is built,
        // since it picks its initial entries from them.
        selected.Select(1);
        EXPECT_TRUE(m_table.BuildOnlineList());
        // DoModal calls this handler with the live dialog, so body runs while the dialog is modal
        // and can inspect it after its initialisation.
        platform::SetModalHandler([&](CDialog& dialog) {
            platform::input::Activate(&dialog);
            body(dialog);
            if (dialog.ContinueModal()) dialog.EndDialog(IDABORT);  // a failed test must not hang
        });
        CCopy_Channel_Dlg dialog(m_table, &m_main);
        // Returns the code passed to EndDialog: IDOK, IDCANCEL, or IDABORT from the guard above.
        return dialog.DoModal();
    }

    // Fails the test on a hidden control so a test never clicks something a user could not reach;
    // the click lands on the control's centre.
    static void Press(CDialog& dialog, UINT id) {
        CWnd* control = dialog.GetDlgItem(static_cast<int>(id));
        ASSERT_TRUE(control->IsWindowVisible()) << id;
        CRect r;
        control->GetClientRect(&r);
        platform::input::Click(control, r.CenterPoint());
    }

    // Chooses an entry of a drop-down list with the keyboard.
    static void Choose(CDialog& dialog, UINT id, int index) {
        CWnd* list = dialog.GetDlgItem(static_cast<int>(id));
        platform::input::Focus(list);
        platform::input::Key(list, VK_HOME);
        for (int k = 0; k < index; ++k) platform::input::Key(list, VK_DOWN);
    }

    static CComboBox* List(CDialog& dialog, UINT id) {
        return static_cast<CComboBox*>(dialog.GetDlgItem(static_cast<int>(id)));
    }

    static std::vector<std::string> Entries(CDialog& dialog, UINT id) {
        std::vector<std::string> entries;
        for (int i = 0; i < List(dialog, id)->GetCount(); ++i) entries.push_back(List(dialog, id)->GetLBText(i));
        return entries;
    }

    static bool Checked(CDialog& dialog, UINT id) {
        return static_cast<CButton*>(dialog.GetDlgItem(static_cast<int>(id)))->GetCheck() == BST_CHECKED;
    }

    static bool Shown(CDialog& dialog, UINT id) { return dialog.GetDlgItem(static_cast<int>(id))->IsWindowVisible(); }

    // Target check boxes have consecutive IDs from IDC_COPY_TARGET_FIRST, one per channel 0 to 7;
    // parameter boxes follow the same scheme.
    static UINT Target(int c) { return IDC_COPY_TARGET_FIRST + static_cast<UINT>(c); }
    static UINT Param(int k) { return IDC_COPY_PARAM_FIRST + static_cast<UINT>(k); }

    // The visible target boxes and their texts.
    static std::vector<std::string> TargetBoxes(CDialog& dialog) {
        std::vector<std::string> boxes;
        // Only visible boxes count, so the result's length is the number of target channels the
        // dialog offers.
        for (int c = 0; c < 8; ++c) {
            if (Shown(dialog, Target(c))) boxes.push_back(dialog.GetDlgItemText(static_cast<int>(Target(c))));
        }
        return boxes;
    }

    // The whole channel parameter block of a device, for checking that a copy touched exactly what
    // it should.
    static Bytes Block(CDevice& device) { return BytesOf(device.GetData()->ChannelParams, sizeof(ChannelBlock)); }

    CWnd m_main;
    CDeviceS m_table;
    std::vector<std::unique_ptr<CDevice>> m_devices;
    ULONG_PTR m_gdiplus = 0;
};

TEST_F(CopyChannelTest, ListsHoldTheOnlineDevicesWithTheSelectedOneChosenInBoth) {
    // Away is offline, so the lists hold three devices and the unnamed one, added third, is entry
    // 1 in both lists.
    AddDevice({kModel8x8, "Hall", {10, 0, 0, 5}, true});
    AddDevice({kModel4x8, "Away", {10, 0, 0, 6}, false});
    CDevice& unnamed = AddDevice({kModel2x4, "", {10, 0, 0, 255}, true});
    AddDevice({kModel4x8, "Stage", {192, 168, 1, 20}, true});

    RunDialog(unnamed, [&](CDialog& dialog) {
        // Entries read "<name>[<ip>]"; the empty name appears as "Device".
        const std::vector<std::string> expected{"Hall[10.0.0.5]", "Device[10.0.0.255]", "Stage[192.168.1.20]"};
        EXPECT_EQ(Entries(dialog, IDC_COPY_SRC_DEVICE), expected);
        EXPECT_EQ(Entries(dialog, IDC_COPY_DST_DEVICE), expected);
        EXPECT_EQ(List(dialog, IDC_COPY_SRC_DEVICE)->GetCurSel(), 1);
        EXPECT_EQ(List(dialog, IDC_COPY_DST_DEVICE)->GetCurSel(), 1);
        // Opens in the input direction on the selected device's first channel.
        EXPECT_TRUE(Checked(dialog, IDC_COPY_INPUT));
        EXPECT_FALSE(Checked(dialog, IDC_COPY_OUTPUT));
        EXPECT_EQ(Entries(dialog, IDC_COPY_SRC_CHANNEL), (std::vector<std::string>{"i0", "i1"}));
        EXPECT_EQ(List(dialog, IDC_COPY_SRC_CHANNEL)->GetCurSel(), 0);
        EXPECT_EQ(TargetBoxes(dialog), (std::vector<std::string>{"i0", "i1"}));
        Press(dialog, IDCANCEL);
    });
}

// The main window opens the dialog only for an online selection; without one the
// lists choose nothing and a copy has no target.
TEST_F(CopyChannelTest, WithoutASelectedOnlineDeviceNothingIsChosenOrSent) {
    CDevice& offline = AddDevice({kModel8x8, "Away", {10, 0, 0, 5}, false});
    CDevice& online = AddDevice({kModel8x8, "Hall", {10, 0, 0, 6}, true});
    // The target's block is captured before the dialog so it can be shown unchanged after OK.
    const Bytes before = Block(online);
    const intptr_t result = RunDialog(offline, [&](CDialog& dialog) {
        EXPECT_EQ(Entries(dialog, IDC_COPY_SRC_DEVICE), (std::vector<std::string>{"Hall[10.0.0.6]"}));
        // -1 means no entry is chosen: the selected device is offline and absent from the list.
        EXPECT_EQ(List(dialog, IDC_COPY_SRC_DEVICE)->GetCurSel(), -1);
        EXPECT_EQ(List(dialog, IDC_COPY_SRC_CHANNEL)->GetCount(), 0);
        EXPECT_TRUE(TargetBoxes(dialog).empty());
        Press(dialog, IDC_COPY_ALL_PARAMS);
        Press(dialog, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Block(online), before);
    // With no destination chosen, the copy record gets no target block.
    EXPECT_EQ(g_CopyChannelData.TargetBlock, nullptr);
}

TEST_F(CopyChannelTest, CaptionsFollowTheLanguage) {
    CDevice& device = AddDevice({kModel8x8, "Hall", {10, 0, 0, 5}, true});
    struct Case {
        const char* lang;
        std::vector<std::pair<UINT, std::string>> texts;
    };
    const Case cases[] = {
        {"C.UTF-8",
         {{0, "Channel Copy"}, {IDC_COPY_DIR_LABEL, "Input / Output"}, {IDC_COPY_PARAMS_LABEL, "Paramenters"},
          {IDC_COPY_ALL_TARGETS, "All"}, {Param(0), "Gain"}, {Param(8), "NosieGate"}, {Param(10), "DEQ"},
          {IDOK, "Copy"}, {IDCANCEL, "Close"}}},
        {"zh_CN.UTF-8",
         {{0, "通道拷贝"}, {IDC_COPY_SRC_DEVICE_LABEL, "请选择源设备"}, {IDC_COPY_ALL_PARAMS, "全选"},
          {Param(0), "增益"}, {Param(8), "噪声门"}, {Param(9), "反馈抑制"}, {IDOK, "拷贝"}, {IDCANCEL, "关闭"}}},
    };
    for (const Case& c : cases) {
        // Scoped to the loop body, so each language is restored before the next case sets its own.
        CLanguage language(c.lang);
        RunDialog(device, [&](CDialog& dialog) {
            for (const auto& [id, text] : c.texts) {
                const std::string shown = id == 0 ? dialog.GetWindowText() : dialog.GetDlgItemText(static_cast<int>(id));
                EXPECT_EQ(shown, text) << c.lang << " " << id;
            }
            Press(dialog, IDCANCEL);
        });
    }
}

TEST_F(CopyChannelTest, EmptyChannelNamesShowTheDefaultNames) {
    CDevice& device = AddDevice({kModel8x8, "Hall", {10, 0, 0, 5}, true});
    // Blanks the third input's and third output's names to reach the fallback labels.
    Clear_Fixed_String(device.GetData()->InputNames[2], 16);
    Clear_Fixed_String(device.GetData()->OutputNames[2], 16);
    RunDialog(device, [&](CDialog& dialog) {
        // An empty third input name is shown as "In C", in both the source list and the target
        // box.
        EXPECT_EQ(List(dialog, IDC_COPY_SRC_CHANNEL)->GetLBText(2), "In C");
        EXPECT_EQ(dialog.GetDlgItemText(static_cast<int>(Target(2))), "In C");
        Press(dialog, IDC_COPY_OUTPUT);
        // The empty third output name falls back to "Out3" instead, and switching direction
        // relabels both places.
        EXPECT_EQ(List(dialog, IDC_COPY_SRC_CHANNEL)->GetLBText(2), "Out3");
        EXPECT_EQ(dialog.GetDlgItemText(static_cast<int>(Target(2))), "Out3");
        Press(dialog, IDCANCEL);
    });
}

TEST_F(CopyChannelTest, OutputsHideTheInputOnlyParametersAndRefillTheSourceChannels) {
    CDevice& source = AddDevice({kModel2x4, "Src", {10, 0, 0, 5}, true});
    AddDevice({kModel4x8, "Dst", {10, 0, 0, 6}, true});
    RunDialog(source, [&](CDialog& dialog) {
        // Entry 1 is Dst, which has four inputs. The source Src has two, so boxes 2 and 3 use the
        // default names "In C" and "In D".
        Choose(dialog, IDC_COPY_DST_DEVICE, 1);
        EXPECT_EQ(TargetBoxes(dialog), (std::vector<std::string>{"Src i0", "Src i1", "In C", "In D"}));
        // Checked in the input direction so the hidden-not-cleared rule below can be seen after
        // switching to outputs.
        Press(dialog, Param(9));
        Press(dialog, IDC_COPY_OUTPUT);

        EXPECT_EQ(dialog.GetDlgItemText(static_cast<int>(Param(8))), "Limit");
        EXPECT_FALSE(Shown(dialog, Param(9)));
        EXPECT_FALSE(Shown(dialog, Param(10)));
        EXPECT_TRUE(Checked(dialog, Param(9)));  // hidden, not cleared
        EXPECT_EQ(Entries(dialog, IDC_COPY_SRC_CHANNEL), (std::vector<std::string>{"Src o0", "Src o1", "Src o2", "Src o3"}));
        // Eight target outputs labelled from the source, which has four.
        EXPECT_EQ(TargetBoxes(dialog), (std::vector<std::string>{"Src o0", "Src o1", "Src o2", "Src o3", "Out5", "Out6",
                                                                 "Out7", "Out8"}));
        // "All" of the parameters covers the nine output parameters only.
        Press(dialog, IDC_COPY_ALL_PARAMS);
        // Parameters 0 to 8 are the nine output parameters; 10 stays unchecked because it is
        // hidden in the output direction.
        for (int k = 0; k < 9; ++k) EXPECT_TRUE(Checked(dialog, Param(k))) << k;
        EXPECT_FALSE(Checked(dialog, Param(10)));
        // Unchecking any one parameter clears All, and checking it again restores All, so All
        // tracks the visible set.
        Press(dialog, Param(4));
        EXPECT_FALSE(Checked(dialog, IDC_COPY_ALL_PARAMS));
        Press(dialog, Param(4));
        EXPECT_TRUE(Checked(dialog, IDC_COPY_ALL_PARAMS));

        Press(dialog, IDC_COPY_INPUT);
        EXPECT_EQ(dialog.GetDlgItemText(static_cast<int>(Param(8))), "NosieGate");
        EXPECT_TRUE(Shown(dialog, Param(9)));
        EXPECT_TRUE(Shown(dialog, Param(10)));
        EXPECT_EQ(Entries(dialog, IDC_COPY_SRC_CHANNEL), (std::vector<std::string>{"Src i0", "Src i1"}));
        Press(dialog, IDCANCEL);
    });
}

TEST_F(CopyChannelTest, OutputCopySendsNoFeedbackOrDynamicEqualiserFlags) {
    CDevice& source = AddDevice({kModel8x8, "Src", {10, 0, 0, 5}, true});
    CDevice& target = AddDevice({kModel4x8, "Dst", {10, 0, 0, 6}, true});
    // A stale value from an earlier opening; the test checks that opening the dialog clears the
    // input half.
    g_CopyChannelData.InParams[3] = 7;  // left over from an earlier opening
    const intptr_t result = RunDialog(source, [&](CDialog& dialog) {
        Choose(dialog, IDC_COPY_DST_DEVICE, 1);
        Press(dialog, Param(0));
        // Parameters 9 and 10 are checked here in the input direction, then hidden by the switch
        // to outputs, so they must not be sent.
        Press(dialog, Param(9));
        Press(dialog, Param(10));
        Press(dialog, IDC_COPY_OUTPUT);
        Choose(dialog, IDC_COPY_SRC_CHANNEL, 5);
        Press(dialog, Target(6));
        Press(dialog, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    const Public_CHannel_Copy_Data& copy = g_CopyChannelData;
    // Mode 1 is the output direction, judged by the output half being filled.
    EXPECT_EQ(copy.Mode, 1);
    EXPECT_EQ(copy.SourceBlock, source.GetData()->ChannelParams);
    EXPECT_EQ(copy.TargetBlock, target.GetData()->ChannelParams);
    EXPECT_EQ(copy.OutSourceChannel, 5);
    // Only gain (index 0) is flagged, although 9 and 10 remain checked underneath.
    const std::int32_t params[11] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Source output 5 goes to target output 6 alone.
    const std::int32_t targets[8] = {0, 0, 0, 0, 0, 0, 1, 0};
    EXPECT_EQ(BytesOf(copy.OutParams, sizeof params), BytesOf(params, sizeof params));
    EXPECT_EQ(BytesOf(copy.OutTargets, sizeof targets), BytesOf(targets, sizeof targets));
    // The input half was reset at the opening and stays empty.
    EXPECT_FALSE(AnyInParam());
    EXPECT_EQ(copy.InSourceChannel, 0);
    const ChannelBlock& to = Channels(*target.GetData());
    const ChannelBlock& from = Channels(*source.GetData());
    // The copy reached the processor's data: target output 6's gain now equals source output 5's.
    EXPECT_EQ(to.Outputs[6].Core.Gain, from.Outputs[5].Core.Gain);
}

TEST_F(CopyChannelTest, FourInputTargetShowsFourBoxesThatAllFollows) {
    CDevice& source = AddDevice({kModel8x8, "Src", {10, 0, 0, 5}, true});
    AddDevice({kModel4x8, "Dst", {10, 0, 0, 6}, true});
    RunDialog(source, [&](CDialog& dialog) {
        // At this point the destination is still the selected eight-input source, so box 6 exists
        // and can be checked.
        Press(dialog, Target(6));  // on the eight-input source as target
        Choose(dialog, IDC_COPY_DST_DEVICE, 1);
        // Switching to the four-input Dst hides boxes 4 to 7. Box 6 is unchecked and its text
        // emptied, so a hidden stale target is never sent.
        EXPECT_EQ(TargetBoxes(dialog), (std::vector<std::string>{"Src i0", "Src i1", "Src i2", "Src i3"}));
        EXPECT_FALSE(Checked(dialog, Target(6)));
        EXPECT_EQ(dialog.GetDlgItemText(static_cast<int>(Target(6))), "");

        Press(dialog, IDC_COPY_ALL_TARGETS);
        // All checks only the four visible targets.
        for (int c = 0; c < 8; ++c) EXPECT_EQ(Checked(dialog, Target(c)), c < 4) << c;
        Press(dialog, Target(2));
        EXPECT_FALSE(Checked(dialog, IDC_COPY_ALL_TARGETS));
        Press(dialog, Target(2));
        EXPECT_TRUE(Checked(dialog, IDC_COPY_ALL_TARGETS));
        Press(dialog, IDC_COPY_ALL_TARGETS);
        // Pressing All again clears all four.
        for (int c = 0; c < 4; ++c) EXPECT_FALSE(Checked(dialog, Target(c))) << c;
        Press(dialog, IDCANCEL);
    });
}

TEST_F(CopyChannelTest, ShorterSourceChannelListResetsTheSourceChannel) {
    CDevice& wide = AddDevice({kModel8x8, "Wide", {10, 0, 0, 5}, true});
    AddDevice({kModel4x8, "Mid", {10, 0, 0, 6}, true});
    AddDevice({kModel2x4, "Narrow", {10, 0, 0, 7}, true});
    RunDialog(wide, [&](CDialog& dialog) {
        Choose(dialog, IDC_COPY_SRC_CHANNEL, 3);
        // Mid has four inputs, so channel 3 still exists and stays chosen, now labelled from Mid.
        Choose(dialog, IDC_COPY_SRC_DEVICE, 1);  // four inputs: channel 3 stays
        EXPECT_EQ(List(dialog, IDC_COPY_SRC_CHANNEL)->GetCurSel(), 3);
        EXPECT_EQ(List(dialog, IDC_COPY_SRC_CHANNEL)->GetLBText(3), "Mid i3");
        // Narrow has two inputs, so index 3 would be out of range and the selection falls back to
        // 0.
        Choose(dialog, IDC_COPY_SRC_DEVICE, 2);  // two inputs: back to the first
        EXPECT_EQ(Entries(dialog, IDC_COPY_SRC_CHANNEL), (std::vector<std::string>{"Narrow i0", "Narrow i1"}));
        EXPECT_EQ(List(dialog, IDC_COPY_SRC_CHANNEL)->GetCurSel(), 0);
        Press(dialog, IDCANCEL);
    });
}

TEST_F(CopyChannelTest, CopyWithoutAParameterClosesAndSendsNothing) {
    CDevice& source = AddDevice({kModel8x8, "Src", {10, 0, 0, 5}, true});
    CDevice& target = AddDevice({kModel8x8, "Dst", {10, 0, 0, 6}, true});
    Channels(*source.GetData()).Inputs[0].Core.Gain = 55;
    const Bytes before = Block(target);
    const intptr_t result = RunDialog(source, [&](CDialog& dialog) {
        Choose(dialog, IDC_COPY_DST_DEVICE, 1);
        // Every target is checked but no parameter is, so OK closes without a copy.
        Press(dialog, IDC_COPY_ALL_TARGETS);
        Press(dialog, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Block(target), before);
    EXPECT_FALSE(AnyInParam());
    // Although All targets was pressed, the flags stay zero because nothing was sent.
    EXPECT_EQ(g_CopyChannelData.InTargets[0], 0);  // targets are written only for a copy that is sent
}

TEST_F(CopyChannelTest, EnterAndEscapeNeitherCopyNorClose) {
    CDevice& source = AddDevice({kModel8x8, "Src", {10, 0, 0, 5}, true});
    CDevice& target = AddDevice({kModel8x8, "Dst", {10, 0, 0, 6}, true});
    Channels(*source.GetData()).Inputs[0].Core.Gain = 55;
    const Bytes before = Block(target);
    bool stayedOpen = true;
    const intptr_t result = RunDialog(source, [&](CDialog& dialog) {
        Choose(dialog, IDC_COPY_DST_DEVICE, 1);
        Press(dialog, IDC_COPY_ALL_TARGETS);
        Press(dialog, IDC_COPY_ALL_PARAMS);
        for (UINT key : {VK_RETURN, VK_ESCAPE}) {
            // Keys go to the All-parameters box with targets and parameters both chosen, so a copy
            // would be possible if Enter triggered one.
            platform::input::Key(dialog.GetDlgItem(static_cast<int>(IDC_COPY_ALL_PARAMS)), key);
            // ContinueModal must stay true after each key; one false result fails the test.
            stayedOpen = stayedOpen && dialog.ContinueModal();
        }
        Press(dialog, IDCANCEL);
    });
    EXPECT_TRUE(stayedOpen);
    // Only the explicit Close press ends the dialog, with IDCANCEL.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(Block(target), before);
}

// Where a setting lies in an input channel, worked out here from the editor's layout.
#define INPUT_SPAN(member) std::pair{offsetof(InputChannel, member), sizeof(InputChannel::member)}

TEST_F(CopyChannelTest, CopyChangesExactlyTheFlaggedSettingsOfTheFlaggedChannels) {
    CDevice& source = AddDevice({kModel8x8, "Src", {10, 0, 0, 5}, true});
    CDevice& target = AddDevice({kModel4x8, "Dst", {10, 0, 0, 6}, true});
    // Input 3 of the source is the channel copied below.
    auto* scribble = reinterpret_cast<std::uint8_t*>(&Channels(*source.GetData()).Inputs[3]);
    // Each byte gets 0x11 + 7i truncated to a byte (i=0 gives 0x11, i=1 gives 0x18, i=36 gives
    // 0x0D), so copied bytes can be told apart from the target's own.
    for (std::size_t i = 0; i < sizeof(InputChannel); ++i) scribble[i] = static_cast<std::uint8_t>(0x11 + i * 7);
    const Bytes before = Block(target);

    RunDialog(source, [&](CDialog& dialog) {
        Choose(dialog, IDC_COPY_DST_DEVICE, 1);
        Choose(dialog, IDC_COPY_SRC_CHANNEL, 3);
        Press(dialog, Target(1));
        Press(dialog, Target(3));
        Press(dialog, Param(0));   // gain
        Press(dialog, Param(10));  // dynamic equaliser
        Press(dialog, IDOK);
    });

    // The expected block is the old target with only gain and dynamic EQ of inputs 1 and 3
    // replaced from source input 3; any other change makes it differ.
    Bytes expected = before;
    const std::pair<std::size_t, std::size_t> spans[] = {INPUT_SPAN(Core.Gain), INPUT_SPAN(DynamicEq)};
    for (int c : {1, 3}) {
        for (const auto& [offset, size] : spans) {
            // The byte position of a setting in target input c is the Inputs array's offset, plus
            // c whole channels, plus the setting's offset within a channel.
            const std::size_t at = offsetof(ChannelBlock, Inputs) + c * sizeof(InputChannel) + offset;
            std::memcpy(expected.data() + at, scribble + offset, size);
        }
    }
    // Guards against the copy changing nothing while the expected bytes happen to match the old
    // block.
    EXPECT_NE(Block(target), before);
    EXPECT_EQ(Block(target), expected);
}

#undef INPUT_SPAN

}  // namespace
