/*
 * A popup editor for one input or output channel's processing settings. Build lays out framed
 * sections of labelled number boxes, flags and sliders through m_params, each bound to a Setting
 * under the channel's path, together with a response graph, dynamics curves and, on outputs that
 * have one, a FIR section. Build runs again when the interface language changes. CreateChannelWnd
 * registers a settings observer; every change that Concerns accepts redraws the window through
 * Refresh, which reads the Image space. Edits from number boxes, sliders and graph handles go back
 * through Apply (a single edit) or Drag (Live steps, then one Edit), and OnDestroy removes the
 * observer.
 */
#include "Channel_Wnd.h"

#include "Channel_Names.h"
#include "ControlMessages.h"
#include "DataConver_Names.h"
#include "Device_Info.h"
#include "Editor_Text.h"
#include "core/Fir_Data.h"
#include "core/Settings_Chain.h"
#include "platform/WindowDC.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr int kGap = 6;
// kRight leaves an 8-pixel margin on the right; kSideLeft starts the right-hand column of sections
// 344 pixels in from the window's right edge.
constexpr int kRight = CChannel_Wnd::kWidth - 8;
constexpr int kSideLeft = CChannel_Wnd::kWidth - 344;
// The EQ row spans the width below the graph and the side sections; the dynamics row below it
// reaches the bottom margin.
constexpr int kEqTop = 298;
constexpr int kEqBottom = 464;
constexpr int kDynamicsTop = 470;
constexpr int kDynamicsBottom = CChannel_Wnd::kHeight - 8;
// Inside a section: where the first row starts, the row pitch, and a field's parts.
constexpr int kSectionTop = 22;
constexpr int kTitleHalf = 8;  // half a section title's height: the frame's line runs through it
constexpr int kRowPitch = 26;
constexpr int kRowHeight = 22;
constexpr int kLabelWidth = 70;
constexpr int kEditWidth = 64;
constexpr int kUnitWidth = 30;
// The band tables.
constexpr int kTableRowPitch = 22;
constexpr int kTableCellHeight = 20;
constexpr int kEqColumn = 62;
constexpr int kXoverColumn = 86;
constexpr int kDynamicEqColumn = 62;
constexpr int kCurveSize = 104;

constexpr double kSpeedOfSound = 343.0;  // m/s
constexpr double kFeetPerMetre = 1 / 0.3048;
// Wheel notches over a band's handle multiply its Q by this, up to narrow the band.
constexpr double kQPerNotch = 1.12;

// Input modules, numbered as the module titles number them.
constexpr int kInModule = 0, kFeedbackModule = 1, kGateModule = 2, kCompressorModule = 3, kInEqModule = 4,
              kDynamicEqModule = 5, kInDelayModule = 6;
// A module number the titles do not know: its title is the channel's name alone.
constexpr int kNoTitleModule = 7;
constexpr int kMatrixModule = 8, kOutEqModule = 9, kCompModule = 10, kLimitModule = 11, kOutDelayModule = 12,
              kOutModule = 13;

// Band("peq", 3, "freq") gives "peq3.freq", a key relative to the channel's path.
std::string Band(const char* prefix, int band, const char* field) {
    return prefix + std::to_string(band) + "." + field;
}

// The width of each gate, compressor or limiter section; the feedback section is narrower.
constexpr int kDynamicsWidth = 386;
constexpr int kFeedbackWidth = 160;
// Each entry holds a key under the channel's path, the Chinese and English labels and a unit. The
// rows appear in this order, and DynamicsSection takes the bypass key from the first key's prefix.
constexpr CChannel_Wnd::Field_Text kGateFields[] = {{"gate.threshold", "阈值", "Threshold", "dB"},
                                                    {"gate.attack", "启动", "Attack", "ms"},
                                                    {"gate.hold", "保持", "Hold", "ms"},
                                                    {"gate.release", "释放", "Release", "ms"}};
constexpr CChannel_Wnd::Field_Text kCompFields[] = {{"comp.threshold", "阈值", "Threshold", "dB"},
                                                    {"comp.ratio", "比率", "Ratio", ":1"},
                                                    {"comp.attack", "启动", "Attack", "ms"},
                                                    {"comp.release", "释放", "Release", "ms"},
                                                    {"comp.makeup", "补偿", "Make-up", "dB"}};
constexpr CChannel_Wnd::Field_Text kLimitFields[] = {{"limit.threshold", "阈值", "Threshold", "dB"},
                                                     {"limit.attack", "启动", "Attack", "ms"},
                                                     {"limit.release", "释放", "Release", "ms"}};
// Empty units make Field draw no unit label for these rows.
constexpr CChannel_Wnd::Field_Text kFeedbackFields[] = {{"fbx.sensitivity", "灵敏度", "Sensitivity", ""},
                                                        {"fbx.filters", "滤波器", "Filters", ""}};

}  // namespace

// Only the references are kept, so data and settings must outlive the window. No window exists
// until CreateChannelWnd runs.
CChannel_Wnd::CChannel_Wnd(DeviceData& data, CDevice_Settings& settings, ChannelDirection direction, int channel)
    : m_data(data), m_settings(settings), m_direction(direction), m_nChannel(channel) {}

CChannel_Wnd::~CChannel_Wnd() {
    // Deleting the object, as CChannel_Windows does, therefore also closes the window, and
    // OnDestroy then removes the observer.
    if (GetSafeHwnd()) DestroyWindow();
}

// The order matters: Build needs the window to exist, the observer comes after the controls it
// refreshes, and the first Refresh fills in values before the window shows.
BOOL CChannel_Wnd::CreateChannelWnd(CWnd* owner, UINT id) {
    CRect rect(0, 0, kWidth, kHeight);
    Create("KestrelChannel", Title(), WS_POPUP | WS_CAPTION | WS_SYSMENU, rect, owner, id);
    Build();
    // The lambda captures this; it stays registered until OnDestroy removes it.
    m_nObserver = m_settings.AddObserver([this](const SettingsChange& change) {
        if (Concerns(change)) Refresh();
    });
    Refresh();
    CenterWindow(owner);
    ShowWindow(SW_SHOW);
    return TRUE;
}

std::string CChannel_Wnd::Title() const {
    const std::string title = GetDeviceName(m_data);
    const std::string channel = ShownChannelName(m_data, m_direction, m_nChannel);
    const std::string model = Tr(m_settings.Model().Chinese, m_settings.Model().English);
    // A device without a name is titled by the model's name in the current language, followed by "
    // - " and the channel's shown name.
    return (title.empty() ? model : title) + " - " + channel;
}

// Every control with a text, made in the current language. The graphs and the
// view choices have no text of their own that changes and are made only once.
void CChannel_Wnd::Build() {
    // Remembered so that FollowLanguage rebuilds only when the locale really changes.
    m_bChinese = IsChineseLocale();
    m_tabOrder.clear();
    // Starts from empty control lists and restarts both id counters, so every rebuild gives the
    // same controls the same ids in the same order.
    m_params = CParam_Controls();
    m_decor.clear();
    m_nNextId = kFirstParamId;
    m_nNextSliderId = kFirstSliderId;
    // The font is made again for the language: 9 points, with a typeface chosen for Chinese or for
    // other languages.
    m_font.DeleteObject();
    m_font.CreatePointFont(90, m_bChinese ? "宋体" : "Arial");
    SetFont(&m_font, FALSE);
    BuildCommon();
    if (m_direction == DirectionOutput) BuildOutput();
    else BuildInput();
    // Tab order: the parameter controls in the order they were added, the phase-view box, the
    // total-response list on outputs, then the FIR section's controls.
    m_tabOrder = m_params.Controls();
    m_tabOrder.push_back(&m_phaseView);
    if (m_total.GetSafeHwnd()) m_tabOrder.push_back(&m_total);
    if (m_fir) std::ranges::copy(m_fir->Controls(), std::back_inserter(m_tabOrder));
}

void CChannel_Wnd::FollowLanguage() {
    // Does nothing without a window or when the language is unchanged; otherwise the title, layout
    // and values are all redone.
    if (!GetSafeHwnd() || IsChineseLocale() == m_bChinese) return;
    SetWindowText(Title());
    Build();
    Refresh();
}

void CChannel_Wnd::OnDestroy() {
    // Zero means no observer is registered; clearing it keeps a second destroy from removing it
    // again.
    if (m_nObserver) m_settings.RemoveObserver(m_nObserver);
    m_nObserver = 0;
    CWnd::OnDestroy();
}

// ---- Layout ----

std::string CChannel_Wnd::PathOf(const std::string& key) const {
    // A relative key such as "gain" becomes Channel_Path's result for this channel followed by
    // ".gain".
    return Channel_Path(m_direction, m_nChannel) + "." + key;
}

// FindSetting's result is dereferenced directly, so every key the layout uses must name an
// existing setting.
const Setting& CChannel_Wnd::Param(const std::string& key) const { return *FindSetting(PathOf(key)); }

// The label takes the window's font, and its pointer is kept in m_decor, which Build clears on
// each rebuild.
CStatic& CChannel_Wnd::Label(const std::string& text, const CRect& rect, DWORD align) {
    auto* label = new CStatic;
    label->Create(text, kChild | align, rect, this);
    label->SetFont(&m_font, FALSE);
    m_decor.emplace_back(label);
    return *label;
}

// A framed section titled with the module's name; answers the room inside it.
CRect CChannel_Wnd::Section(const CRect& box, int module) {
    // The title comes from the name table of the window's direction, in the current language.
    const auto& names = m_direction == DirectionOutput ? m_data.OutputNames : m_data.InputNames;
    const bool chinese = IsChineseLocale();
    return Section(box, m_direction == DirectionOutput
                            ? (chinese ? Get_Out_Module_Name(m_nChannel, module, names)
                                       : Get_Out_Module_Name_En(m_nChannel, module, names))
                            : (chinese ? Get_In_Module_Name(m_nChannel, module, names)
                                       : Get_In_Module_Name_En(m_nChannel, module, names)));
}

CRect CChannel_Wnd::Section(const CRect& box, const std::string& title) {
    // The frame draws no caption: its own would stand half above the control. The
    // title sits on the frame's top line, its background breaking the line.
    auto* frame = new CSxGroupBox;
    // The frame starts kTitleHalf lower, so its top line runs through the middle of the title
    // label placed at box.top.
    frame->Create("", kChild | BS_GROUPBOX, CRect(box.left, box.top + kTitleHalf, box.right, box.bottom), this,
                  IDC_STATIC);
    m_decor.emplace_back(frame);
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    // The title is measured in the window's font so the label is just wide enough: a 60-pixel
    // title gets a label from left + 8 to left + 72, leaving 2 pixels either side of the centred
    // text.
    const int width = dc.GetTextExtent(title).cx;
    dc.SelectObject(old);
    Label(title, CRect(box.left + 8, box.top, box.left + 12 + width, box.top + 2 * kTitleHalf), SS_CENTER);
    // The room inside starts 10 in from each side, kSectionTop below the top and 6 above the
    // bottom.
    return CRect(box.left + 10, box.top + kSectionTop, box.right - 10, box.bottom - 6);
}

// Row of a section: a label, the parameter's number box, its unit and its slider.
void CChannel_Wnd::Field(const CRect& inside, int row, const Field_Text& field,
                         std::optional<CParam_Slider::Length> slider) {
    // Rows stack kRowPitch apart: row 2 starts 52 pixels below inside.top.
    const int top = inside.top + row * kRowPitch;
    Label(Tr(field.chinese, field.english), CRect(inside.left, top + 3, inside.left + kLabelWidth, top + kRowHeight));
    const int edit = inside.left + kLabelWidth + 4;
    // Ids are taken in order from m_nNextId, so the layout order alone decides each control's id.
    m_params.Add(this, Param(field.key), CRect(edit, top, edit + kEditWidth, top + kRowHeight), m_nNextId++)
        ->SetFont(&m_font, FALSE);
    const int unitLeft = edit + kEditWidth + 4;
    // An empty unit string draws no unit label.
    if (*field.unit) Label(field.unit, CRect(unitLeft, top + 3, unitLeft + kUnitWidth, top + kRowHeight));
    // The slider is centred in the row by (kRowHeight - its height) / 2.
    if (slider) AddSlider(CPoint(unitLeft + kUnitWidth + 4, top + (kRowHeight - CParam_Slider::kHeight) / 2), *slider);
}

void CChannel_Wnd::AddSlider(CPoint topLeft, CParam_Slider::Length length) {
    // Sliders count their ids on their own counter, apart from the number boxes and flags.
    m_params.AddSlider(this, topLeft, length, m_nNextSliderId++);
}

void CChannel_Wnd::Flag(const CRect& rect, const std::string& key, const char* chinese, const char* english) {
    m_params.Add(this, Param(key), rect, m_nNextId++, Tr(chinese, english))->SetFont(&m_font, FALSE);
}

// The graph, the channel's own gain, mute, phase and delay, and the view choices.
void CChannel_Wnd::BuildCommon() {
    // The graph is made once; a rebuild keeps it as it is.
    if (!m_graph.GetSafeHwnd()) m_graph.CreateGraph(this, CRect(8, 8, kSideLeft - 8, kEqTop - 6), IDC_CW_GRAPH, this);
    const bool output = m_direction == DirectionOutput;
    // The top side section: the gain field in row 0, then the mute and invert flags in row 1.
    CRect inside = Section(CRect(kSideLeft, 2, kRight, 96), output ? kOutModule : kInModule);
    Field(inside, 0, {"gain", "增益", "Gain", "dB"}, CParam_Slider::Length::Wide);
    const int flags = inside.top + kRowPitch;
    Flag(CRect(inside.left, flags, inside.left + 100, flags + kRowHeight), "mute", "静音", "Mute");
    Flag(CRect(inside.left + 110, flags, inside.left + 210, flags + kRowHeight), "phase", "反相", "Invert");
    inside = Section(CRect(kSideLeft, 100, kRight, 180), output ? kOutDelayModule : kInDelayModule);
    Field(inside, 0, {"delay", "延时", "Delay", "ms"}, CParam_Slider::Length::Wide);
    const int distance = inside.top + kRowPitch;
    // Made once and kept across rebuilds; ShowDistance sets its text.
    if (!m_distance.GetSafeHwnd()) {
        m_distance.Create("", kChild | SS_LEFT, CRect(inside.left, distance, inside.right, distance + 18), this,
                          IDC_CW_DISTANCE);
    }
    m_distance.SetFont(&m_font, FALSE);
    // The view choices fill the gap between the delay section and the EQ row.
    ViewChoices(CRect(kSideLeft, 186, kRight, kEqTop - 6));
    EqTable(Section(CRect(8, kEqTop, kRight, kEqBottom), output ? kOutEqModule : kInEqModule));
}

void CChannel_Wnd::ViewChoices(const CRect& box) {
    if (!m_phaseView.GetSafeHwnd()) {
        m_phaseView.Create("", kChild | WS_TABSTOP | BS_AUTOCHECKBOX,
                           CRect(box.left + 10, box.top + 4, box.right - 10, box.top + 26), this, IDC_CW_PHASE_VIEW);
    }
    m_phaseView.SetWindowText(Tr("显示相位", "Show phase"));
    m_phaseView.SetFont(&m_font, FALSE);
    // An input gets only the phase box.
    if (m_direction != DirectionOutput) return;
    Label(Tr("从输入到本输出的总响应", "Total response from input"),
          CRect(box.left + 10, box.top + 34, box.right - 10, box.top + 52));
    // Keeps the chosen entry across a rebuild; on the first build it is 0, "None".
    const int chosen = m_total.GetSafeHwnd() ? m_total.GetCurSel() : 0;
    if (!m_total.GetSafeHwnd()) {
        m_total.Create(kChild | WS_TABSTOP | CBS_DROPDOWNLIST,
                       CRect(box.left + 10, box.top + 56, box.left + 190, box.top + 80), this, IDC_CW_TOTAL);
    }
    m_total.SetFont(&m_font, FALSE);
    m_total.ResetContent();
    m_total.AddString(Tr("无", "None"));
    // Entry c + 1 is input c and entry 0 is "None"; ShowGraph subtracts one.
    for (int c = 0; c < m_settings.Model().Inputs; ++c) m_total.AddString(ShownChannelName(m_data, DirectionInput, c));
    m_total.SetCurSel(chosen);
}

// Bands across, their settings down; the crossovers beside them.
void CChannel_Wnd::EqTable(const CRect& inside) {
    static constexpr Field_Text kRows[] = {{"type", "类型", "Type", ""},      {"freq", "频率 Hz", "Freq Hz", ""},
                                           {"gain", "增益 dB", "Gain dB", ""}, {"q", "Q", "Q", ""},
                                           {"bypass", "旁通", "Bypass", ""}};
    // The crossover columns start 12 pixels past the end of the band columns.
    const int end = BandTable(inside, "peq", kEqBands, kRows, kLabelWidth, kEqColumn);
    CrossoverColumns(CRect(end + 12, inside.top, inside.right, inside.bottom));
}

// Numbered band columns after a column of row labels, the last row the bands'
// bypass boxes; answers where the columns end.
int CChannel_Wnd::BandTable(const CRect& inside, const char* prefix, int bands, std::span<const Field_Text> rows,
                            int labelWidth, int column) {
    const int first = inside.left + labelWidth;
    // The last row is shown as flags rather than number boxes, so callers must put bypass last.
    const int bypassRow = static_cast<int>(rows.size()) - 1;
    for (int r = 0; r <= bypassRow; ++r) {
        // The row labels begin one cell below inside.top, which leaves the first row for the band
        // numbers.
        const int top = inside.top + kTableCellHeight + r * kTableRowPitch;
        Label(Tr(rows[r].chinese, rows[r].english), CRect(inside.left, top + 2, first, top + kTableCellHeight));
    }
    for (int b = 1; b <= bands; ++b) {
        // With 62-pixel columns, band 3 starts 124 pixels past the label column.
        const int left = first + (b - 1) * column;
        Label(std::to_string(b), CRect(left, inside.top, left + column - 4, inside.top + 18), SS_CENTER);
        for (int r = 0; r <= bypassRow; ++r) {
            const int top = inside.top + kTableCellHeight + r * kTableRowPitch;
            const CRect cell(left, top, left + column - 4, top + kTableCellHeight);
            const std::string key = Band(prefix, b, rows[r].key);
            // The bypass flag is indented 20 and has no caption; the band number above its column
            // names it.
            if (r == bypassRow) Flag(CRect(cell.left + 20, cell.top, cell.right, cell.bottom), key, "", "");
            else m_params.Add(this, Param(key), cell, m_nNextId++)->SetFont(&m_font, FALSE);
        }
    }
    // The right end of the last band column: first + bands × column.
    return first + bands * column;
}

void CChannel_Wnd::CrossoverColumns(const CRect& area) {
    static constexpr Field_Text kColumns[] = {{"hpf", "高通", "HPF", ""}, {"lpf", "低通", "LPF", ""}};
    for (int k = 0; k < 2; ++k) {
        const int left = area.left + k * kXoverColumn;
        // Leaves 6 pixels between the two crossover columns.
        const int right = left + kXoverColumn - 6;
        const std::string key = kColumns[k].key;
        Label(Tr(kColumns[k].chinese, kColumns[k].english), CRect(left, area.top, right, area.top + 18), SS_CENTER);
        const int typeTop = area.top + kTableCellHeight;
        m_params.Add(this, Param(key + ".type"), CRect(left, typeTop, right, typeTop + kTableCellHeight), m_nNextId++)
            ->SetFont(&m_font, FALSE);
        const int freqTop = typeTop + kTableRowPitch;
        m_params.Add(this, Param(key + ".freq"), CRect(left, freqTop, right, freqTop + kTableCellHeight), m_nNextId++)
            ->SetFont(&m_font, FALSE);
        // The slider fills the third row slot, under the frequency.
        AddSlider(CPoint(left, freqTop + kTableRowPitch + 2), CParam_Slider::Length::Narrow);
        // Four pitches below the type row puts the crossover bypass on the same line as the EQ
        // table's bypass row, since both start at inside.top.
        const int bypassTop = typeTop + 4 * kTableRowPitch;
        Flag(CRect(left + 30, bypassTop, right, bypassTop + kTableCellHeight), key + ".bypass", "", "");
    }
}

// A module's section: its fields down the left, with sliders when the section has
// room for them, and its bypass below them.
CRect CChannel_Wnd::ModuleSection(const CRect& box, int module, std::span<const Field_Text> fields,
                                  const std::string& bypass, std::optional<CParam_Slider::Length> sliders) {
    const CRect inside = Section(box, module);
    // Each field gets a row; sliders are added only when a length is given.
    for (std::size_t row = 0; row < fields.size(); ++row) Field(inside, static_cast<int>(row), fields[row], sliders);
    const int top = inside.top + static_cast<int>(fields.size()) * kRowPitch;
    // The bypass flag takes the row after the last field.
    Flag(CRect(inside.left, top, inside.left + 120, top + kRowHeight), bypass, "旁通", "Bypass");
    return inside;
}

// A dynamics module's section, with its transfer curve at the right.
void CChannel_Wnd::DynamicsSection(const CRect& box, int module, std::span<const Field_Text> fields,
                                   CDynamics_Curve& curve, UINT id, CDynamics_Curve::Kind kind) {
    // The bypass key takes the first key's prefix: "comp.threshold" gives "comp.bypass".
    const std::string key = fields.front().key;
    const CRect inside =
        ModuleSection(box, module, fields, key.substr(0, key.find('.')) + ".bypass", CParam_Slider::Length::Narrow);
    // The curve is made once and kept across rebuilds.
    if (!curve.GetSafeHwnd()) {
        curve.CreateCurve(this, CRect(inside.right - kCurveSize, inside.top, inside.right, inside.top + kCurveSize),
                          id, kind);
    }
}

void CChannel_Wnd::BuildInput() {
    // From left to right: gate, compressor, the narrower feedback section, then the dynamic EQ
    // filling the rest up to kRight.
    CRect box(8, kDynamicsTop, 8 + kDynamicsWidth, kDynamicsBottom);
    DynamicsSection(box, kGateModule, kGateFields, m_gateCurve, IDC_CW_GATE_CURVE, CDynamics_Curve::Kind::Gate);
    box.OffsetRect(kDynamicsWidth + kGap, 0);
    DynamicsSection(box, kCompressorModule, kCompFields, m_compCurve, IDC_CW_COMP_CURVE,
                    CDynamics_Curve::Kind::Compressor);
    box.OffsetRect(kDynamicsWidth + kGap, 0);
    // The feedback section is narrowed and gets no sliders.
    box.right = box.left + kFeedbackWidth;
    ModuleSection(box, kFeedbackModule, kFeedbackFields, "fbx.bypass", std::nullopt);
    DynamicEqTable(Section(CRect(box.right + kGap, kDynamicsTop, kRight, kDynamicsBottom), kDynamicEqModule));
}

void CChannel_Wnd::DynamicEqTable(const CRect& inside) {
    static constexpr Field_Text kRows[] = {
        {"type", "类型", "Type", ""},          {"freq", "频率 Hz", "Freq Hz", ""},   {"q", "Q", "Q", ""},
        {"threshold", "阈值 dB", "Thr dB", ""}, {"gain", "增益 dB", "Gain dB", ""}, {"ratio", "比率", "Ratio", ""},
        {"attack", "启动 ms", "Att ms", ""},    {"release", "释放 ms", "Rel ms", ""}, {"bypass", "旁通", "Bypass", ""}};
    // The label column here is 10 pixels narrower, to fit the dynamic EQ's longer row list.
    BandTable(inside, "deq", kDynamicEqBands, kRows, kLabelWidth - 10, kDynamicEqColumn);
}

void CChannel_Wnd::BuildOutput() {
    CRect box(8, kDynamicsTop, 8 + kDynamicsWidth, kDynamicsBottom);
    DynamicsSection(box, kCompModule, kCompFields, m_compCurve, IDC_CW_COMP_CURVE, CDynamics_Curve::Kind::Compressor);
    box.OffsetRect(kDynamicsWidth + kGap, 0);
    DynamicsSection(box, kLimitModule, kLimitFields, m_limitCurve, IDC_CW_LIMIT_CURVE, CDynamics_Curve::Kind::Limiter);
    CRect column(box.right + kGap, kDynamicsTop, kRight, kDynamicsBottom);
    // Only channels that Has_Fir accepts for this model get a FIR section.
    if (Has_Fir(m_settings.Model(), m_nChannel)) {
        // The matrix takes the rows its inputs need; the FIR filter the room below.
        const int firTop = column.bottom - (kSectionTop + CFir_Section::kHeight + 6);
        BuildFir(CRect(column.left, firTop, column.right, column.bottom));
        // The matrix ends one gap above the FIR section.
        column.bottom = firTop - kGap;
    }
    MatrixColumn(Section(column, kMatrixModule));
}

void CChannel_Wnd::BuildFir(const CRect& box) {
    const auto& names = m_data.OutputNames;
    const std::string name = Get_Out_Module_Name(m_nChannel, kNoTitleModule, names);
    const CRect inside = Section(box, Tr("FIR 滤波器 ", "FIR filter ") + name);
    // m_fir is made anew on every build, and Build then appends its controls to the tab order.
    m_fir = std::make_unique<CFir_Section>(m_settings, m_nChannel);
    m_fir->CreateSection(this, CRect(inside.left, inside.top, inside.right, inside.top + CFir_Section::kHeight),
                         IDC_CW_FIR, &m_font);
}

// The crosspoints through which this output takes each input: on, and its level,
// with a slider when every input has a row of its own; two columns of number boxes
// when the rows do not fit (under a FIR filter).
void CChannel_Wnd::MatrixColumn(const CRect& inside) {
    const int inputs = m_settings.Model().Inputs;
    // Uses one column when every input fits its own row: 8 inputs need 208 pixels.
    const bool oneColumn = inputs * kRowPitch <= inside.Height();
    // Otherwise the rows are halved, rounding up: 5 inputs give 3 rows, inputs 0 to 2 on the left
    // and 3 to 4 on the right.
    const int rows = oneColumn ? inputs : (inputs + 1) / 2;
    for (int c = 0; c < inputs; ++c) {
        // c / rows picks the column, and each column is half the width.
        const int left = inside.left + (c / rows) * (inside.Width() / 2);
        const int top = inside.top + (c % rows) * kRowPitch;
        // Matrix keys count from 1: input 0 becomes "mix.in1".
        const std::string key = "mix.in" + std::to_string(c + 1);
        m_params.Add(this, Param(key + ".on"), CRect(left, top, left + 84, top + kRowHeight), m_nNextId++,
                     ShownChannelName(m_data, DirectionInput, c))
            ->SetFont(&m_font, FALSE);
        m_params.Add(this, Param(key + ".gain"), CRect(left + 88, top, left + 88 + kEditWidth, top + kRowHeight),
                     m_nNextId++)
            ->SetFont(&m_font, FALSE);
        const int unitLeft = left + 92 + kEditWidth;
        Label("dB", CRect(unitLeft, top + 3, unitLeft + kUnitWidth, top + kRowHeight));
        // Sliders appear only in the one-column layout, where each row has room for one.
        if (oneColumn) {
            AddSlider(CPoint(unitLeft + kUnitWidth + 4, top + (kRowHeight - CParam_Slider::kHeight) / 2),
                      CParam_Slider::Length::Wide);
        }
    }
}

// ---- Showing the settings ----

// Everything this window shows comes from its own channel (an output's FIR filter
// included), and an output's total response from the inputs and the matrix as well.
bool CChannel_Wnd::Concerns(const SettingsChange& change) const {
    const SettingScope own = m_direction == DirectionOutput ? SettingScope::Output : SettingScope::Input;
    return std::ranges::any_of(change.Params, [&](const ParamChange& p) {
        const SettingScope scope = p.Param->Row->Scope;
        // FIR settings count as the output's own.
        const bool ownScope = scope == own || (own == SettingScope::Output && scope == SettingScope::Fir);
        // Setting channels are numbered from 1, so this window's channel is m_nChannel + 1.
        if (ownScope && p.Param->C == m_nChannel + 1) return true;
        // An output also redraws on any change to any input or to the matrix, because its total
        // response may pass through them.
        return m_direction == DirectionOutput && (scope == SettingScope::Input || scope == SettingScope::Matrix);
    });
}

void CChannel_Wnd::Refresh() {
    if (!GetSafeHwnd()) return;
    // Every control shows the value stored in the Image space.
    m_params.Show(m_settings.Space(SettingSpace::Image));
    ShowGraph();
    ShowDynamics();
    ShowDistance();
    // The FIR section redraws its own controls.
    if (m_fir) m_fir->Refresh();
}

double CChannel_Wnd::Number(const std::string& key) const {
    // Reads from the Image space, the same space the controls show.
    return ReadNumber(Param(key), m_settings.Space(SettingSpace::Image));
}

// On an output with an input chosen, also the total response from that input.
void CChannel_Wnd::ShowGraph() {
    const auto image = m_settings.Space(SettingSpace::Image);
    // Subtracting one turns "None" into -1; an input window, which has no list, also gets -1.
    const int input = m_total.GetSafeHwnd() ? m_total.GetCurSel() - 1 : -1;
    std::optional<CResponse_Graph::Total_Source> total;
    if (input >= 0) {
        // The total response is the chosen input's chain, the crosspoint between that input and
        // this output, and white.
        total = CResponse_Graph::Total_Source{Chain_Of(m_settings.Model(), image, DirectionInput, input),
                                              Crosspoint_Of(image, m_nChannel, input), WhiteColor};
    }
    // The channel's colour is taken from ChannelColors by its index.
    m_graph.SetChain(Chain_Of(m_settings.Model(), image, m_direction, m_nChannel),
                     ChannelColors[static_cast<std::size_t>(m_nChannel)], std::move(total), DynamicBands(),
                     FeedbackNote());
}

// An input's dynamic EQ bands, each at full action.
std::vector<Peq_Band> CChannel_Wnd::DynamicBands() const {
    std::vector<Peq_Band> bands;
    // Outputs have no dynamic EQ, so they get an empty list.
    if (m_direction == DirectionOutput) return bands;
    for (int b = 1; b <= kDynamicEqBands; ++b) {
        const auto number = [&](const char* field) { return Number(Band("deq", b, field)); };
        // The stored type number is cast straight to Band_Type, and any nonzero bypass counts as
        // bypassed.
        bands.push_back({static_cast<Band_Type>(number("type")), number("freq"), number("gain"), number("q"),
                         number("bypass") != 0});
    }
    return bands;
}

// The feedback suppressor's notches are found and placed by the processor as it
// runs; the settings hold only how many it may use, and that is what the graph says.
std::string CChannel_Wnd::FeedbackNote() const {
    // Gives an empty note for outputs and for a bypassed suppressor.
    if (m_direction == DirectionOutput || Number("fbx.bypass") != 0) return {};
    char text[128];
    std::snprintf(text, sizeof text, Tr("反馈抑制：%d 个陷波器，频率由处理器设定", "FB.EX: %d notch filters, placed by the processor"),
                  static_cast<int>(Number("fbx.filters")));
    return text;
}

void CChannel_Wnd::ShowDynamics() {
    // Gate and limiter curves exist only in their own direction, and both are drawn with ratio 1
    // and no make-up; the compressor exists in both, so it is always set.
    if (m_gateCurve.GetSafeHwnd()) m_gateCurve.SetCurve(Number("gate.threshold"), 1.0, 0.0, Number("gate.bypass") != 0);
    m_compCurve.SetCurve(Number("comp.threshold"), Number("comp.ratio"), Number("comp.makeup"),
                         Number("comp.bypass") != 0);
    if (m_limitCurve.GetSafeHwnd()) {
        m_limitCurve.SetCurve(Number("limit.threshold"), 1.0, 0.0, Number("limit.bypass") != 0);
    }
}

// The delay as the distance sound travels meanwhile.
void CChannel_Wnd::ShowDistance() {
    // The delay in ms becomes metres: 10 ms gives 3.43 m, about 11.25 ft.
    const double metres = Number("delay") / 1000.0 * kSpeedOfSound;
    char text[64];
    std::snprintf(text, sizeof text, "= %.2f m  /  %.2f ft", metres, metres * kFeetPerMetre);
    m_distance.SetWindowText(text);
}

// ---- Edits ----

void CChannel_Wnd::Apply(const Setting& setting, std::int64_t raw) {
    // When ChangeRaw refuses the value, the box shows the stored value again instead of the
    // rejected text.
    if (!m_settings.ChangeRaw(ChangeKind::Edit, setting, raw)) {
        m_params.Reshow(setting, m_settings.Space(SettingSpace::Image));
    }
}

// A drag's values (a band's handle, a slider): Live while it goes on, shown and
// sent without an undo step; done makes the one Edit of the drag.
void CChannel_Wnd::Drag(std::span<const Drag_Value> values, bool done) {
    // Every step writes all the values into the Image space; the final step is recorded as an
    // Edit.
    m_settings.Change(done ? ChangeKind::Edit : ChangeKind::Live, [&](ProcessorSettings& s) {
        for (const Drag_Value& v : values) WriteRaw(*v.Param, s.Image, v.Raw);
        return true;
    });
}

LRESULT CChannel_Wnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NUMEDIT_CHANGED) {
        // This message carries the control's id in lParam.
        if (auto edit = m_params.Edited(static_cast<UINT>(lParam), WM_NUMEDIT_CHANGED)) Apply(*edit->Param, edit->Raw);
        return 0;
    }
    if (message == WM_SLIDER_MOVING || message == WM_SLIDER_MOVED) {
        // The slider's id comes in wParam; a moving slider sends Live steps and a released one
        // commits the Edit.
        if (auto edit = m_params.Slid(static_cast<UINT>(wParam))) {
            const Drag_Value value{edit->Param, edit->Raw};
            Drag(std::span(&value, 1), message == WM_SLIDER_MOVED);
        }
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CChannel_Wnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // The view choices are handled here and never reach m_params.
    if (id == IDC_CW_PHASE_VIEW && code == BN_CLICKED) {
        m_graph.ShowPhase(m_phaseView.GetCheck() == BST_CHECKED);
        return TRUE;
    }
    if (id == IDC_CW_TOTAL && code == CBN_SELCHANGE) {
        ShowGraph();
        return TRUE;
    }
    // Every other command, flag clicks among them, goes to m_params, which maps the id and code to
    // a setting and a raw value.
    if (auto edit = m_params.Edited(id, code)) {
        Apply(*edit->Param, edit->Raw);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

// A handle of the graph: the EQ's bands first, then the dynamic EQ's, whose gain
// (the most it boosts or cuts) the handle's height sets.
std::string CChannel_Wnd::HandleKey(int band, const char* field) const {
    // Handle indexes below kEqBands name the EQ bands from 1; index kEqBands is "deq1".
    return band < kEqBands ? Band("peq", band + 1, field) : Band("deq", band - kEqBands + 1, field);
}

void CChannel_Wnd::OnBandDrag(int band, double freq, double gainDb, bool done) {
    const Setting& f = Param(HandleKey(band, "freq"));
    const Setting& g = Param(HandleKey(band, "gain"));
    // The frequency is rounded to whole raw units and the gain to tenths of a dB (-3.46 dB gives
    // -35), each then clamped to its row's range.
    const Drag_Value values[] = {
        {&f, std::clamp<std::int64_t>(std::llround(freq), f.Row->Min, f.Row->Max)},
        {&g, std::clamp<std::int64_t>(std::llround(gainDb * 10), g.Row->Min, g.Row->Max)}};
    Drag(values, done);
}

void CChannel_Wnd::OnBandWheel(int band, int notches) {
    const Setting& q = Param(HandleKey(band, "q"));
    const std::int64_t now = m_settings.Raw(q.Path.c_str());
    // A raw Q of 100 turned up 2 notches becomes 100 × 1.2544 = 125.44, which rounds to 125;
    // negative notches divide instead.
    std::int64_t next = std::llround(static_cast<double>(now) * std::pow(kQPerNotch, notches));
    // Forces at least one raw step, so small values still move: raw 4 up one notch gives 4.48,
    // rounded to 4, then bumped to 5.
    if (next == now) next += notches > 0 ? 1 : -1;
    Apply(q, std::clamp<std::int64_t>(next, q.Row->Min, q.Row->Max));
}

void CChannel_Wnd::OnBandBypass(int band) {
    const Setting& bypass = Param(HandleKey(band, "bypass"));
    // Toggles the bypass: any nonzero value becomes 0, and zero becomes 1.
    Apply(bypass, m_settings.Raw(bypass.Path.c_str()) ? 0 : 1);
}

// Tab and Shift+Tab go round every control of the window; Enter takes what is typed
// in a number box; the editor's own keys go to its hook.
BOOL CChannel_Wnd::PreTranslateMessage(MSG* pMsg) {
    // The hook sees every message first; a key it claims goes no further.
    if (m_keyHook && m_keyHook(*pMsg)) return TRUE;
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
        Tab(GetKeyState(VK_SHIFT) < 0);
        return TRUE;
    }
    // Enter returns whatever Commit answers for the control the message was sent to.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) return m_params.Commit(CWnd::FromHandle(pMsg->hwnd));
    return CWnd::PreTranslateMessage(pMsg);
}

void CChannel_Wnd::Tab(bool back) {
    if (m_tabOrder.empty()) return;
    const auto n = static_cast<std::ptrdiff_t>(m_tabOrder.size());
    // When the focus is outside the order, on the graph or a label, Tab goes to the first control.
    const auto at = std::ranges::find(m_tabOrder, GetFocus());
    // Going back adds n - 1, which modulo n is one step back: with 10 controls, back from 0 gives
    // 9.
    std::ptrdiff_t next = at == m_tabOrder.end() ? 0 : (at - m_tabOrder.begin()) + (back ? n - 1 : 1);
    m_tabOrder[static_cast<std::size_t>(next % n)]->SetFocus();
}

void CChannel_Wnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Fills the whole client area with the button-face colour; the child controls paint
    // themselves.
    dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
}
