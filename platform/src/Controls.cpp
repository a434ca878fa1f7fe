#include "platform/Controls.h"

#include "Gbk_Limit.h"
#include "Native.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

using namespace platform::detail;

namespace {

QLineEdit* EditOf(HWND h) { return IsValid(h) ? qobject_cast<QLineEdit*>(h->inner.data()) : nullptr; }
QComboBox* ComboOf(HWND h) { return IsValid(h) ? qobject_cast<QComboBox*>(h->inner.data()) : nullptr; }

// Changes a list's items or selection without telling the parent, as only the
// user's choices are notified.
template <typename F>
auto Quietly(QComboBox* combo, F&& change) {
    const QSignalBlocker block(combo);
    return change();
}

}  // namespace

BOOL CStatic::Create(const std::string& text, DWORD style, const CRect& rect, CWnd* parent, UINT id) {
    return CWnd::Create("STATIC", text, style, rect, parent, id);
}

HICON CStatic::SetIcon(HICON icon) {
    HICON old = GetIcon(TRUE);
    CWnd::SetIcon(icon, TRUE);
    Invalidate();
    return old;
}

BOOL CButton::Create(const std::string& text, DWORD style, const CRect& rect, CWnd* parent, UINT id) {
    return CWnd::Create("BUTTON", text, style, rect, parent, id);
}

int CButton::GetCheck() const { return static_cast<int>(const_cast<CButton*>(this)->SendMessage(BM_GETCHECK)); }
void CButton::SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
UINT CButton::GetButtonStyle() const { return GetStyle() & 0xFF; }

void CButton::SetButtonStyle(UINT style, BOOL redraw) {
    ModifyStyle(0xFF, style & 0xFF);
    if (redraw) Invalidate();
}

BOOL CButton::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_DRAWITEM) return FALSE;
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    *pResult = TRUE;
    return TRUE;
}

BOOL CEdit::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
    return CWnd::Create("EDIT", "", style, rect, parent, id);
}

void CEdit::SetSel(int start, int end, BOOL) {
    QLineEdit* edit = EditOf(m_hWnd);
    if (!edit) return;
    const int length = static_cast<int>(edit->text().size());
    if (start < 0) {
        edit->deselect();
        return;
    }
    if (end < 0 || end > length) end = length;
    edit->setSelection(start, end - start);
}

void CEdit::GetSel(int& start, int& end) const {
    QLineEdit* edit = EditOf(m_hWnd);
    start = end = 0;
    if (!edit) return;
    if (edit->hasSelectedText()) {
        start = edit->selectionStart();
        end = edit->selectionEnd();
    } else {
        start = end = edit->cursorPosition();
    }
}

void CEdit::ReplaceSel(const std::string& text) {
    if (QLineEdit* edit = EditOf(m_hWnd)) edit->insert(QString::fromStdString(text));
}

void CEdit::SetLimitText(UINT max) {
    if (QLineEdit* edit = EditOf(m_hWnd)) LimitGbkBytes(edit, max ? static_cast<int>(max) : 32767);
}

BOOL CEdit::SetReadOnly(BOOL readOnly) {
    QLineEdit* edit = EditOf(m_hWnd);
    if (!edit) return FALSE;
    edit->setReadOnly(readOnly);
    ModifyStyle(readOnly ? 0 : ES_READONLY, readOnly ? ES_READONLY : 0);
    return TRUE;
}

BOOL CEdit::GetModify() const {
    QLineEdit* edit = EditOf(m_hWnd);
    return edit && edit->isModified();
}

void CEdit::SetModify(BOOL modified) {
    if (QLineEdit* edit = EditOf(m_hWnd)) edit->setModified(modified);
}

BOOL CComboBox::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
    return CWnd::Create("COMBOBOX", "", style, rect, parent, id);
}

int CComboBox::AddString(const std::string& text) {
    QComboBox* combo = ComboOf(m_hWnd);
    if (!combo) return CB_ERR;
    return Quietly(combo, [&] {
        combo->addItem(QString::fromStdString(text));
        return combo->count() - 1;
    });
}

int CComboBox::InsertString(int index, const std::string& text) {
    QComboBox* combo = ComboOf(m_hWnd);
    if (!combo) return CB_ERR;
    if (index < 0 || index > combo->count()) index = combo->count();
    return Quietly(combo, [&] {
        combo->insertItem(index, QString::fromStdString(text));
        return index;
    });
}

int CComboBox::DeleteString(int index) {
    QComboBox* combo = ComboOf(m_hWnd);
    if (!combo || index < 0 || index >= combo->count()) return CB_ERR;
    return Quietly(combo, [&] {
        combo->removeItem(index);
        return combo->count();
    });
}

void CComboBox::ResetContent() {
    if (QComboBox* combo = ComboOf(m_hWnd)) Quietly(combo, [&] { combo->clear(); });
}

int CComboBox::GetCount() const {
    QComboBox* combo = ComboOf(m_hWnd);
    return combo ? combo->count() : CB_ERR;
}

int CComboBox::GetCurSel() const {
    QComboBox* combo = ComboOf(m_hWnd);
    return combo ? combo->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int index) {
    QComboBox* combo = ComboOf(m_hWnd);
    if (!combo) return CB_ERR;
    const bool valid = index >= 0 && index < combo->count();
    Quietly(combo, [&] { combo->setCurrentIndex(valid ? index : -1); });
    return valid ? index : CB_ERR;
}

void CComboBox::GetLBText(int index, std::string& text) const { text = GetLBText(index); }

std::string CComboBox::GetLBText(int index) const {
    QComboBox* combo = ComboOf(m_hWnd);
    return combo && index >= 0 && index < combo->count() ? combo->itemText(index).toStdString() : std::string();
}

int CComboBox::FindStringExact(int start, const std::string& text) const {
    QComboBox* combo = ComboOf(m_hWnd);
    if (!combo) return CB_ERR;
    const QString wanted = QString::fromStdString(text);
    const int n = combo->count();
    for (int k = 1; k <= n; ++k) {
        const int i = (start + k) % n;
        if (combo->itemText(i).compare(wanted, Qt::CaseInsensitive) == 0) return i;
    }
    return CB_ERR;
}

int CComboBox::SetItemData(int index, std::uintptr_t data) {
    QComboBox* combo = ComboOf(m_hWnd);
    if (!combo || index < 0 || index >= combo->count()) return CB_ERR;
    combo->setItemData(index, QVariant::fromValue<qulonglong>(data));
    return 0;
}

std::uintptr_t CComboBox::GetItemData(int index) const {
    QComboBox* combo = ComboOf(m_hWnd);
    if (!combo || index < 0 || index >= combo->count()) return 0;
    return static_cast<std::uintptr_t>(combo->itemData(index).toULongLong());
}

void CComboBox::ShowDropDown(BOOL show) {
    QComboBox* combo = ComboOf(m_hWnd);
    if (!combo) return;
    if (show) combo->showPopup();
    else combo->hidePopup();
}

BOOL CComboBox::GetDroppedState() const {
    QComboBox* combo = ComboOf(m_hWnd);
    return combo && combo->view() && combo->view()->isVisible();
}
