#include "Param_Controls.h"

#include "ControlMessages.h"
#include "DataConver_Names.h"
#include "Editor_Text.h"
#include "NumEdit.h"
#include "core/Settings_Values.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

bool IsCrossoverType(const Setting& s) { return s.Row->Choices.data() == FilterNames.data(); }

// A number box that takes typed text to the nearest step of its parameter. The
// number box itself truncates, which makes a typed 10.01 (10.00999... in binary)
// the step below it.
class CParam_Edit : public CNumEdit {
public:
    explicit CParam_Edit(const SettingRow& row) : m_row(row) {}

    // Takes the typed text, if any: text that is no number shows the value again.
    void Commit() {
        if (!GetModified()) return;
        SetModified(FALSE);
        const std::string text = GetWindowText();
        double shown = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), shown);
        if (error != std::errc() || !std::isfinite(shown)) {
            Redisplay();
            return;
        }
        const double raw = std::round(shown * std::pow(10.0, m_row.Decimals)) - m_row.Bias;
        SetValue(static_cast<int>(std::clamp(raw, static_cast<double>(m_row.Min), static_cast<double>(m_row.Max))));
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_NUMEDIT_CHANGED, 0, GetDlgCtrlID());
    }

protected:
    void OnKillFocus(CWnd* newWnd) override {
        Commit();
        CNumEdit::OnKillFocus(newWnd);
    }

private:
    const SettingRow& m_row;
};

CWnd* MakeNumber(CWnd* parent, const Setting& s, const CRect& rect, UINT id) {
    auto* edit = new CParam_Edit(*s.Row);
    edit->Create(kChild | WS_BORDER | ES_CENTER, rect, parent, id);
    const double scale = std::pow(10.0, -s.Row->Decimals);
    edit->SetRange(s.Row->Min, s.Row->Max, s.Row->Decimals);
    edit->SetScale(scale);
    edit->SetOffset(-s.Row->Bias * scale);
    edit->SetType(CNumEdit::NUMTYPE_LINEAR, "");
    return edit;
}

CWnd* MakeChoice(CWnd* parent, const Setting& s, const CRect& rect, UINT id) {
    auto* list = new CComboBox;
    list->Create(kChild | CBS_DROPDOWNLIST, rect, parent, id);
    for (const std::string& name : ChoiceNames(s)) list->AddString(name);
    return list;
}

CWnd* MakeFlag(CWnd* parent, const CRect& rect, UINT id, const std::string& caption) {
    auto* box = new CButton;
    box->Create(caption, kChild | BS_AUTOCHECKBOX, rect, parent, id);
    return box;
}

}  // namespace

std::vector<std::string> ChoiceNames(const Setting& s) {
    if (IsCrossoverType(s)) return {FilterNames.begin(), FilterNames.end()};
    if (s.Row->Choices.size() == 3) {  // the EQ band shapes
        return {Tr("峰值", "Peak"), Tr("低架", "Low shelf"), Tr("高架", "High shelf")};
    }
    return {s.Row->Choices.begin(), s.Row->Choices.end()};
}

CWnd* CParam_Controls::Add(CWnd* parent, const Setting& s, const CRect& rect, UINT id, const std::string& caption) {
    CWnd* control = s.Row->Form == SettingForm::Number   ? MakeNumber(parent, s, rect, id)
                    : s.Row->Form == SettingForm::Choice ? MakeChoice(parent, s, rect, id)
                                                         : MakeFlag(parent, rect, id, caption);
    m_entries.push_back({&s, std::unique_ptr<CWnd>(control), s.Row->Min - 1, nullptr});
    return control;
}

CParam_Slider* CParam_Controls::AddSlider(CWnd* parent, CPoint topLeft, CParam_Slider::Length length, UINT id) {
    Entry& e = m_entries.back();
    e.Slider = std::make_unique<CParam_Slider>(*e.Param->Row);
    e.Slider->CreateSlider(parent, topLeft, length, id);
    if (e.Shown >= e.Param->Row->Min) e.Slider->SetPos(e.Slider->PosOf(e.Shown));
    return e.Slider.get();
}

void CParam_Controls::ShowValue(Entry& e, std::int64_t raw) {
    e.Shown = raw;
    // A slider standing where raw is stays put: a logarithmic one has several
    // positions for one value at the bottom of its range.
    if (e.Slider && e.Slider->RawOf(e.Slider->GetPos()) != raw) e.Slider->SetPos(e.Slider->PosOf(raw));
    switch (e.Param->Row->Form) {
    case SettingForm::Number: static_cast<CNumEdit*>(e.Control.get())->SetValue(static_cast<int>(raw)); break;
    case SettingForm::Choice:
        static_cast<CComboBox*>(e.Control.get())->SetCurSel(static_cast<int>(raw - e.Param->Row->Min));
        break;
    default: static_cast<CButton*>(e.Control.get())->SetCheck(raw ? BST_CHECKED : BST_UNCHECKED); break;
    }
}

void CParam_Controls::Show(std::span<const std::uint8_t> image) {
    for (Entry& e : m_entries) {
        const std::int64_t raw = ReadRaw(*e.Param, image);
        if (raw != e.Shown) ShowValue(e, raw);
    }
}

void CParam_Controls::Reshow(const Setting& setting, std::span<const std::uint8_t> image) {
    for (Entry& e : m_entries) {
        if (e.Param == &setting) ShowValue(e, ReadRaw(setting, image));
    }
}

const CParam_Controls::Entry* CParam_Controls::Find(UINT id) const {
    for (const Entry& e : m_entries) {
        if (static_cast<UINT>(e.Control->GetDlgCtrlID()) == id) return &e;
    }
    return nullptr;
}

std::int64_t CParam_Controls::Current(const Entry& e) const {
    switch (e.Param->Row->Form) {
    case SettingForm::Number: return static_cast<CNumEdit*>(e.Control.get())->GetValue();
    case SettingForm::Choice: return e.Param->Row->Min + static_cast<CComboBox*>(e.Control.get())->GetCurSel();
    default: return static_cast<CButton*>(e.Control.get())->GetCheck() == BST_CHECKED ? 1 : 0;
    }
}

// code: WM_NUMEDIT_CHANGED for a number box, else the WM_COMMAND notification.
std::optional<CParam_Controls::Edit> CParam_Controls::Edited(UINT id, UINT code) {
    const Entry* e = Find(id);
    if (!e) return std::nullopt;
    const SettingForm form = e->Param->Row->Form;
    const bool edit = form == SettingForm::Number   ? code == WM_NUMEDIT_CHANGED
                      : form == SettingForm::Choice ? code == CBN_SELCHANGE
                                                    : code == BN_CLICKED;
    if (!edit) return std::nullopt;
    const std::int64_t raw = Current(*e);
    if (raw == e->Shown) return std::nullopt;
    return Edit{e->Param, raw};
}

std::optional<CParam_Controls::Edit> CParam_Controls::Slid(UINT id) {
    for (Entry& e : m_entries) {
        if (!e.Slider || static_cast<UINT>(e.Slider->GetDlgCtrlID()) != id) continue;
        const std::int64_t raw = e.Slider->RawOf(e.Slider->GetPos());
        static_cast<CNumEdit*>(e.Control.get())->SetValue(static_cast<int>(raw));
        return Edit{e.Param, raw};
    }
    return std::nullopt;
}

bool CParam_Controls::Commit(CWnd* control) {
    for (const Entry& e : m_entries) {
        if (e.Control.get() == control && e.Param->Row->Form == SettingForm::Number) {
            static_cast<CParam_Edit*>(control)->Commit();
            return true;
        }
    }
    return false;
}

CWnd* CParam_Controls::Control(std::string_view path) const {
    for (const Entry& e : m_entries) {
        if (e.Param->Path == path) return e.Control.get();
    }
    return nullptr;
}

CParam_Slider* CParam_Controls::Slider(std::string_view path) const {
    for (const Entry& e : m_entries) {
        if (e.Param->Path == path) return e.Slider.get();
    }
    return nullptr;
}

std::vector<CWnd*> CParam_Controls::Controls() const {
    std::vector<CWnd*> controls;
    for (const Entry& e : m_entries) {
        controls.push_back(e.Control.get());
        if (e.Slider) controls.push_back(e.Slider.get());
    }
    return controls;
}
