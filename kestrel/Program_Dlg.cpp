/*
 * The presets window lists named presets from m_store with their model and local saving time, and
 * saves, loads, renames and deletes them. It also stores and loads one channel's PEQ set by name,
 * imports and exports filter text files, and sends store or recall requests for processor slots
 * through CProcessor_Slots. OnInitDialog sets the captions, carries old presets over, fills the
 * preset, channel and slot lists, and then applies slot access. m_names holds the preset list's
 * rows in the same order, so a selection index picks its name directly; only FillList refills the
 * two together. Slot requests finish later: OnSlotOutcome sets m_slotStatus, and OnSlotAccess
 * shows it.
 */
#include "Program_Dlg.h"

#include "Editor_Text.h"
#include "Kestrel_Resources.h"

#include "core/Old_Preset_File.h"
#include "core/Peq_Set.h"
#include "core/Peq_Text.h"
#include "core/Settings_Chain.h"
#include "platform/FileDialog.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <set>

namespace {

// Only spaces are trimmed, not tabs: "  " gives "" and " a b " gives "a b".
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // The length is the last index minus the first plus one: for "  ab ", first is 2 and last is
    // 3, giving substr(2, 2).
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "2026-12-15T13:05:00Z" as local time, "2026-12-15 14:05"; empty when unreadable.
std::string LocalTime(const std::string& saved) {
    std::tm utc{};
    // All six fields must be read; anything after the Z is ignored.
    if (std::sscanf(saved.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ", &utc.tm_year, &utc.tm_mon, &utc.tm_mday, &utc.tm_hour,
                    &utc.tm_min, &utc.tm_sec) != 6) {
        return {};
    }
    // std::tm counts years from 1900 and months from 0.
    utc.tm_year -= 1900;
    utc.tm_mon -= 1;
    // timegm reads the fields as UTC, where mktime would read them as local time.
    const std::time_t moment = timegm(&utc);
    std::tm local{};
    char text[32];
    // strftime returns 0 when the text does not fit in 32 bytes, which gives an empty result.
    if (!localtime_r(&moment, &local) || !std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local)) return {};
    return text;
}

// A file the user chose, read and written as the working folders' files are: whole or
// not at all, never through a link, and no larger than a kept file.
CNamed_Store Text_File(const std::filesystem::path& path) { return CNamed_Store(path.parent_path().string(), ""); }

std::vector<std::string> Filter_Text_Files() {
    return {Tr("滤波器文本 (*.txt)", "Filter text (*.txt)"), Tr("所有文件 (*)", "All files (*)")};
}

std::string ModelName(const MachineModel& model) { return Tr(model.Chinese, model.English); }

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    // The separator goes only between parts: {"a", "b"} gives "a, b".
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

// Old presets not carried over, and why, that the user has heard of in this run:
// they stay in the folder, and are not told of again each time the window opens.
bool FirstTold(const Old_Preset_Carry_Over::Left& left) {
    // The set lives for the whole run; emplace reports true only for a name and reason pair not
    // seen before, so the same name with a new reason is told again.
    static std::set<std::pair<std::string, std::string>> told;
    return told.emplace(left.Name, left.Reason).second;
}

// Slots are counted from 0 in the code and shown to the user from 1.
std::string SlotNumber(int slot) { return std::to_string(slot + 1); }

}  // namespace

CProgram_Dlg::CProgram_Dlg(CDevice_Settings& settings, CProcessor_Slots& slots, CWnd* parent)
    : CEditor_Dlg(IDD_PROGRAM, parent),
      m_settings(settings),
      m_slots(slots),
      m_store(Preset_Store()),
      m_peqSets(Peq_Set_Store()) {}

BOOL CProgram_Dlg::OnInitDialog() {
    CEditor_Dlg::OnInitDialog();
    SetCaptions({{0, "预设", "Presets"},
                 {IDC_PRESET_LIST_LABEL, "已存预设", "Saved presets"},
                 {IDC_PRESET_NAME_LABEL, "预设名称", "Preset name"},
                 {IDC_PRESET_SAVE, "保存", "Save"},
                 {IDC_PRESET_LOAD, "调用", "Load"},
                 {IDC_PRESET_RENAME, "重命名", "Rename"},
                 {IDC_PRESET_DELETE, "删除", "Delete"},
                 {IDCANCEL, "关闭", "Close"},
                 {IDC_PEQ_LABEL, "PEQ 组", "PEQ set"},
                 {IDC_PEQ_SAVE, "保存 PEQ", "Save PEQ"},
                 {IDC_PEQ_LOAD, "调用 PEQ", "Load PEQ"},
                 {IDC_PEQ_IMPORT, "导入文本", "Import text"},
                 {IDC_PEQ_EXPORT, "导出文本", "Export text"},
                 {IDC_SLOT_LABEL, "处理器槽位", "Processor"},
                 {IDC_SLOT_STORE, "存入", "Store"},
                 {IDC_SLOT_RECALL, "调出", "Recall"}});
    // Runs before FillList so converted presets appear in the first listing.
    CarryOverOldPresets();
    FillList({});
    FillChannels();
    FillSlots();
    // Runs last so the enabling and the status line apply to the filled slot list.
    OnSlotAccess();
    return TRUE;
}

BOOL CProgram_Dlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // Handled before the BN_CLICKED filter below, since a selection change carries a different
    // code.
    if (id == IDC_PRESET_LIST && code == CBN_SELCHANGE) {
        OnListChanged();
        return TRUE;
    }
    if (code != BN_CLICKED) return CEditor_Dlg::OnCommand(wParam, lParam);
    switch (id) {
    case IDC_PRESET_SAVE: OnSave(); return TRUE;
    case IDC_PRESET_LOAD: OnLoad(); return TRUE;
    case IDC_PRESET_RENAME: OnRename(); return TRUE;
    case IDC_PRESET_DELETE: OnDelete(); return TRUE;
    case IDC_PEQ_SAVE: OnPeqSave(); return TRUE;
    case IDC_PEQ_LOAD: OnPeqLoad(); return TRUE;
    case IDC_PEQ_IMPORT: OnPeqImport(); return TRUE;
    case IDC_PEQ_EXPORT: OnPeqExport(); return TRUE;
    case IDC_SLOT_STORE: OnSlotRequest(SlotAction::Store); return TRUE;
    case IDC_SLOT_RECALL: OnSlotRequest(SlotAction::Recall); return TRUE;
    default: return CEditor_Dlg::OnCommand(wParam, lParam);
    }
}

// Each preset with its model and date; a file that cannot be read says so.
void CProgram_Dlg::FillList(const std::string& selected) {
    CComboBox* list = List(IDC_PRESET_LIST);
    list->ResetContent();
    // Refilled together with the rows, in the same order, which Chosen and OnListChanged rely on
    // when they index m_names.
    m_names = m_store.Names();
    for (const std::string& name : m_names) {
        Preset_Content preset;
        std::string error;
        const std::optional<std::string> text = m_store.Read(name);
        const bool read = text && Read_Preset(*text, preset, error);
        // An unreadable or empty saving time leaves only the model name after the preset name.
        const std::string when = read ? LocalTime(preset.Saved) : std::string();
        list->AddString(name + "  —  " +
                        (read ? ModelName(*preset.Settings.Model) + (when.empty() ? "" : "  " + when)
                              : std::string(Tr("无法读取", "cannot be read"))));
    }
    const auto at = std::ranges::find(m_names, selected);
    // A name that is empty or not listed leaves the list with no selection (-1).
    list->SetCurSel(at == m_names.end() ? -1 : static_cast<int>(at - m_names.begin()));
}

void CProgram_Dlg::OnListChanged() {
    const int index = List(IDC_PRESET_LIST)->GetCurSel();
    // Copies the chosen name into the name box, so Save and Rename start from it.
    if (index >= 0) SetDlgItemText(IDC_PRESET_NAME, m_names[static_cast<std::size_t>(index)]);
}

std::string CProgram_Dlg::Chosen() {
    const int index = List(IDC_PRESET_LIST)->GetCurSel();
    // An empty result means no preset is chosen; every caller stops on it.
    if (index >= 0) return m_names[static_cast<std::size_t>(index)];
    Tell("请先选择一个预设。", "Choose a preset first.");
    return {};
}

// The name typed; empty (after saying why) when it cannot be a file's name.
std::string CProgram_Dlg::TypedName() {
    // Trimmed before the check, so surrounding spaces do not make a name invalid.
    const std::string name = Trimmed(GetDlgItemText(IDC_PRESET_NAME));
    if (Is_Safe_File_Name(name)) return name;
    Tell("预设名称无效：请用 1 到 64 个字节，不含 / \\ < > : \" | ? * 和控制字符，不以点开头。",
         "Invalid preset name: use 1 to 64 bytes without / \\ < > : \" | ? * or control characters, "
         "not starting with a dot.");
    return {};
}

void CProgram_Dlg::OnSave() {
    const std::string name = TypedName();
    if (name.empty()) return;
    // The question is asked only when a preset of that name already exists.
    if (!MayReplace(m_store, name, "预设已存在，要覆盖吗？", "This preset exists. Replace it?")) return;
    if (!m_store.Save(name, Preset_Text(m_settings.Snapshot(), Saved_Now()))) {
        Tell("无法保存预设。", "Cannot save the preset.");
        return;
    }
    FillList(name);
}

void CProgram_Dlg::OnLoad() {
    const std::string name = Chosen();
    if (name.empty()) return;
    const std::optional<std::string> text = m_store.Read(name);
    Preset_Content preset;
    // This default is what the user sees when Read fails and Read_Preset never runs; otherwise
    // Read_Preset supplies the text.
    std::string error = "the file is missing";
    if (!text || !Read_Preset(*text, preset, error)) {
        Tell("无法调用预设：" + error, "Cannot load the preset: " + error);
        return;
    }
    const MachineModel& model = m_settings.Model();
    // Models are compared by address. The same model loads at once; a different one asks first,
    // listing what Preset_Dropped names, and No returns before any change.
    if (preset.Settings.Model != &model && !AgreeToModel(*preset.Settings.Model, Preset_Dropped(*preset.Settings.Model, model))) {
        return;
    }
    // The edit itself always reports success, so a refusal can only come from Change.
    if (!m_settings.Change(ChangeKind::Load, [&](ProcessorSettings& s) {
            Apply_Preset(preset.Settings, s);
            return true;
        })) {
        Tell("无法调用预设：其中有本设备不能接受的值。", "Cannot load the preset: it holds values this processor cannot take.");
    }
}

bool CProgram_Dlg::AgreeToModel(const MachineModel& preset, const std::vector<std::string>& dropped) {
    // An empty dropped list adds no extra line to the question.
    const std::string left = dropped.empty() ? std::string() : Joined(dropped);
    const std::string chinese = "此预设属于 " + std::string(preset.Chinese) + "，本设备是 " + m_settings.Model().Chinese +
                                "。只调用两者都有的通道吗？" + (left.empty() ? "" : "\n不调用：" + left);
    const std::string english = "This preset is for the " + std::string(preset.English) + "; this processor is a " +
                                m_settings.Model().English + ". Load the channels both have?" +
                                (left.empty() ? "" : "\nLeft out: " + left);
    return MessageBox(Tr(chinese.c_str(), english.c_str()), Tr("预设", "Presets"), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CProgram_Dlg::OnRename() {
    const std::string from = Chosen();
    if (from.empty()) return;
    const std::string to = TypedName();
    // An empty name means TypedName has already told why; renaming to the same name does nothing.
    if (to.empty() || to == from) return;
    // Checked first, so a rename is never asked to replace another preset.
    if (m_store.Exists(to)) {
        Tell("已有同名预设。", "A preset of that name exists.");
        return;
    }
    if (!m_store.Rename(from, to)) {
        Tell("无法重命名预设。", "Cannot rename the preset.");
        return;
    }
    FillList(to);
}

void CProgram_Dlg::OnDelete() {
    const std::string name = Chosen();
    if (name.empty()) return;
    const std::string chinese = "删除预设“" + name + "”吗？";
    if (!Ask(chinese, "Delete the preset \"" + name + "\"?")) return;
    // The name box and list are refreshed even when Remove fails.
    if (!m_store.Remove(name)) Tell("无法删除预设。", "Cannot delete the preset.");
    SetDlgItemText(IDC_PRESET_NAME, "");
    FillList({});
}

bool CProgram_Dlg::MayReplace(const CNamed_Store& store, const std::string& name, const char* chinese,
                              const char* english) {
    // A new name short-circuits, so nothing is asked.
    return !store.Exists(name) || Ask(chinese, english);
}

void CProgram_Dlg::Tell(const std::string& chinese, const std::string& english) {
    MessageBox(Tr(chinese.c_str(), english.c_str()), Tr("预设", "Presets"), MB_OK | MB_ICONWARNING);
}

bool CProgram_Dlg::Ask(const std::string& chinese, const std::string& english) {
    return MessageBox(Tr(chinese.c_str(), english.c_str()), Tr("预设", "Presets"), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The old files stay where they are: a user can go back to the old editor.
void CProgram_Dlg::CarryOverOldPresets() {
    // Converts files with the old extension in the same Preset folder into m_store.
    const Old_Preset_Carry_Over done = Carry_Over_Old_Presets(CNamed_Store(kPresetFolder, kOldPresetExtension), m_store);
    std::string left;
    for (const Old_Preset_Carry_Over::Left& l : done.NotConverted) {
        if (FirstTold(l)) left += "\n" + l.Name + ".prs: " + l.Reason;
    }
    // When nothing was converted and nothing new is left to tell, no message appears.
    if (done.Converted.empty() && left.empty()) return;
    const std::string converted = done.Converted.empty() ? std::string() : Joined(done.Converted);
    Tell((converted.empty() ? "" : "旧版预设已转换：" + converted + "\n") + (left.empty() ? "" : "未转换：" + left + "\n") +
             "原 .prs 文件仍保留在 Preset 文件夹中。",
         (converted.empty() ? "" : "Presets of the earlier version converted: " + converted + "\n") +
             (left.empty() ? "" : "Not converted:" + left + "\n") + "The .prs files stay in the Preset folder.");
}

void CProgram_Dlg::FillSlots() {
    CComboBox* list = List(IDC_SLOT_LIST);
    // One row per slot, so a row index equals the slot number.
    for (int slot = 0; slot < kPresetSlots; ++slot) {
        list->AddString(Tr("槽位 ", "Slot ") + SlotNumber(slot));
    }
    list->SetCurSel(0);
}

// Both buttons only while the processor can take a request; otherwise the
// status line says why not.
void CProgram_Dlg::OnSlotAccess() {
    // Guards calls that arrive while the window has no controls, for example before OnInitDialog.
    if (!GetSafeHwnd()) return;
    const CProcessor_Slots::Access access = m_slots.SlotAccess();
    const bool ready = access == CProcessor_Slots::Access::Ready;
    GetDlgItem(IDC_SLOT_STORE)->EnableWindow(ready);
    GetDlgItem(IDC_SLOT_RECALL)->EnableWindow(ready);
    GetDlgItem(IDC_SLOT_LIST)->EnableWindow(ready);
    switch (access) {
    case CProcessor_Slots::Access::Demo:
        SetDlgItemText(IDC_SLOT_STATUS, Tr("演示设备没有处理器预设槽位。", "A demonstration device has no preset slots."));
        break;
    case CProcessor_Slots::Access::NotLinked:
        SetDlgItemText(IDC_SLOT_STATUS,
                       Tr("连接处理器后可使用其预设槽位。", "Link the device to its processor to use the preset slots."));
        break;
    // Ready and Busy both show m_slotStatus; while Busy the buttons are disabled and the "in
    // progress" text remains.
    default: SetDlgItemText(IDC_SLOT_STATUS, m_slotStatus); break;
    }
}

void CProgram_Dlg::OnSlotRequest(SlotAction action) {
    const int slot = List(IDC_SLOT_LIST)->GetCurSel();
    // GetCurSel gives -1 when no slot is selected.
    if (slot < 0) return;
    const std::string n = SlotNumber(slot);
    const bool store = action == SlotAction::Store;
    const bool agreed = store ? Ask("把处理器当前的设置存入槽位 " + n + " 吗？槽位中原有的设置将被替换。",
                                    "Store the processor's current settings in slot " + n +
                                        "? What the slot holds now is replaced.")
                              : Ask("调出槽位 " + n + " 吗？处理器和编辑器中的设置都将换成槽位中的设置。",
                                    "Recall slot " + n + "? The processor's settings, and the editor's, become the slot's.");
    if (!agreed) return;
    // The status changes only when the link takes the request; OnSlotAccess refreshes the buttons
    // either way.
    if (m_slots.RequestSlot(action, slot)) {
        m_slotStatus = store ? Tr("正在存入槽位 ", "Storing in slot ") + n + "…" : Tr("正在调出槽位 ", "Recalling slot ") + n + "…";
    }
    OnSlotAccess();
}

void CProgram_Dlg::OnSlotOutcome(const SlotOutcome& outcome, bool applied) {
    const std::string n = SlotNumber(outcome.Slot);
    const bool store = outcome.Action == SlotAction::Store;
    // Cleared first, so any outcome other than success leaves the status line blank.
    m_slotStatus.clear();
    // A recall counts as done only when the editor also applied the settings.
    if (outcome.Result == LinkResult::Done && (store || applied)) {
        m_slotStatus = store ? Tr("已存入槽位 ", "Stored in slot ") + n : Tr("已调出槽位 ", "Recalled slot ") + n;
    }
    OnSlotAccess();
    if (outcome.Result == LinkResult::Lost) {
        Tell("连接中断，正在重试", "Link lost, retrying");
    } else if (outcome.Result == LinkResult::Refused && !store && outcome.Status == FrameStatus::BadAddress) {
        Tell("槽位 " + n + " 为空", "Slot " + n + " is empty");
    } else if (outcome.Result == LinkResult::Refused) {
        Tell("处理器拒绝：" + std::string(StatusText(outcome.Status)),
             "The processor refused: " + std::string(StatusText(outcome.Status)));
    } else if (!store && !applied) {
        Tell("调出的设置中有本编辑器不能接受的值。", "The recalled settings hold values this editor cannot take.");
    }
}

// Every channel of the model, inputs first, by number and name.
void CProgram_Dlg::FillChannels() {
    CComboBox* list = List(IDC_PEQ_CHANNEL);
    // One snapshot supplies both the model's channels and their names.
    const ProcessorSettings settings = m_settings.Snapshot();
    for (ChannelDirection direction : {DirectionInput, DirectionOutput}) {
        // Counting stops at the first index the model lacks, so each direction's channels are
        // numbered from 0 without gaps.
        for (int c = 0; Has_Channel(*settings.Model, direction, c); ++c) {
            const std::string path = Channel_Path(direction, c);
            const std::string label = std::string(direction == DirectionInput ? Tr("输入", "In") : Tr("输出", "Out")) +
                                      std::to_string(c + 1) + " " + ValueText(*FindSetting(path + ".name"), settings.Image);
            // The item data packs direction times kMaxChannels plus the channel index; PeqChannel
            // undoes this with / and %, which requires c to stay below kMaxChannels.
            list->SetItemData(list->AddString(label), static_cast<std::uintptr_t>(direction * kMaxChannels + c));
        }
    }
    list->SetCurSel(0);
}

void CProgram_Dlg::PeqChannel(ChannelDirection& direction, int& channel) {
    const auto item = static_cast<int>(List(IDC_PEQ_CHANNEL)->GetItemData(List(IDC_PEQ_CHANNEL)->GetCurSel()));
    direction = static_cast<ChannelDirection>(item / kMaxChannels);
    channel = item % kMaxChannels;
}

bool CProgram_Dlg::PeqTarget(ChannelDirection& direction, int& channel, std::string& name) {
    PeqChannel(direction, channel);
    name = Trimmed(GetDlgItemText(IDC_PEQ_NAME));
    // Uses the same name check as presets.
    if (Is_Safe_File_Name(name)) return true;
    Tell("PEQ 组名称无效：请用 1 到 64 个字节，不含 / \\ < > : \" | ? * 和控制字符，不以点开头。",
         "Invalid PEQ set name: use 1 to 64 bytes without / \\ < > : \" | ? * or control characters, "
         "not starting with a dot.");
    return false;
}

// Every PEQ change goes through Change as ChangeKind::Edit, while a preset load uses
// ChangeKind::Load.
void CProgram_Dlg::ChangeEq(const std::function<bool(ProcessorSettings&)>& edit) {
    if (!m_settings.Change(ChangeKind::Edit, edit)) Tell("本设备不能接受其中的值。", "This processor cannot take its values.");
}

void CProgram_Dlg::OnPeqSave() {
    ChannelDirection direction;
    int channel;
    std::string name;
    if (!PeqTarget(direction, channel, name)) return;
    if (!MayReplace(m_peqSets, name, "PEQ 组已存在，要覆盖吗？", "This PEQ set exists. Replace it?")) return;
    // Saves only the selected channel's PEQ, taken from a fresh snapshot.
    if (!m_peqSets.Save(name, Peq_Set_Text(m_settings.Snapshot(), direction, channel))) {
        Tell("无法保存 PEQ 组。", "Cannot save the PEQ set.");
    }
}

void CProgram_Dlg::OnPeqLoad() {
    ChannelDirection direction;
    int channel;
    std::string name;
    if (!PeqTarget(direction, channel, name)) return;
    const std::optional<std::string> text = m_peqSets.Read(name);
    std::string error = "no PEQ set of that name";
    // The set is applied to a copy first, so a parse failure leaves the settings untouched; only a
    // success reaches Change.
    ProcessorSettings changed = m_settings.Snapshot();
    if (!text || !Apply_Peq_Set(*text, changed, direction, channel, error)) {
        Tell("无法调用 PEQ 组：" + error, "Cannot load the PEQ set: " + error);
        return;
    }
    ChangeEq([&](ProcessorSettings& s) {
        // The whole image from the copy replaces the current one.
        s.Image = changed.Image;
        return true;
    });
}

// A filter text file anywhere the user picks; the dialog starts in "PEQSet".
void CProgram_Dlg::OnPeqImport() {
    ChannelDirection direction;
    int channel;
    PeqChannel(direction, channel);
    CFileDialog files(CFileDialog::Mode::Open, Tr("导入滤波器文本", "Import filter text"), kPeqSetFolder,
                      Filter_Text_Files(), this);
    const std::optional<std::string> chosen = files.DoModal();
    if (!chosen) return;
    const std::filesystem::path path(*chosen);
    // Opens the chosen file's own folder and reads the file by name within it.
    const std::optional<std::string> text = Text_File(path).Read(path.filename().string());
    Peq_Import import;
    std::string error = "the file cannot be read";
    if (!text || !Parse_Peq_Text(*text, import, error)) {
        Tell("无法导入：" + error, "Cannot import: " + error);
        return;
    }
    ChangeEq([&](ProcessorSettings& s) {
        Apply_Peq_Import(import, s, direction, channel);
        return true;
    });
    // The skipped parts are told after the change, whether or not Change took it.
    if (!import.Problems.empty()) {
        std::string list;
        for (const std::string& problem : import.Problems) list += "\n" + problem;
        Tell("以下内容未导入：" + list, "Not imported:" + list);
    }
}

// To a file the user names (the dialog asks before replacing one), starting in
// "PEQSet" with the PEQ set's name when one is typed.
void CProgram_Dlg::OnPeqExport() {
    ChannelDirection direction;
    int channel;
    PeqChannel(direction, channel);
    CFileDialog files(CFileDialog::Mode::Save, Tr("导出滤波器文本", "Export filter text"), kPeqSetFolder,
                      Filter_Text_Files(), this);
    // Names typed without an extension are given ".txt".
    files.SetDefaultExtension("txt");
    const std::string typed = Trimmed(GetDlgItemText(IDC_PEQ_NAME));
    // A file name is suggested only when the typed PEQ name is valid.
    if (Is_Safe_File_Name(typed)) files.SetFileName(typed + ".txt");
    const std::optional<std::string> chosen = files.DoModal();
    if (!chosen) return;
    std::vector<std::string> problems;
    // Written in the Apo format; what cannot be written is collected in problems.
    const std::string text = Peq_Text(m_settings.Snapshot(), direction, channel, Peq_Text_Format::Apo, problems);
    const std::filesystem::path path(*chosen);
    if (!Text_File(path).Save(path.filename().string(), text)) {
        Tell("无法导出。", "Cannot export.");
        return;
    }
    // The file is still saved when there are problems; the skipped items are told afterwards.
    if (!problems.empty()) Tell("以下内容未导出：\n" + Joined(problems), "Not exported:\n" + Joined(problems));
}
