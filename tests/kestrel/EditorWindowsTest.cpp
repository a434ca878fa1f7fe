// The editor's windows: device and channel management, and presets.
#include "Channel_Params.h"
#include "DataConver_Text.h"
#include "KestrelFixture.h"
#include "Old_Preset_Bytes.h"
#include "platform/FileDialog.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Trimmed text of a fixed field: 20 bytes for the Info texts, 16 for channel names.
std::string Field(const std::uint8_t* field, int width) { return Get_Fixed_String(field, width); }

// A file that cannot be opened gives an empty string, because the iterator then reads nothing.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// While it lives, no file of this process grows past `bytes`: a write beyond fails
// as on a full disk (with SIGXFSZ ignored, the write reports EFBIG).
class CFileSizeLimit {
public:
    // The saved limit keeps the hard maximum for the new limit and lets the destructor restore the
    // soft one. SIGXFSZ is ignored before the limit drops: under the default action, a write past
    // the limit would end the test process instead of failing. Only the soft limit is lowered, so
    // restoring it needs no privilege.
    explicit CFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is put back before the old handler, so no write can reach the default handler
    // while the low limit still holds.
    ~CFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        signal(SIGXFSZ, m_oldHandler);
    }
    // A copy would restore the limit and handler a second time.
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    sighandler_t m_oldHandler = SIG_DFL;
};

// OK writes the name at Info+21 and the location at Info+41, each 20 bytes padded with spaces, and
// the group as one byte at Info[61]. The card then gets a single WM_DEVICE_TEXTS with lParam 0.
// The panel title becomes the model, two spaces and the device name.
TEST_F(KestrelTest, DeviceManagementWritesInfoAndTellsTheCard) {
    MyClass editor;
    Bind(editor);
    editor.Shwo_Window(SW_SHOW);
    std::string title;
    WithNextDialog([&](CDialog& dialog) {
        title = dialog.GetWindowText();
        Type(&dialog, IDC_DEV_NAME, "Hall");
        Type(&dialog, IDC_DEV_LOCATION, "Stage left");
        Type(&dialog, IDC_DEV_GROUP, "3");
        Press(&dialog, IDOK);
    });
    EXPECT_EQ(editor.Show_Dev_MGT(), 1);
    const DeviceData& data = *editor.Data();
    EXPECT_EQ(title, "Device Manage");
    EXPECT_EQ(Field(data.Info + 21, 20), "Hall");
    EXPECT_EQ(Field(data.Info + 41, 20), "Stage left");
    EXPECT_EQ(data.Info[61], 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.Info + 21), 20), "Hall                ");
    EXPECT_EQ(Messages(), (std::vector<std::pair<UINT, LPARAM>>{{WM_DEVICE_TEXTS, 0}}));
    EXPECT_EQ(Panel()->GetDlgItemText(IDC_PANEL_TITLE), "8X8  Hall");
}

// A group of 300 does not fit the byte. OK then shows one message box and leaves the dialog open,
// and Escape in the name edit does not close it either, so only Cancel ends it. Nothing is written
// (the name stays empty, the group 0), and the card gets no message.
TEST_F(KestrelTest, DeviceManagementCancelledOrOutOfRangeChangesNothing) {
    MyClass editor;
    Bind(editor);
    std::vector<std::string> boxes;
    platform::SetMessageBoxHandler([&](const platform::MessageBoxRequest& r) {
        boxes.push_back(r.text);
        return IDOK;
    });
    bool stayedOpen = false;
    WithNextDialog([&](CDialog& dialog) {
        Type(&dialog, IDC_DEV_NAME, "Hall");
        Type(&dialog, IDC_DEV_GROUP, "300");
        Press(&dialog, IDOK);
        stayedOpen = dialog.ContinueModal();
        platform::input::Key(dialog.GetDlgItem(IDC_DEV_NAME), VK_ESCAPE);
        stayedOpen = stayedOpen && dialog.ContinueModal();
        Press(&dialog, IDCANCEL);
    });
    EXPECT_EQ(editor.Show_Dev_MGT(), 0);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Field(editor.Data()->Info + 21, 20), "");
    EXPECT_EQ(editor.Data()->Info[61], 0);
    EXPECT_TRUE(Messages().empty());
}

// Name and location hold 20 bytes of GBK in the processor; a Chinese character
// takes two. Typing stops at the limit, and a paste keeps what fits whole.
TEST_F(KestrelTest, DeviceManagementTakesNoMoreThanTheProcessorKeeps) {
    MyClass editor;
    Bind(editor);
    std::string name, location;
    WithNextDialog([&](CDialog& dialog) {
        CWnd* nameEdit = dialog.GetDlgItem(IDC_DEV_NAME);
        Type(&dialog, IDC_DEV_NAME, "Main hall left side");  // 19 bytes
        platform::input::Type(nameEdit, "中");                 // would make 21
        platform::input::Type(nameEdit, "XY");                 // X makes 20, Y 21
        name = nameEdit->GetWindowText();

        CWnd* locationEdit = dialog.GetDlgItem(IDC_DEV_LOCATION);
        Type(&dialog, IDC_DEV_LOCATION, "Bar");
        // Home puts the caret before "Bar", so 17 bytes are left for the paste. Eight characters
        // take 16 and fit; the ninth would need 18, so it and the rest are dropped.
        platform::input::Key(locationEdit, VK_HOME);
        platform::input::SetClipboardText("左右两侧舞台音箱控制");  // 20 bytes before "Bar"
        platform::input::Key(locationEdit, 'V', MK_CONTROL);
        location = locationEdit->GetWindowText();
        Press(&dialog, IDOK);
    });
    EXPECT_EQ(editor.Show_Dev_MGT(), 1);
    EXPECT_EQ(name, "Main hall left sideX");
    EXPECT_EQ(location, "左右两侧舞台音箱Bar");
    // The stored fields carry what the edits showed, with no characters cut in half.
    EXPECT_EQ(Field(editor.Data()->Info + 21, 20), "Main hall left sideX");
    EXPECT_EQ(Field(editor.Data()->Info + 41, 20), "左右两侧舞台音箱Bar");

    // A whole paste into an empty edit is cut before the character that straddles the end.
    WithNextDialog([&](CDialog& dialog) {
        CWnd* nameEdit = dialog.GetDlgItem(IDC_DEV_NAME);
        Type(&dialog, IDC_DEV_NAME, "A");
        // "A" takes 1 byte, leaving 19. Nine characters take 18, and the tenth would need 20.
        platform::input::SetClipboardText("一二三四五六七八九十");
        platform::input::Key(nameEdit, 'V', MK_CONTROL);
        name = nameEdit->GetWindowText();
    });
    // No button is pressed, so only the edit's text is checked, not the call's result.
    editor.Show_Dev_MGT();
    EXPECT_EQ(name, "A一二三四五六七八九");
}

TEST_F(KestrelTest, WindowsSpeakChineseInAChineseLocale) {
    // LANG is set before the editor is made. Each WithNextDialog serves only the next dialog, so
    // it is registered again before each window.
    m_env.Set("LANG", "zh_CN.UTF-8");
    MyClass editor;
    Bind(editor);
    std::vector<std::string> titles;
    const auto keepTitle = [&](CDialog& dialog) { titles.push_back(dialog.GetWindowText()); };
    WithNextDialog(keepTitle);
    editor.Show_Dev_MGT();
    WithNextDialog(keepTitle);
    editor.Show_Channel_MGT();
    WithNextDialog(keepTitle);
    editor.Show_Program();
    WithNextDialog(keepTitle);
    editor.Show_InPut_Link();
    EXPECT_EQ(titles, (std::vector<std::string>{"设备管理", "通道管理", "预设", "输入联调"}));
}

TEST_F(KestrelTest, ChannelManagementRenamesTheModelsChannels) {
    MyClass editor;
    Bind(editor);
    // Code 3 has two inputs, so only two input name rows are visible. The rows start with the
    // current names.
    editor.SetMachine_Type(3);  // 2X4
    editor.Shwo_Window(SW_SHOW);
    std::vector<bool> inputsShown;
    WithNextDialog([&](CDialog& dialog) {
        for (int c = 0; c < 8; ++c) inputsShown.push_back(dialog.GetDlgItem(static_cast<int>(IDC_IN_NAME_FIRST) + c)->IsWindowVisible());
        EXPECT_EQ(dialog.GetDlgItemText(IDC_IN_NAME_FIRST), "In A");
        EXPECT_EQ(dialog.GetDlgItemText(IDC_OUT_ROW_FIRST + 3), "Out4");
        Type(&dialog, IDC_IN_NAME_FIRST, "Vocal");
        Type(&dialog, IDC_OUT_NAME_FIRST + 3, "Sub");
        Press(&dialog, IDOK);
    });
    // Renaming writes both the manager's names and the copy inside the settings image, and the
    // strips redraw. Names left alone keep their defaults.
    EXPECT_EQ(editor.Show_Channel_MGT(), 1);
    EXPECT_EQ(inputsShown, (std::vector<bool>{true, true, false, false, false, false, false, false}));
    const DeviceData& data = *editor.Data();
    EXPECT_EQ(Field(data.InputNames[0], 16), "Vocal");
    EXPECT_EQ(Field(data.OutputNames[3], 16), "Sub");
    EXPECT_EQ(Field(data.InputNames[1], 16), "In B");
    // The processor's copy of the names, in the settings, says the same.
    const auto& settings = *reinterpret_cast<const SettingsImage*>(data.ChannelParams);
    EXPECT_EQ(Field(settings.InputNames[0], 16), "Vocal");
    EXPECT_EQ(Field(settings.OutputNames[3], 16), "Sub");
    EXPECT_EQ(Input(0)->GetDlgItemText(IDC_STRIP_NAME), "Vocal");
    EXPECT_EQ(Output(3)->GetDlgItemText(IDC_STRIP_NAME), "Sub");
}

// Presets in a scratch folder of their own.
class PresetTest : public KestrelTest {
protected:
    // The parent fixture is set up first. mkdtemp replaces the X's in place, so it writes into the
    // string's own buffer. Tests run inside "work", so a name that escaped the preset folder would
    // land in m_folder, where it can be seen. Presets go under the current directory. Every
    // message box records its text and answers m_answer, so a test can both check messages and
    // steer questions.
    void SetUp() override {
        KestrelTest::SetUp();
        // A folder no other test run shares: runs of other checkouts use /tmp too.
        std::string folder = (fs::temp_directory_path() / "kestrel-presets-XXXXXX").string();
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        m_folder = folder;
        fs::create_directories(m_folder / "work");
        m_previous = fs::current_path();
        fs::current_path(m_folder / "work");
        platform::SetMessageBoxHandler([this](const platform::MessageBoxRequest& r) {
            m_boxes.push_back(r.text);
            return m_answer;
        });
    }
    // The old directory comes back before the folder is removed, so the process is not left in a
    // deleted directory.
    void TearDown() override {
        fs::current_path(m_previous);
        fs::remove_all(m_folder);
        KestrelTest::TearDown();
    }

    // Opens the presets window and runs body in it.
    void InPresets(MyClass& editor, const std::function<void(CDialog&)>& body) {
        // The body must be registered before Show_Program, which returns only when the modal
        // window closes.
        WithNextDialog(body);
        editor.Show_Program();
    }

    static void Save(CDialog& dialog, const std::string& name) {
        // A question raised by the save is answered with m_answer.
        Type(&dialog, IDC_PRESET_NAME, name);
        Press(&dialog, IDC_PRESET_SAVE);
    }

    // Chooses a preset in the list with the keyboard.
    static void Choose(CDialog& dialog, int index) {
        CWnd* list = dialog.GetDlgItem(IDC_PRESET_LIST);
        platform::input::Focus(list);
        // Home first, so the index counts from the top whatever was selected before.
        platform::input::Key(list, VK_HOME);
        for (int k = 0; k < index; ++k) platform::input::Key(list, VK_DOWN);
    }

    static void Load(CDialog& dialog, int index) {
        Choose(dialog, index);
        Press(&dialog, IDC_PRESET_LOAD);
    }

    // The names of the presets listed (each entry also has the model and date).
    static std::vector<std::string> Listed(CDialog& dialog) {
        auto* list = static_cast<CComboBox*>(dialog.GetDlgItem(IDC_PRESET_LIST));
        std::vector<std::string> names;
        for (int k = 0; k < list->GetCount(); ++k) {
            const std::string entry = list->GetLBText(k);
            // An entry reads name, separator, model and date: "Show  —  8X8FIR  …" gives "Show".
            // Without the separator, find gives npos and the whole entry is kept.
            names.push_back(entry.substr(0, entry.find("  —  ")));
        }
        return names;
    }

    std::vector<fs::path> AllFiles() const {
        std::vector<fs::path> files;
        // Paths are relative to m_folder and sorted, so the result does not depend on directory
        // order. Directories are left out, so an empty Preset folder counts as nothing.
        for (const auto& entry : fs::recursive_directory_iterator(m_folder)) {
            if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), m_folder));
        }
        std::ranges::sort(files);
        return files;
    }

    fs::path m_folder;
    fs::path m_previous;
    std::vector<std::string> m_boxes;
    // The answer every message box gets. Tests change it before a question they expect.
    int m_answer = IDOK;
};

TEST_F(PresetTest, SavedPresetLoadsBackNamesAndSettings) {
    MyClass editor;
    Bind(editor);
    editor.Shwo_Window(SW_SHOW);
    DeviceData& data = *editor.Data();
    ChannelBlock& block = Channels(data);
    block.Inputs[1].Core.Gain = -45;
    block.Outputs[7].Limit.Threshold = -30;
    // Gain, limiter threshold, links and a name in both copies are changed so the saved preset
    // differs from the defaults in each part.
    block.InputLinks[0] = block.InputLinks[1] = 2;
    // The channel's name in the settings, and the manager's copy of it.
    auto& image = *reinterpret_cast<SettingsImage*>(data.ChannelParams);
    Set_Fixed_String(image.InputNames[1], 16, "Lectern");
    Set_Fixed_String(data.InputNames[1], 16, "Lectern");
    // The snapshot runs from the first manager name to the end of the channel block inside
    // ChannelParams, so it covers names, settings and links together. This needs InputNames to lie
    // before ChannelParams in DeviceData.
    const std::vector<std::uint8_t> saved(data.InputNames[0], data.ChannelParams + sizeof(ChannelBlock));

    InPresets(editor, [&](CDialog& dialog) { Save(dialog, "Sunday 10:30"); });
    EXPECT_EQ(m_boxes.size(), 1u);  // a colon is no part of a file name
    // Leading and trailing spaces are trimmed, so the file is "Sunday service.json".
    InPresets(editor, [&](CDialog& dialog) { Save(dialog, "  Sunday service  "); });
    EXPECT_EQ(AllFiles(), std::vector<fs::path>{"work/Preset/Sunday service.json"});

    // Every change is undone, so the load has to bring back each one.
    block.Inputs[1].Core.Gain = 0;
    block.Outputs[7].Limit.Threshold = 0;
    block.InputLinks[0] = 0;
    Set_Fixed_String(image.InputNames[1], 16, "In B");
    Set_Fixed_String(data.InputNames[1], 16, "In B");
    std::vector<std::string> listed;
    InPresets(editor, [&](CDialog& dialog) {
        listed = Listed(dialog);
        Load(dialog, 0);
    });
    EXPECT_EQ(listed, std::vector<std::string>{"Sunday service"});
    // The whole range equals the snapshot, and the strips show the loaded gain, -45 as "-4.5", and
    // the name.
    EXPECT_EQ(std::vector<std::uint8_t>(data.InputNames[0], data.ChannelParams + sizeof(ChannelBlock)), saved);
    EXPECT_EQ(Input(1)->GetDlgItemText(IDC_STRIP_GAIN), "-4.5");
    EXPECT_EQ(Input(1)->GetDlgItemText(IDC_STRIP_NAME), "Lectern");
}

TEST_F(PresetTest, NamesThatLeaveTheFolderAreRefused) {
    MyClass editor;
    Bind(editor);
    // Each name is refused with a message starting "Invalid preset name" before any file is made:
    // separators of either kind, "." and "..", a leading dot, an absolute path, '*' and '|', a
    // trailing dot, and a 65-character name.
    const std::string hostile[] = {"../escape", "a/b", "..", ".", ".hidden", "x\\y", "/etc/passwd", "a*", "a|b",
                                   "name.", std::string(65, 'n')};
    for (const std::string& name : hostile) {
        m_boxes.clear();
        InPresets(editor, [&](CDialog& dialog) { Save(dialog, name); });
        ASSERT_EQ(m_boxes.size(), 1u) << name;
        EXPECT_EQ(m_boxes[0].rfind("Invalid preset name", 0), 0u) << name;
    }
    EXPECT_TRUE(AllFiles().empty());
    EXPECT_FALSE(fs::exists(m_folder / "escape.json"));
}

TEST_F(PresetTest, ReplacingAPresetIsAskedFirst) {
    MyClass editor;
    Bind(editor);
    ChannelBlock& block = Channels(*editor.Data());
    InPresets(editor, [&](CDialog& dialog) { Save(dialog, "Show"); });
    // Taken while the gain is still 0, for the size comparison after the replacement.
    const auto first = fs::file_size("Preset/Show.json");
    std::ifstream in("Preset/Show.json", std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(in)), {});

    block.Inputs[0].Core.Gain = 50;
    m_answer = IDNO;
    // IDNO keeps the existing file byte for byte, and the only message is the question.
    InPresets(editor, [&](CDialog& dialog) { Save(dialog, "Show"); });
    std::ifstream again("Preset/Show.json", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), before);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"This preset exists. Replace it?"});

    m_answer = IDYES;
    InPresets(editor, [&](CDialog& dialog) { Save(dialog, "Show"); });
    std::ifstream replaced("Preset/Show.json", std::ios::binary);
    EXPECT_NE(std::string((std::istreambuf_iterator<char>(replaced)), {}), before);
    // With IDYES the content changes, yet the test expects the same size as the first save.
    EXPECT_EQ(fs::file_size("Preset/Show.json"), first);
}

TEST_F(PresetTest, DamagedFilesAndLinksOutOfTheFolderAreLeftAlone) {
    MyClass editor;
    Bind(editor);
    fs::create_directories("Preset");
    // A four-byte file that is no JSON, and a link named like a preset that points outside the
    // Preset folder.
    std::ofstream("Preset/Short.json") << "KPRS";
    std::ofstream(m_folder / "outside.txt") << "keep me";
    fs::create_symlink(m_folder / "outside.txt", "Preset/Linked.json");
    const std::vector<std::uint8_t> before(editor.Data()->InputNames[0], editor.Data()->ChannelParams + 100);

    std::vector<std::string> listed;
    InPresets(editor, [&](CDialog& dialog) {
        listed = Listed(dialog);
        Load(dialog, 0);
        m_answer = IDYES;
        // "Linked" counts as an existing name and raises the question. Even with IDYES, the save
        // fails instead of writing through the link.
        Save(dialog, "Linked");
    });
    // The link is not listed; only the damaged file is.
    EXPECT_EQ(listed, std::vector<std::string>{"Short"});
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"Cannot load the preset: the file is damaged: it is no JSON text",
                                                 "This preset exists. Replace it?", "Cannot save the preset."}));
    // The failed load changed no byte of names or settings, and the file behind the link keeps its
    // text.
    EXPECT_EQ(std::vector<std::uint8_t>(editor.Data()->InputNames[0], editor.Data()->ChannelParams + 100), before);
    std::ifstream outside(m_folder / "outside.txt");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(outside)), {}), "keep me");
}

// A save that fails part-way keeps the preset it would replace whole, and a first
// save that fails leaves nothing in the folder or the list.
TEST_F(PresetTest, AFailedSaveKeepsTheOldPresetAndLeavesNoPartialFile) {
    MyClass editor;
    Bind(editor);
    ChannelBlock& block = Channels(*editor.Data());
    block.Inputs[0].Core.Gain = -60;
    InPresets(editor, [&](CDialog& dialog) { Save(dialog, "Show"); });
    const std::string saved = ReadAll("Preset/Show.json");
    // The first save must be larger than the limit below, so that any rewrite of the file fails
    // part-way.
    ASSERT_GT(saved.size(), 1024u);

    block.Inputs[0].Core.Gain = 50;
    m_answer = IDYES;
    std::vector<std::string> listed;
    {
        // The limit lasts only for this block, so ReadAll and the later load run without it.
        const CFileSizeLimit full(1024);
        InPresets(editor, [&](CDialog& dialog) {
            Save(dialog, "Show");
            Save(dialog, "Encore");
            listed = Listed(dialog);
        });
    }
    // Replacing "Show" is asked and fails, and a first save of "Encore" fails too, each with one
    // message.
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"This preset exists. Replace it?", "Cannot save the preset.",
                                                 "Cannot save the preset."}));
    EXPECT_TRUE(ReadAll("Preset/Show.json") == saved) << "the old preset changed";
    // No partial or temporary file is left, and the list shows only "Show".
    EXPECT_EQ(AllFiles(), std::vector<fs::path>{"work/Preset/Show.json"});
    EXPECT_EQ(listed, std::vector<std::string>{"Show"});

    InPresets(editor, [&](CDialog& dialog) { Load(dialog, 0); });
    // The old file still loads and gives back the first save's -60.
    EXPECT_EQ(block.Inputs[0].Core.Gain, -60);
}

// A "Preset" folder that is a link to somewhere else is no preset folder: nothing
// is listed from it, loaded from it or written into it.
TEST_F(PresetTest, APresetFolderThatIsALinkIsNeverFollowed) {
    MyClass editor;
    Bind(editor);
    // A real preset is saved first, then the folder is moved away and a link to it put in its
    // place, so the link's target holds a valid Planted.json that must still not be listed.
    InPresets(editor, [&](CDialog& dialog) { Save(dialog, "Planted"); });
    fs::rename("Preset", m_folder / "elsewhere");
    fs::create_directory_symlink(m_folder / "elsewhere", "Preset");
    std::vector<std::string> listed;
    m_boxes.clear();
    InPresets(editor, [&](CDialog& dialog) {
        listed = Listed(dialog);
        Save(dialog, "Show");
    });
    EXPECT_TRUE(listed.empty());
    // The save through the link fails with one message, and nothing new appears in the target.
    EXPECT_EQ(m_boxes, std::vector<std::string>{"Cannot save the preset."});
    EXPECT_FALSE(fs::exists(m_folder / "elsewhere" / "Show.json"));
}

TEST_F(PresetTest, EntriesShowModelAndDateAndRenameAndDeleteWork) {
    MyClass editor;
    Bind(editor);
    // Code 18 supplies the model text in each entry.
    editor.SetMachine_Type(18);  // 8X8FIR
    std::vector<std::string> entries;
    InPresets(editor, [&](CDialog& dialog) {
        Save(dialog, "Show");
        Save(dialog, "Encore");
        auto* list = static_cast<CComboBox*>(dialog.GetDlgItem(IDC_PRESET_LIST));
        // Entries are sorted by name, so "Encore" comes before "Show".
        for (int k = 0; k < list->GetCount(); ++k) entries.push_back(list->GetLBText(k));

        // Choosing an entry copies its name into the name edit.
        Choose(dialog, 1);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_PRESET_NAME), "Show");
        Type(&dialog, IDC_PRESET_NAME, "Encore");
        // A rename onto an existing name is refused with a message, and nothing is asked.
        Press(&dialog, IDC_PRESET_RENAME);  // refused: never over another preset
        Type(&dialog, IDC_PRESET_NAME, "Finale");
        Press(&dialog, IDC_PRESET_RENAME);

        // Index 0 is "Encore". Delete asks first: IDNO keeps it, IDYES removes it.
        m_answer = IDNO;
        Choose(dialog, 0);
        Press(&dialog, IDC_PRESET_DELETE);
        EXPECT_EQ(Listed(dialog), (std::vector<std::string>{"Encore", "Finale"}));
        m_answer = IDYES;
        Press(&dialog, IDC_PRESET_DELETE);
        EXPECT_EQ(Listed(dialog), std::vector<std::string>{"Finale"});
    });
    ASSERT_EQ(entries.size(), 2u);
    // The model follows the name, and the date follows the model.
    EXPECT_EQ(entries[1].rfind("Show  —  8X8FIR  20", 0), 0u) << entries[1];
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"A preset of that name exists.", "Delete the preset \"Encore\"?",
                                                 "Delete the preset \"Encore\"?"}));
    EXPECT_EQ(AllFiles(), std::vector<fs::path>{"work/Preset/Finale.json"});
}

TEST_F(PresetTest, AnotherModelsPresetIsAskedFirstThenLoadsTheChannelsBothHave) {
    MyClass editor;
    Bind(editor);
    editor.SetMachine_Type(18);  // 8X8FIR
    editor.Shwo_Window(SW_SHOW);
    Channels(*editor.Data()).Inputs[1].Core.Gain = -45;
    Channels(*editor.Data()).Outputs[6].Core.Gain = -30;
    InPresets(editor, [&](CDialog& dialog) { Save(dialog, "Big room"); });

    editor.SetMachine_Type(3);  // 2X4
    // Taken after the model change, because SetMachine_Type resets the image to the new model's
    // defaults.
    const std::vector<std::uint8_t> before(editor.Data()->ChannelParams, editor.Data()->ChannelParams + kSettingsImageSize);
    m_answer = IDNO;
    InPresets(editor, [&](CDialog& dialog) { Load(dialog, 0); });
    ASSERT_EQ(m_boxes.size(), 1u);
    // The question names both models and lists what is left out: inputs 3 to 8, outputs 5 to 8,
    // and the FIR of outputs 1 to 4, which the 2X4 lacks.
    EXPECT_EQ(m_boxes[0], "This preset is for the 8X8FIR; this processor is a 2X4. Load the channels both have?\n"
                          "Left out: in3, in4, in5, in6, in7, in8, out1.fir, out2.fir, out3.fir, out4.fir, out5, out6, "
                          "out7, out8");
    // IDNO leaves the image unchanged.
    EXPECT_EQ(std::vector<std::uint8_t>(editor.Data()->ChannelParams, editor.Data()->ChannelParams + kSettingsImageSize),
              before);

    m_answer = IDYES;
    InPresets(editor, [&](CDialog& dialog) { Load(dialog, 0); });
    // IDYES loads the channels both models have: -45 on input 2, while output 7's -30 is dropped,
    // and the strip redraws.
    EXPECT_EQ(static_cast<int>(Channels(*editor.Data()).Inputs[1].Core.Gain), -45);
    EXPECT_EQ(static_cast<int>(Channels(*editor.Data()).Outputs[6].Core.Gain), 0);  // no seventh output on a 2X4
    EXPECT_EQ(Input(1)->GetDlgItemText(IDC_STRIP_GAIN), "-4.5");
}

TEST_F(PresetTest, ANewerPresetIsRefusedAndChangesNothing) {
    MyClass editor;
    Bind(editor);
    fs::create_directories("Preset");
    // Valid JSON with a version newer than the program reads.
    std::ofstream("Preset/Future.json") << R"({"format": "kestrel-settings", "version": 9, "model": 2})";
    const std::vector<std::uint8_t> before(editor.Data()->ChannelParams, editor.Data()->ChannelParams + kSettingsImageSize);
    std::string entry;
    InPresets(editor, [&](CDialog& dialog) {
        entry = static_cast<CComboBox*>(dialog.GetDlgItem(IDC_PRESET_LIST))->GetLBText(0);
        Load(dialog, 0);
    });
    // The entry shows "cannot be read" instead of model and date, but it stays in the list and can
    // be chosen.
    EXPECT_EQ(entry, "Future  —  cannot be read");
    EXPECT_EQ(m_boxes, std::vector<std::string>{"Cannot load the preset: the settings file is of version 9, newer than "
                                                "this program reads (1)"});
    // The refusal names both versions and changes no byte of the image.
    EXPECT_EQ(std::vector<std::uint8_t>(editor.Data()->ChannelParams, editor.Data()->ChannelParams + kSettingsImageSize),
              before);
}

// Presets of the earlier version are carried over when the window opens, and the
// user hears of it once.
TEST_F(PresetTest, OldPresetsAreConvertedOnOpeningAndToldOnce) {
    MyClass editor;
    Bind(editor);
    // The editor runs code 1, the model the old preset is built for, so loading it raises no model
    // question.
    editor.SetMachine_Type(1);
    ProcessorSettings old = DefaultSettings(*FindMachineModel(1));
    // The old image holds -45 where in2.gain lies, so the load can show the conversion kept it.
    WriteRaw(*FindSetting("in2.gain"), old.Image, -45);
    const std::string bytes = OldPresetBytes(old, 1);
    fs::create_directories("Preset");
    std::ofstream("Preset/Gig.prs", std::ios::binary) << bytes;
    // A 10-byte cut of the same file.
    std::ofstream("Preset/Torn.prs", std::ios::binary) << bytes.substr(0, 10);
    std::vector<std::string> listed;
    InPresets(editor, [&](CDialog& dialog) {
        listed = Listed(dialog);
        Load(dialog, 0);
    });
    EXPECT_EQ(listed, std::vector<std::string>{"Gig"});
    ASSERT_FALSE(m_boxes.empty());
    // Opening the window converts "Gig", which is then listed, and reports "Torn" with its size
    // against an old preset's size. The .prs files are kept.
    EXPECT_EQ(m_boxes[0], "Presets of the earlier version converted: Gig\nNot converted:\n"
                          "Torn.prs: the file has 10 bytes, an old preset " + std::to_string(bytes.size()) +
                          "\nThe .prs files stay in the Preset folder.");
    EXPECT_EQ(static_cast<int>(Channels(*editor.Data()).Inputs[1].Core.Gain), -45);
    m_boxes.clear();
    // A second opening shows no message, even though both .prs files remain.
    InPresets(editor, [&](CDialog&) {});
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(fs::exists("Preset/Gig.prs"));
}

TEST_F(PresetTest, PeqSetsAndFilterTextReachAChannelFromThePresetsWindow) {
    MyClass editor;
    Bind(editor);
    editor.SetMachine_Type(3);  // 2X4
    editor.Shwo_Window(SW_SHOW);
    ChannelBlock& block = Channels(*editor.Data());
    block.Inputs[1].Core.Eq[2].Gain = -60;
    fs::create_directories("PEQSet");
    // One peaking filter the import can take, and one notch filter it cannot.
    std::ofstream("PEQSet/Measured.txt") << "Filter  1: ON  PK       Fc   63.0 Hz  Gain  -4.5 dB  Q  4.00\n"
                                            "Filter  2: ON  NO       Fc   50.0 Hz\n";
    // The same keyboard choice as Choose, on the channel list.
    const auto chooseChannel = [](CDialog& dialog, int index) {
        CWnd* list = dialog.GetDlgItem(IDC_PEQ_CHANNEL);
        platform::input::Focus(list);
        platform::input::Key(list, VK_HOME);
        for (int k = 0; k < index; ++k) platform::input::Key(list, VK_DOWN);
    };
    std::vector<std::string> channels;
    std::vector<std::string> folders;
    InPresets(editor, [&](CDialog& dialog) {
        auto* list = static_cast<CComboBox*>(dialog.GetDlgItem(IDC_PEQ_CHANNEL));
        for (int k = 0; k < list->GetCount(); ++k) channels.push_back(list->GetLBText(k));
        chooseChannel(dialog, 1);  // In2
        // The set is taken from the chosen channel, In2, whose band 2 gain is -60.
        Type(&dialog, IDC_PEQ_NAME, "Lectern");
        Press(&dialog, IDC_PEQ_SAVE);
        chooseChannel(dialog, 2);  // Out1
        // Filter text comes and goes through the file dialog, which starts in "PEQSet".
        platform::file_dialog::WhenShown([&] {
            folders.push_back(fs::path(platform::file_dialog::ShownFolder()).filename().string());
            platform::file_dialog::Choose("Measured.txt");
        });
        // The import fills band 0 of Out1 from the PK line: -4.5 dB becomes -45 and 63 Hz becomes
        // 63. The NO line is left out and reported.
        Press(&dialog, IDC_PEQ_IMPORT);
        Type(&dialog, IDC_PEQ_NAME, "Out1 now");
        platform::file_dialog::WhenShown([&] {
            folders.push_back(fs::path(platform::file_dialog::ShownFolder()).filename().string());
            platform::file_dialog::Choose("Out1 now");  // the dialog adds ".txt"
        });
        Press(&dialog, IDC_PEQ_EXPORT);
        chooseChannel(dialog, 3);  // Out2
        Type(&dialog, IDC_PEQ_NAME, "Lectern");
        // Loading "Lectern" onto Out2 copies the input's set to an output.
        Press(&dialog, IDC_PEQ_LOAD);
        // A name leaving the PEQSet folder is refused with a message.
        Type(&dialog, IDC_PEQ_NAME, "../Lectern");
        Press(&dialog, IDC_PEQ_LOAD);
    });
    // Each channel of the model is offered as its number and name, inputs first.
    EXPECT_EQ(channels, (std::vector<std::string>{"In1 In A", "In2 In B", "Out1 Out1", "Out2 Out2", "Out3 Out3", "Out4 Out4"}));
    EXPECT_EQ(folders, (std::vector<std::string>{"PEQSet", "PEQSet"}));
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[0], "Not imported:\nline 2 \"Filter  2: ON  NO       Fc   50.0 Hz\": a NO filter cannot be represented; "
                          "left out");
    EXPECT_EQ(m_boxes[1].rfind("Invalid PEQ set name", 0), 0u);
    EXPECT_EQ(block.Outputs[0].Core.Eq[0].Gain, -45);
    EXPECT_EQ(block.Outputs[0].Core.Eq[0].Frequency, 63);
    // Band 1, which the second line could not fill, is bypassed.
    EXPECT_EQ(block.Outputs[0].Core.Eq[1].Bypass, 1);
    EXPECT_EQ(block.Outputs[1].Core.Eq[2].Gain, -60);  // the input's set, on another channel
    EXPECT_TRUE(fs::is_regular_file("PEQSet/Lectern.json"));
    // The export writes its own format, starting with a preamp line: 63 without decimals, gain
    // with one decimal, Q with two.
    EXPECT_EQ(ReadAll("PEQSet/Out1 now.txt").rfind("Preamp: 0.0 dB\nFilter 1: ON PK Fc 63 Hz Gain -4.5 dB Q 4.00\n", 0), 0u);
}

}  // namespace
