#include "Fir_Section.h"

#include "DataConver.h"
#include "DataConver_Names.h"
#include "Editor_Text.h"
#include "Fir_Byte_Order_Dlg.h"
#include "Fir_Design_Dlg.h"
#include "Fir_Set_Dlg.h"
#include "core/Fir_Data.h"
#include "core/Settings_Chain.h"
#include "platform/FileDialog.h"
#include "platform/WindowDC.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr int kLine = 18;
constexpr int kButtonTop = 52;
constexpr int kButtonHeight = 24;
constexpr int kButtonWidth = 86;
constexpr int kButtonGap = 6;

struct Button_Text {
    UINT id;
    const char* chinese;
    const char* english;
};
constexpr Button_Text kButtons[] = {{CFir_Section::IDC_FIR_DESIGN, "设计…", "Design…"},
                                    {CFir_Section::IDC_FIR_IMPORT, "导入…", "Import…"},
                                    {CFir_Section::IDC_FIR_SAVE, "保存…", "Save…"},
                                    {CFir_Section::IDC_FIR_LOAD, "调用…", "Load…"},
                                    {CFir_Section::IDC_FIR_CLEAR, "清除", "Clear"}};

constexpr const char* kTypesEnglish[] = {"low-pass", "high-pass", "band-pass", "pass-through"};

// A tap file is refused above this size before it is read: 512 taps of any kind
// fit in far less.
constexpr std::uintmax_t kMaxTapFileBytes = 1 << 20;

// Files that hold raw floats by their name; others are raw when they are neither
// WAV nor text.
bool Looks_Raw(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::string ext = path.extension().string();
    std::ranges::transform(ext, ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".raw" || ext == ".bin" || ext == ".f32") return true;
    const bool wav = bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "RIFF");
    return !wav && std::ranges::find(bytes, std::uint8_t{0}) != bytes.end();
}

// The design record on one line: the record's own text in Chinese, its English
// counterpart otherwise.
std::string Design_Text(const FirParamRecord& r, int output) {
    if (IsChineseLocale()) {
        std::string text = Get_Fir_Param_Text(r, output + 1);
        text.pop_back();
        std::ranges::replace(text, '\n', ' ');
        return text;
    }
    const int type = std::clamp<int>(r.Type, 1, 4) - 1;
    std::string text = std::to_string(r.Order) + " taps, " + kTypesEnglish[type];
    if (r.Type == 1 || r.Type == 2) text += " " + std::to_string(r.LowFreq) + " Hz";
    if (r.Type == 3) text += " " + std::to_string(r.LowFreq) + "-" + std::to_string(r.HighFreq) + " Hz";
    return text + ", window " + CFir_Design_Dlg::WindowLabel(r.Window) + ", attenuation " +
           std::to_string(r.Attenuation) + " dB";
}

}  // namespace

CFir_Section::CFir_Section(CDevice_Settings& settings, int output) : m_settings(settings), m_nOutput(output) {}

BOOL CFir_Section::CreateSection(CWnd* parent, const CRect& rect, UINT id, CFont* font) {
    Create("KestrelFirSection", "", kChild, rect, parent, id);
    const int width = rect.Width();
    m_state.Create("", kChild | SS_LEFT | SS_NOPREFIX, CRect(0, 2, width, 2 + kLine), this, IDC_FIR_STATE);
    m_detail.Create("", kChild | SS_LEFT | SS_NOPREFIX, CRect(0, 26, width, 26 + kLine), this, IDC_FIR_DETAIL);
    m_state.SetFont(font, FALSE);
    m_detail.SetFont(font, FALSE);
    for (std::size_t k = 0; k < std::size(kButtons); ++k) {
        const int left = static_cast<int>(k) * (kButtonWidth + kButtonGap);
        m_buttons[k].Create(Tr(kButtons[k].chinese, kButtons[k].english), kChild | WS_TABSTOP | BS_PUSHBUTTON,
                            CRect(left, kButtonTop, left + kButtonWidth, kButtonTop + kButtonHeight), this,
                            kButtons[k].id);
        m_buttons[k].SetFont(font, FALSE);
    }
    Refresh();
    return TRUE;
}

std::vector<CWnd*> CFir_Section::Controls() {
    std::vector<CWnd*> controls;
    for (CButton& b : m_buttons) controls.push_back(&b);
    return controls;
}

std::vector<std::uint8_t> CFir_Section::TapBytes() const {
    const Setting& taps = *FindSetting(Channel_Path(DirectionOutput, m_nOutput) + ".fir.taps");
    const auto image = m_settings.Space(SettingSpace::Image).subspan(taps.Offset, taps.Size);
    return {image.begin(), image.end()};
}

// A unit impulse is no filter; the taps of the design record are that design;
// others came from a file or a saved set, named while this window knows it.
void CFir_Section::Refresh() {
    if (!GetSafeHwnd()) return;
    const ProcessorSettings settings = m_settings.Snapshot();
    const std::vector<double> taps = Fir_Taps(settings, m_nOutput);
    const FirParamRecord record = Fir_Record(settings, m_nOutput);
    ProcessorSettings designed = settings;
    std::string error;
    const bool isDesign = Design_Fir(designed, m_nOutput, record, error) && designed.Image == settings.Image;
    const std::string count = std::to_string(taps.size());
    std::string state;
    std::string detail;
    if (taps.size() == 1 && taps.front() == 1.0) {
        state = Tr("无 FIR 滤波器（直通）", "No FIR filter (pass-through)");
    } else if (isDesign) {
        state = Tr(("已设计：" + std::to_string(record.Order) + " 个抽头").c_str(),
                   ("Designed: " + std::to_string(record.Order) + " taps").c_str());
        detail = Design_Text(record, m_nOutput);
    } else if (!m_sourceTaps.empty() && m_sourceTaps == TapBytes()) {
        state = Tr(m_strSourceChinese.c_str(), m_strSourceEnglish.c_str());
    } else {
        state = Tr(("FIR 滤波器：" + count + " 个抽头").c_str(), ("FIR filter: " + count + " taps").c_str());
    }
    m_state.SetWindowText(state);
    m_detail.SetWindowText(detail);
}

BOOL CFir_Section::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) != BN_CLICKED) return CWnd::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_FIR_DESIGN: OnDesign(); return TRUE;
    case IDC_FIR_IMPORT: OnImport(); return TRUE;
    case IDC_FIR_SAVE: OnSave(); return TRUE;
    case IDC_FIR_LOAD: OnLoad(); return TRUE;
    case IDC_FIR_CLEAR: OnClear(); return TRUE;
    default: return CWnd::OnCommand(wParam, lParam);
    }
}

bool CFir_Section::Change(const std::function<bool(ProcessorSettings&)>& edit) {
    const bool changed = m_settings.Change(ChangeKind::Edit, edit);
    Refresh();
    return changed;
}

void CFir_Section::Tell(const std::string& chinese, const std::string& english) {
    MessageBox(Tr(chinese.c_str(), english.c_str()), "FIR", MB_OK | MB_ICONWARNING);
}

void CFir_Section::Remember(std::string chinese, std::string english) {
    m_strSourceChinese = std::move(chinese);
    m_strSourceEnglish = std::move(english);
    m_sourceTaps = TapBytes();
    Refresh();
}

void CFir_Section::OnDesign() {
    CFir_Design_Dlg dialog(Fir_Record(m_settings.Snapshot(), m_nOutput), GetParent());
    if (dialog.DoModal() != IDOK) return;
    std::string error;
    if (!Change([&](ProcessorSettings& s) { return Design_Fir(s, m_nOutput, dialog.Record(), error); })) {
        Tell("无法设计：" + error, "Cannot design: " + error);
    }
}

void CFir_Section::OnImport() {
    CFileDialog files(CFileDialog::Mode::Open, Tr("导入 FIR 抽头", "Import FIR taps"), kFirDataFolder,
                      {Tr("抽头文件 (*.txt *.wav *.raw *.bin *.f32)", "Tap files (*.txt *.wav *.raw *.bin *.f32)"),
                       Tr("所有文件 (*)", "All files (*)")},
                      GetParent());
    const std::optional<std::string> chosen = files.DoModal();
    if (!chosen) return;
    const std::filesystem::path path(*chosen);
    const std::string name = path.filename().string();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxTapFileBytes) {
        Tell("无法导入“" + name + "”：文件无法读取或大于 1 MB。", "Cannot import \"" + name + "\": the file cannot be read or is over 1 MB.");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Tell("无法打开“" + name + "”。", "Cannot open \"" + name + "\".");
        return;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Tap_Source source = Tap_Source::By_Content;
    if (Looks_Raw(path, bytes)) {
        const auto order = CFir_Byte_Order_Dlg(name, GetParent()).DoModal();
        if (order == IDCANCEL) return;
        source = order == CFir_Byte_Order_Dlg::IDC_FIR_BIG ? Tap_Source::Raw_Big_Endian : Tap_Source::Raw_Little_Endian;
    }
    std::vector<double> taps;
    std::string error;
    if (!Read_Taps(bytes, source, taps, error)) {
        Tell("无法导入“" + name + "”：" + error, "Cannot import \"" + name + "\": " + error);
        return;
    }
    if (!Change([&](ProcessorSettings& s) { return Set_Fir_Taps(s, m_nOutput, taps), true; })) return;
    const std::string count = std::to_string(taps.size());
    const bool padded = taps.size() < static_cast<std::size_t>(kFirCoefCount);
    Remember("已导入“" + name + "”：" + count + " 个抽头" + (padded ? "，由 " + count + " 个抽头补零至 512" : ""),
             "Imported \"" + name + "\": " + count + " taps" + (padded ? ", padded from " + count + " taps to 512" : ""));
}

void CFir_Section::OnSave() {
    const CNamed_Store store = Fir_Data_Store();
    CFir_Set_Dlg dialog(CFir_Set_Dlg::Purpose::Save, store.Names(), GetParent());
    if (dialog.DoModal() != IDOK) return;
    if (store.Exists(dialog.Name()) &&
        MessageBox(Tr("FIR 数据已存在，要覆盖吗？", "This FIR data set exists. Replace it?"), "FIR",
                   MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return;
    }
    if (!store.Save(dialog.Name(), Fir_Data_Text(m_settings.Snapshot(), m_nOutput))) {
        Tell("无法保存 FIR 数据。", "Cannot save the FIR data.");
    }
}

void CFir_Section::OnLoad() {
    const CNamed_Store store = Fir_Data_Store();
    CFir_Set_Dlg dialog(CFir_Set_Dlg::Purpose::Load, store.Names(), GetParent());
    if (dialog.DoModal() != IDOK) return;
    const std::string& name = dialog.Name();
    const std::optional<std::string> text = store.Read(name);
    std::string error = "the file cannot be read";
    if (!Change([&](ProcessorSettings& s) { return text && Apply_Fir_Data(*text, s, m_nOutput, error); })) {
        Tell("无法调用“" + name + "”：" + error, "Cannot load \"" + name + "\": " + error);
        return;
    }
    const std::string count = std::to_string(Fir_Taps(m_settings.Snapshot(), m_nOutput).size());
    Remember("已调用“" + name + "”：" + count + " 个抽头", "Loaded \"" + name + "\": " + count + " taps");
}

// Back to the filter a new processor has: a unit impulse, designed as a pass-through.
void CFir_Section::OnClear() {
    const ProcessorSettings fresh = DefaultSettings(m_settings.Model());
    Change([&](ProcessorSettings& s) {
        for (const char* key : {"order", "type", "low", "high", "window", "attenuation", "taps"}) {
            const Setting& fir = *FindSetting(Channel_Path(DirectionOutput, m_nOutput) + ".fir." + key);
            std::copy_n(fresh.Image.begin() + fir.Offset, fir.Size, s.Image.begin() + fir.Offset);
        }
        return true;
    });
}

void CFir_Section::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
}
