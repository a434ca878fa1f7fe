// The FIR section of an output's channel window through real input: the design
// dialog, imports through the file dialog (WAV, text, raw floats of a byte order the
// user gives), refusals, FIR data sets saved and loaded by name, and what reaches the
// device's settings (one Edit per committed change).
#include "Channel_Wnd.h"
#include "DataConver.h"
#include "Fir_Byte_Order_Dlg.h"
#include "Fir_Design_Dlg.h"
#include "Fir_Set_Dlg.h"
#include "FirEngine.h"
#include "core/Fir_Data.h"
#include "core/Settings_Chain.h"
#include "platform/App.h"
#include "platform/FileDialog.h"
#include "platform/Input.h"
#include "platform/UiHooks.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace input = platform::input;
namespace files = platform::file_dialog;

constexpr std::uint8_t kFirModel = 19;  // 2X4FIR

class FirSectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::InitApplication();
        platform::ClearUiHooks();
        Gdiplus::GdiplusStartupInput startup;
        Gdiplus::GdiplusStartup(&m_gdiplus, &startup, nullptr);
        setenv("LANG", "C.UTF-8", 1);
        std::string pattern = (fs::temp_directory_path() / "firsection-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_cwd = fs::current_path();
        fs::current_path(m_folder);
        fs::create_directory(kFirDataFolder);
        m_owner.Create("FirSectionOwner", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
        m_settings.Reset(*FindMachineModel(kFirModel));
        m_settings.AddObserver([this](const SettingsChange& change) { m_changes.push_back(change); });
        platform::SetMessageBoxHandler([this](const platform::MessageBoxRequest& box) {
            m_messages.push_back(box.text);
            return m_nAnswer;
        });
    }

    void TearDown() override {
        platform::ClearUiHooks();
        m_window.reset();
        m_owner.DestroyWindow();
        Gdiplus::GdiplusShutdown(m_gdiplus);
        fs::current_path(m_cwd);
        fs::remove_all(m_folder);
    }

    CChannel_Wnd& Open(ChannelDirection direction, int channel) {
        m_window = std::make_unique<CChannel_Wnd>(m_data, m_settings, direction, channel);
        m_window->CreateChannelWnd(&m_owner, 7301);
        input::Activate(m_window.get());
        return *m_window;
    }

    CFir_Section& Section() {
        if (!m_window) Open(DirectionOutput, kOutput);
        return *m_window->FirSection();
    }

    std::string State() { return Section().GetDlgItemText(CFir_Section::IDC_FIR_STATE); }
    std::string Detail() { return Section().GetDlgItemText(CFir_Section::IDC_FIR_DETAIL); }

    static void Press(CWnd& parent, UINT id) {
        CWnd* button = parent.GetDlgItem(static_cast<int>(id));
        ASSERT_NE(button, nullptr) << id;
        CRect r;
        button->GetClientRect(&r);
        input::Click(button, r.CenterPoint());
    }

    static void TypeInto(CDialog& dialog, UINT id, const std::string& text) {
        CWnd* box = dialog.GetDlgItem(static_cast<int>(id));
        input::Focus(box);
        static_cast<CEdit*>(box)->SetSel(0, -1);
        input::Type(box, text);
    }

    // Presses Import and picks the file in the file dialog.
    void Import(const std::string& file) {
        files::WhenShown([file] { EXPECT_TRUE(files::Choose(file)); });
        Press(Section(), CFir_Section::IDC_FIR_IMPORT);
    }

    // Presses Save or Load and gives the name in the dialog.
    void ByName(UINT button, const std::string& name) {
        platform::SetModalHandler([&](CDialog& dialog) {
            TypeInto(dialog, CFir_Set_Dlg::IDC_FIR_SET_NAME, name);
            Press(dialog, IDOK);
            if (dialog.ContinueModal()) Press(dialog, IDCANCEL);  // refused: the reason was shown
        });
        Press(Section(), button);
    }

    std::vector<double> Taps() const { return Fir_Taps(m_settings.Snapshot(), kOutput); }
    FirParamRecord Record() const { return Fir_Record(m_settings.Snapshot(), kOutput); }
    std::vector<std::uint8_t> TapBytes() const {
        const Setting& s = *FindSetting(Channel_Path(DirectionOutput, kOutput) + ".fir.taps");
        const auto image = m_settings.Space(SettingSpace::Image).subspan(s.Offset, s.Size);
        return {image.begin(), image.end()};
    }
    int Edits() const {
        return static_cast<int>(std::ranges::count_if(m_changes, [](const auto& c) { return c.Kind == ChangeKind::Edit; }));
    }

    static constexpr int kOutput = 2;
    DeviceData m_data{};
    CDevice_Settings m_settings{m_data};
    std::vector<SettingsChange> m_changes;
    std::vector<std::string> m_messages;
    int m_nAnswer = IDOK;
    CWnd m_owner;
    std::unique_ptr<CChannel_Wnd> m_window;
    fs::path m_folder;
    fs::path m_cwd;
    ULONG_PTR m_gdiplus = 0;
};

// n taps of a recognisable shape: tap i is (i + 1) / 1024, exact in every format used.
std::vector<double> Ramp(int n) {
    std::vector<double> taps;
    for (int i = 0; i < n; ++i) taps.push_back((i + 1) / 1024.0);
    return taps;
}

void WriteWav(const std::string& path, const std::vector<double>& taps) {
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    sf_write_double(file, taps.data(), static_cast<sf_count_t>(taps.size()));
    sf_close(file);
}

// Quillon's coefficient file: one "%1.14e" number per CR LF line.
void WriteText(const std::string& path, const std::vector<double>& taps) {
    std::ofstream out(path, std::ios::binary);
    for (double t : taps) out << FormatTap(t) << "\r\n";
}

void WriteRawBigEndian(const std::string& path, const std::vector<double>& taps) {
    std::ofstream out(path, std::ios::binary);
    for (double t : taps) {
        const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(t));
        for (int shift = 24; shift >= 0; shift -= 8) out.put(static_cast<char>(bits >> shift & 0xFF));
    }
}

TEST_F(FirSectionTest, OnlyTheOutputsOfFirModelsHaveTheSection) {
    struct Case {
        std::uint8_t model;
        ChannelDirection direction;
        bool fir;
    };
    for (const Case c : {Case{kFirModel, DirectionInput, false}, Case{kDefaultMachineCode, DirectionOutput, false},
                         Case{kFirModel, DirectionOutput, true}}) {
        m_settings.Reset(*FindMachineModel(c.model));
        Open(c.direction, 1);
        EXPECT_EQ(m_window->FirSection() != nullptr, c.fir) << int{c.model} << " " << c.direction;
        EXPECT_TRUE(input::ClippedCaptions(m_window.get()).empty());
    }
    EXPECT_EQ(State(), "No FIR filter (pass-through)");
    EXPECT_EQ(Detail(), "");
    // Tab goes on from the window's last control into the section, and round.
    CWnd* design = Section().GetDlgItem(CFir_Section::IDC_FIR_DESIGN);
    CWnd* clear = Section().GetDlgItem(CFir_Section::IDC_FIR_CLEAR);
    input::Focus(m_window->GetDlgItem(CChannel_Wnd::IDC_CW_TOTAL));
    input::Key(CWnd::GetFocus(), VK_TAB);
    EXPECT_EQ(CWnd::GetFocus(), design);
    for (int k = 0; k < 4; ++k) input::Key(CWnd::GetFocus(), VK_TAB);
    EXPECT_EQ(CWnd::GetFocus(), clear);
}

TEST_F(FirSectionTest, ADesignIsOneEditOfTheTapsAndTheRecord) {
    // Out of the engine's range: the standard message, and the dialog stays open.
    platform::SetModalHandler([&](CDialog& dialog) {
        TypeInto(dialog, CFir_Design_Dlg::IDC_FIR_ATTENUATION, "200");
        Press(dialog, IDOK);
        EXPECT_TRUE(dialog.ContinueModal());
        Press(dialog, IDCANCEL);
    });
    Press(Section(), CFir_Section::IDC_FIR_DESIGN);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("21"), std::string::npos) << m_messages[0];
    EXPECT_TRUE(m_changes.empty());

    // A 384-tap low-pass at 120 Hz: type and taps chosen with the keyboard.
    platform::SetModalHandler([&](CDialog& dialog) {
        CWnd* type = dialog.GetDlgItem(CFir_Design_Dlg::IDC_FIR_TYPE);
        input::Focus(type);
        for (int k = 0; k < 3; ++k) input::Key(type, VK_UP);  // from pass-through to low-pass
        CWnd* taps = dialog.GetDlgItem(CFir_Design_Dlg::IDC_FIR_TAPS);
        input::Focus(taps);
        for (int k = 0; k < 4; ++k) input::Key(taps, VK_UP);  // 512 to 384
        TypeInto(dialog, CFir_Design_Dlg::IDC_FIR_LOW, "120");
        Press(dialog, IDOK);
    });
    Press(Section(), CFir_Section::IDC_FIR_DESIGN);
    EXPECT_EQ(Edits(), 1);
    const FirParamRecord r = Record();
    EXPECT_EQ(r.Order, 384);
    EXPECT_EQ(r.Type, LowPass);
    EXPECT_EQ(r.LowFreq, 120);
    EXPECT_EQ(r.Window, WindowKaiser);
    std::vector<double> expected(kMaxTaps, 0.0);
    DesignFir(384, LowPass, 120, r.HighFreq, WindowKaiser, r.Attenuation, expected.data(), 48000.0);
    const std::vector<double> taps = Taps();
    ASSERT_EQ(taps.size(), 384u);
    for (std::size_t i = 0; i < taps.size(); ++i) EXPECT_FLOAT_EQ(taps[i], expected[i]) << i;
    EXPECT_EQ(State(), "Designed: 384 taps");
    EXPECT_EQ(Detail(), "384 taps, low-pass 120 Hz, window 2: Kaiser, attenuation 60 dB");

    // Clear is one more Edit, back to no filter.
    Press(Section(), CFir_Section::IDC_FIR_CLEAR);
    EXPECT_EQ(Edits(), 2);
    EXPECT_EQ(State(), "No FIR filter (pass-through)");
    EXPECT_EQ(Record().Type, PassThrough);
}

TEST_F(FirSectionTest, ImportsByContentShowTheCountAndThePadding) {
    struct Case {
        const char* file;
        void (*write)(const std::string&, const std::vector<double>&);
        int taps;
        const char* state;
    };
    const Case cases[] = {
        {"filter.wav", WriteWav, 300, "Imported \"filter.wav\": 300 taps, padded from 300 taps to 512"},
        {"fir-b.txt", WriteText, 512, "Imported \"fir-b.txt\": 512 taps"},
    };
    for (const Case& c : cases) {
        const std::vector<double> ramp = Ramp(c.taps);
        c.write((m_folder / c.file).string(), ramp);
        const int before = Edits();
        Import((m_folder / c.file).string());
        EXPECT_EQ(Edits(), before + 1) << c.file;
        EXPECT_EQ(Taps(), ramp) << c.file;
        EXPECT_EQ(Record().Order, std::max(256, c.taps));
        EXPECT_EQ(State(), c.state);
    }
    EXPECT_TRUE(m_messages.empty());

    // Raw floats: the user gives the byte order.
    WriteRawBigEndian((m_folder / "taps.raw").string(), Ramp(100));
    platform::SetModalHandler([](CDialog& dialog) { Press(dialog, CFir_Byte_Order_Dlg::IDC_FIR_BIG); });
    Import((m_folder / "taps.raw").string());
    EXPECT_EQ(Taps(), Ramp(100));
    EXPECT_EQ(State(), "Imported \"taps.raw\": 100 taps, padded from 100 taps to 512");

    // Once the taps change otherwise (here from outside the window), the file is no
    // longer named.
    m_settings.Change(ChangeKind::Edit, [](ProcessorSettings& s) { return Set_Fir_Taps(s, kOutput, Ramp(101)), true; });
    EXPECT_EQ(State(), "FIR filter: 101 taps");
}

TEST_F(FirSectionTest, ARefusedFileChangesNothingAndSaysWhy) {
    struct Case {
        const char* file;
        std::string content;
        const char* reason;
    };
    std::string tooMany;
    for (int i = 0; i < 513; ++i) tooMany += "0.001\n";
    const Case cases[] = {
        {"long.txt", tooMany, "513 taps"},
        {"word.txt", "0.5\n0.25\nhalf\n", "line 3"},
        {"empty.txt", "", "no taps"},
        {"nan.txt", "0.5 nan", "tap 2"},
    };
    for (const Case& c : cases) {
        std::ofstream(m_folder / c.file, std::ios::binary) << c.content;
        m_messages.clear();
        Import((m_folder / c.file).string());
        ASSERT_EQ(m_messages.size(), 1u) << c.file;
        EXPECT_NE(m_messages[0].find(c.file), std::string::npos) << m_messages[0];
        EXPECT_NE(m_messages[0].find(c.reason), std::string::npos) << m_messages[0];
    }
    EXPECT_TRUE(m_changes.empty());
    EXPECT_EQ(State(), "No FIR filter (pass-through)");
}

TEST_F(FirSectionTest, ASetSavedByNameLoadsBackTheSameTaps) {
    WriteWav((m_folder / "filter.wav").string(), Ramp(300));
    Import((m_folder / "filter.wav").string());
    const std::vector<std::uint8_t> imported = TapBytes();

    // A name that cannot be a file's name is refused in the dialog.
    ByName(CFir_Section::IDC_FIR_SAVE, "../Hall");
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("Invalid name"), std::string::npos);
    EXPECT_FALSE(fs::exists(m_folder / "Hall.json"));

    ByName(CFir_Section::IDC_FIR_SAVE, "Hall");
    EXPECT_TRUE(fs::exists(m_folder / kFirDataFolder / "Hall.json"));
    Press(Section(), CFir_Section::IDC_FIR_CLEAR);
    ASSERT_NE(TapBytes(), imported);

    const int before = Edits();
    ByName(CFir_Section::IDC_FIR_LOAD, "Hall");
    EXPECT_EQ(Edits(), before + 1);
    EXPECT_EQ(TapBytes(), imported);
    EXPECT_EQ(Record().Order, 300);
    EXPECT_EQ(State(), "Loaded \"Hall\": 300 taps");

    // Replacing a saved set is asked.
    m_nAnswer = IDNO;
    m_messages.clear();
    Press(Section(), CFir_Section::IDC_FIR_CLEAR);
    ByName(CFir_Section::IDC_FIR_SAVE, "Hall");
    ASSERT_EQ(m_messages.size(), 1u);
    ByName(CFir_Section::IDC_FIR_LOAD, "Hall");
    EXPECT_EQ(TapBytes(), imported) << "the set was replaced without asking";
}

}  // namespace
