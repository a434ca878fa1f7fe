// Native windows: creation, the handle registry, destruction, backing images.
#include "Native.h"

#include "GdiState.h"
#include "Timers.h"
#include "WndWidget.h"
#include "platform/Gdi.h"
#include "platform/App.h"
#include "platform/Menu.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <cassert>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace platform::detail {
namespace {

// Each live window with the generation it was made in: a handle's address may be
// reused by a later window, its generation never is.
std::mutex g_registryLock;
std::unordered_map<HWND, std::uint64_t> g_registry;
std::uint64_t g_lastGeneration = 0;
HWND g_focus = nullptr;
HWND g_capture = nullptr;

void Register(HWND h) {
    std::lock_guard lock(g_registryLock);
    g_registry[h] = ++g_lastGeneration;
}

void Unregister(HWND h) {
    std::lock_guard lock(g_registryLock);
    g_registry.erase(h);
}

void CreateInner(HWND h) {
    QWidget* inner = nullptr;
    if (h->kind == WindowKind::Edit) {
        auto* edit = new QLineEdit(h->widget);
        edit->setFrame((h->style & WS_BORDER) || (h->exStyle & WS_EX_CLIENTEDGE));
        edit->setReadOnly(h->style & ES_READONLY);
        edit->setAlignment(h->style & ES_RIGHT    ? Qt::AlignRight
                           : h->style & ES_CENTER ? Qt::AlignHCenter
                                                  : Qt::AlignLeft);
        edit->setText(QString::fromStdString(h->text));
        QObject::connect(edit, &QLineEdit::textChanged, edit, [h] {
            if (IsValid(h)) NotifyParent(h, EN_CHANGE);
        });
        inner = edit;
    } else if (h->kind == WindowKind::ComboBox) {
        auto* combo = new QComboBox(h->widget);
        combo->setEditable((h->style & 0x3) == CBS_DROPDOWN);
        QObject::connect(combo, &QComboBox::activated, combo, [h] {
            if (IsValid(h)) NotifyParent(h, CBN_SELCHANGE);
        });
        inner = combo;
    }
    if (!inner) return;
    inner->setFocusPolicy(Qt::StrongFocus);
    h->inner = inner;
    h->widget->SetInner(inner);
}

void Collect(HWND h, std::vector<HWND>& out) {
    out.push_back(h);
    for (QObject* child : h->widget->children()) {
        if (auto* w = dynamic_cast<WndWidget*>(child); w && w->Handle()) Collect(w->Handle(), out);
    }
}

}  // namespace

WindowKind KindFromClassName(const char* className) {
    struct Name {
        const char* name;
        WindowKind kind;
    };
    static constexpr Name kNames[] = {
        {"STATIC", WindowKind::Static},     {"BUTTON", WindowKind::Button},
        {"EDIT", WindowKind::Edit},         {"COMBOBOX", WindowKind::ComboBox},
        {"#32770", WindowKind::Dialog},     {"SysIPAddress32", WindowKind::IpAddress},
    };
    for (const Name& n : kNames) {
        if (className && strcasecmp(className, n.name) == 0) return n.kind;
    }
    return WindowKind::Generic;
}

std::vector<HWND> WindowTree(HWND h) {
    std::vector<HWND> all;
    Collect(h, all);
    return all;
}

HWND CreateNative(CWnd* wnd, WindowKind kind, const std::string& text, DWORD style, DWORD exStyle,
                  const CRect& rect, HWND parent, UINT id) {
    platform::InitApplication();
    auto* h = new NativeWindow;
    h->wnd = wnd;
    h->kind = kind;
    h->parent = parent;
    h->id = id;
    h->style = style;
    h->exStyle = exStyle;
    h->text = text;
    const bool topLevel = parent == nullptr || !(style & WS_CHILD);
    QWidget* parentWidget = parent ? parent->widget : nullptr;
    h->widget = new WndWidget(h, parentWidget, topLevel);
    if (topLevel) {
        h->widget->setWindowTitle(QString::fromStdString(text));
        if (parentWidget) h->widget->setWindowFlag(Qt::Dialog);
    }
    if (kind == WindowKind::Static && !(style & SS_NOTIFY)) {
        // A plain label lets the mouse through to the window under it.
        h->widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (kind == WindowKind::Button && (style & BS_TYPEMASK) == BS_GROUPBOX) {
        h->widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    h->widget->setGeometry(rect.left, rect.top, std::max(1, rect.Width()), std::max(1, rect.Height()));
    Register(h);
    wnd->m_hWnd = h;
    CreateInner(h);
    if (style & WS_DISABLED) h->widget->setEnabled(false);
    if (style & WS_VISIBLE) h->widget->show();
    return h;
}

void DestroyNative(HWND h) {
    if (!IsValid(h) || h->destroying) return;
    std::vector<HWND> all;
    Collect(h, all);
    for (HWND w : all) w->destroying = true;
    // WM_DESTROY goes to the parent before its children, as they are still whole.
    for (HWND w : all) {
        if (w->wnd) w->wnd->SendMessage(WM_DESTROY);
    }
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        HWND w = *it;
        StopWindowTimers(w);
        if (g_focus == w) g_focus = nullptr;
        if (g_capture == w) g_capture = nullptr;
        Unregister(w);
        w->widget->Detach();
        CWnd* owner = w->wnd;
        w->wnd = nullptr;
        if (owner) {
            owner->m_hWnd = nullptr;
            owner->PostNcDestroy();
        }
    }
    h->widget->hide();
    delete h->widget;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        EndSurfacePainter(*it);  // a DC that outlives its window draws nothing more
        delete *it;
    }
}

bool IsValid(HWND h) {
    if (!h) return false;
    std::lock_guard lock(g_registryLock);
    return g_registry.count(h) != 0;
}

std::uint64_t GenerationOf(HWND h) {
    std::lock_guard lock(g_registryLock);
    const auto found = g_registry.find(h);
    return found == g_registry.end() ? 0 : found->second;
}

QImage BlankSurface(HWND h, QSize logical) {
    const COLORREF bg = BackgroundColor(h);
    return NewImage(logical.expandedTo(QSize(1, 1)), h->widget->devicePixelRatio(),
                    QColor(GetRValue(bg), GetGValue(bg), GetBValue(bg)));
}

// Made on first use, as large as the window is now, in the window's background colour.
// A window moved to a screen of another pixel ratio starts anew at that ratio.
QImage& Surface(HWND h) {
    if (!h->surface.isNull() && h->surface.devicePixelRatio() != h->widget->devicePixelRatio()) {
        ReleaseSurface(h);
    }
    if (h->surface.isNull()) h->surface = BlankSurface(h, h->widget->size());
    return h->surface;
}

// What was drawn is gone with the image: the window paints itself anew, erased,
// when it shows again.
void ReleaseSurface(HWND h) {
    EndSurfacePainter(h);
    h->surface = QImage();
    h->invalid = true;
    h->eraseNeeded = true;
}

void EndSurfacePainter(HWND h) {
    if (const auto painter = h->surfacePainter.lock()) painter->End();
}

void SurfaceDrawn(HWND h) {
    if (IsValid(h)) h->widget->update();
}

bool BeginPaintState(HWND h) {
    h->invalid = false;
    const bool erase = h->eraseNeeded;
    h->eraseNeeded = false;
    return erase;
}

COLORREF BackgroundColor(HWND h) {
    return h->kind == WindowKind::Edit ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_BTNFACE);
}

void PaintIfInvalid(HWND h) {
    if (IsValid(h) && h->invalid && h->wnd && h->kind != WindowKind::Edit && h->kind != WindowKind::ComboBox) {
        h->wnd->SendMessage(WM_PAINT);
        // A handler that painted nothing still leaves the window valid.
        if (IsValid(h)) h->invalid = false;
    }
}

void SetFocusHandle(HWND h) { g_focus = h; }
HWND CaptureHandle() { return g_capture; }
void SetCaptureHandle(HWND h) { g_capture = h; }

}  // namespace platform::detail

HWND GetFocusHandle() { return platform::detail::IsValid(platform::detail::g_focus) ? platform::detail::g_focus : nullptr; }
