#include "platform/Dialog.h"

#include "DcInternal.h"
#include "Native.h"
#include "UiHookState.h"
#include "WndWidget.h"
#include "platform/App.h"
#include "platform/Controls.h"
#include "platform/Gdi.h"

#include <QEventLoop>
#include <QFont>
#include <QFontMetrics>
#include <QTimer>
#include <QWidget>

#include <cassert>
#include <cstdlib>
#include <memory>

using namespace platform::detail;

namespace {

std::unique_ptr<CWnd> DefaultObjectFor(WindowKind kind) {
    switch (kind) {
    case WindowKind::Static: return std::make_unique<CStatic>();
    case WindowKind::Button: return std::make_unique<CButton>();
    case WindowKind::Edit: return std::make_unique<CEdit>();
    case WindowKind::ComboBox: return std::make_unique<CComboBox>();
    case WindowKind::IpAddress: return std::make_unique<CIPAddressCtrl>();
    default: return std::make_unique<CWnd>();
    }
}

int MulDiv(int a, int b, int c) { return static_cast<int>((static_cast<long long>(a) * b + c / 2) / c); }

// A list's template height is its dropped height; the closed box is one text line.
int ControlHeight(const platform::ControlTemplate& c, int pixelHeight, CSize base) {
    return platform::detail::KindFromClassName(c.className.c_str()) == WindowKind::ComboBox ? base.cy + 8
                                                                                           : pixelHeight;
}

}  // namespace

namespace platform::detail {

CSize BaseUnits(const std::string& face, int pointSize) {
    const int pixels = MulDiv(pointSize, 96, 72);
    // The song face is a fixed-pitch font whose cell is exactly its pixel size with
    // half-width Latin letters; the face that stands in for it is taller, so its own
    // metrics would stretch every dialog laid out for it.
    if (face == "宋体" || face == "SimSun") return {pixels / 2, pixels};
    LOGFONT lf{};
    lf.lfHeight = -pixels;
    face.copy(lf.lfFaceName, sizeof(lf.lfFaceName) - 1);
    const QFontMetrics fm(ToQFont(lf));
    const int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(width / 26 + 1) / 2, fm.height()};
}

}  // namespace platform::detail

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

void CDialog::MapDialogRect(CRect* rect) const {
    rect->left = MulDiv(rect->left, m_baseUnits.cx, 4);
    rect->right = MulDiv(rect->right, m_baseUnits.cx, 4);
    rect->top = MulDiv(rect->top, m_baseUnits.cy, 8);
    rect->bottom = MulDiv(rect->bottom, m_baseUnits.cy, 8);
}

BOOL CDialog::CreateFromTemplate(const platform::DialogTemplate& t, CWnd* parent) {
    m_baseUnits = BaseUnits(t.fontFace, t.pointSize);
    CRect frame(t.x, t.y, t.x + t.cx, t.y + t.cy);
    MapDialogRect(&frame);
    const DWORD style = t.style & ~WS_VISIBLE;
    CreateNative(this, WindowKind::Dialog, t.caption, style, t.exStyle, frame, parent ? parent->m_hWnd : nullptr, 0);
    if (!(style & WS_CHILD)) CenterWindow(parent);
    auto font = std::make_unique<CFont>();
    font->CreatePointFont(t.pointSize * 10, t.fontFace.c_str());
    SetFont(font.get(), FALSE);
    m_hWnd->ownedFont = std::move(font);
    for (const platform::ControlTemplate& c : t.controls) {
        CRect r(c.x, c.y, c.x + c.cx, c.y + c.cy);
        MapDialogRect(&r);
        r.bottom = r.top + ControlHeight(c, r.Height(), m_baseUnits);
        const WindowKind kind = KindFromClassName(c.className.c_str());
        std::unique_ptr<CWnd> object = DefaultObjectFor(kind);
        HWND child = CreateNative(object.get(), kind, c.text, c.style | WS_CHILD, c.exStyle, r, m_hWnd, c.id);
        child->defaultObject = std::move(object);
        child->wnd->SetFont(GetFont(), FALSE);
        if (kind == WindowKind::Static && (c.style & 0x1F) == SS_ICON) {
            child->bigIcon = LoadIconResource(static_cast<UINT>(std::atoi(c.text.c_str())));
        }
        if (kind == WindowKind::ComboBox) {
            auto* combo = static_cast<CComboBox*>(child->wnd);
            for (const std::string& item : c.items) combo->AddString(item);
        }
    }
    PreSubclassWindow();
    return TRUE;
}

void CDialog::InitModalIndirect(const platform::DialogTemplate& dlgTemplate, CWnd* parent) {
    m_pModalTemplate = &dlgTemplate;
    m_pParentWnd = parent;
}

intptr_t CDialog::DoModal() {
    const platform::DialogTemplate* t = m_pModalTemplate ? m_pModalTemplate : platform::FindDialogTemplate(m_nIDTemplate);
    assert(t && "dialog template missing");
    if (!t) return -1;
    CreateFromTemplate(*t, m_pParentWnd);
    m_bModal = true;
    m_nModalResult = -1;
    m_hWnd->widget->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    m_pLoop = &loop;
    if (SendMessage(WM_INITDIALOG)) {
        if (CWnd* first = NextTabStop()) first->SetFocus();
    }
    if (m_nModalResult == -1) {
        ShowWindow(SW_SHOW);
        m_hWnd->widget->activateWindow();
        if (const auto& hook = ModalHook()) QTimer::singleShot(0, &loop, [this, hook] { hook(*this); });
        loop.exec();
    }
    m_pLoop = nullptr;
    m_bModal = false;
    DestroyWindow();
    return m_nModalResult;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_nIDTemplate = templateId;
    const platform::DialogTemplate* t = platform::FindDialogTemplate(templateId);
    assert(t && "dialog template missing");
    return t ? CreateIndirect(*t, parent) : FALSE;
}

BOOL CDialog::CreateIndirect(const platform::DialogTemplate& t, CWnd* parent) {
    m_pParentWnd = parent;
    CreateFromTemplate(t, parent);
    SendMessage(WM_INITDIALOG);
    if (t.style & WS_VISIBLE) ShowWindow(SW_SHOW);
    return TRUE;
}

void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    if (m_pLoop) static_cast<QEventLoop*>(m_pLoop)->exit(0);
    else if (!m_bModal) ShowWindow(SW_HIDE);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const DataExchangeFailed&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnClose() { Default(); }

CWnd* CDialog::NextTabStop() const {
    for (QObject* child : m_hWnd->widget->children()) {
        auto* w = dynamic_cast<QWidget*>(child);
        HWND h = HandleOfWidget(w);
        if (h && h != m_hWnd && (h->style & WS_TABSTOP) && !(h->style & WS_DISABLED)) return h->wnd;
    }
    return nullptr;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    // Enter and Esc act as the OK and Cancel buttons, as the dialog manager does.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        const int id = pMsg->wParam == VK_RETURN ? IDOK : IDCANCEL;
        SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        return TRUE;
    }
    return FALSE;
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return OnInitDialog();
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM) {
    if (HIWORD(wParam) != BN_CLICKED) return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    default: return FALSE;
    }
}
