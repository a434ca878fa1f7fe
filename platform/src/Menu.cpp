#include "platform/Menu.h"

#include "Native.h"
#include "UiHookState.h"
#include "WndWidget.h"
#include "platform/Resources.h"

#include <QMenu>

namespace {

void FillFromTemplate(CMenu& menu, const std::vector<platform::MenuItemTemplate>& items) {
    for (const platform::MenuItemTemplate& t : items) {
        if (!t.popup.empty()) {
            auto* sub = new CMenu;
            sub->CreatePopupMenu();
            FillFromTemplate(*sub, t.popup);
            menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub), t.text);
        } else if (t.text.empty()) {
            menu.AppendMenu(MF_SEPARATOR);
        } else {
            menu.AppendMenu(MF_STRING, t.id, t.text);
        }
    }
}

// Builds the Qt menu; each action carries its command id.
void BuildQMenu(QMenu& q, const CMenu& menu) {
    for (const CMenu::Item& item : menu.Items()) {
        const QString text = QString::fromStdString(item.text);
        if (item.separator) {
            q.addSeparator();
        } else if (item.popup) {
            BuildQMenu(*q.addMenu(text), *item.popup);
        } else {
            QAction* a = q.addAction(text);
            a->setData(item.id);
            a->setEnabled(!(item.state & (MF_GRAYED | MF_DISABLED)));
            a->setCheckable(item.state & MF_CHECKED);
            a->setChecked(item.state & MF_CHECKED);
        }
    }
}

}  // namespace

CMenu::CMenu() = default;
CMenu::~CMenu() = default;

BOOL CMenu::LoadMenu(UINT resourceId) {
    const platform::MenuTemplate* t = platform::FindMenuTemplate(resourceId);
    if (!t) return FALSE;
    m_items.clear();
    FillFromTemplate(*this, t->items);
    m_bLoaded = true;
    return TRUE;
}

BOOL CMenu::CreatePopupMenu() {
    m_items.clear();
    m_bLoaded = true;
    return TRUE;
}

BOOL CMenu::DestroyMenu() {
    m_items.clear();
    m_bLoaded = false;
    return TRUE;
}

void CMenu::Fill(Item& item, UINT flags, UINT_PTR idOrPopup, const std::string& text) {
    item.separator = (flags & MF_SEPARATOR) != 0;
    item.text = item.separator ? std::string() : text;
    item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    if (flags & MF_POPUP) {
        // Changing the text of a submenu entry passes its own submenu again: keep it.
        auto* popup = reinterpret_cast<CMenu*>(idOrPopup);
        if (item.popup.get() != popup) item.popup.reset(popup);
        item.id = 0;
    } else {
        item.popup.reset();
        item.id = static_cast<UINT>(idOrPopup);
    }
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, const std::string& text) {
    m_items.emplace_back();
    Fill(m_items.back(), flags, idOrPopup, text);
    return TRUE;
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup, const std::string& text) {
    std::size_t at = m_items.size();
    if (flags & MF_BYPOSITION) {
        at = std::min<std::size_t>(position, m_items.size());
    } else if (const Item* found = Find(position, MF_BYCOMMAND)) {
        at = static_cast<std::size_t>(found - m_items.data());
    }
    Item item;
    Fill(item, flags & ~MF_BYPOSITION, idOrPopup, text);
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    return TRUE;
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup, const std::string& text) {
    Item* item = Find(position, flags);
    if (!item) return FALSE;
    Fill(*item, flags & ~MF_BYPOSITION, idOrPopup, text);
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags) {
    Item* item = Find(position, flags);
    if (!item) return FALSE;
    m_items.erase(m_items.begin() + (item - m_items.data()));
    return TRUE;
}

UINT CMenu::EnableMenuItem(UINT position, UINT flags) {
    Item* item = Find(position, flags);
    if (!item) return 0xFFFFFFFF;
    const UINT old = item->state & (MF_GRAYED | MF_DISABLED);
    item->state = (item->state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

UINT CMenu::CheckMenuItem(UINT position, UINT flags) {
    Item* item = Find(position, flags);
    if (!item) return 0xFFFFFFFF;
    const UINT old = item->state & MF_CHECKED;
    item->state = (item->state & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

int CMenu::GetMenuItemCount() const { return static_cast<int>(m_items.size()); }

UINT CMenu::GetMenuItemID(int position) const {
    if (position < 0 || position >= GetMenuItemCount()) return 0xFFFFFFFF;
    const Item& item = m_items[static_cast<std::size_t>(position)];
    return item.popup ? 0xFFFFFFFF : item.id;
}

int CMenu::GetMenuString(UINT position, std::string& text, UINT flags) const {
    const Item* item = Find(position, flags);
    text = item ? item->text : std::string();
    return static_cast<int>(text.size());
}

std::string CMenu::GetMenuString(UINT position, UINT flags) const {
    std::string text;
    GetMenuString(position, text, flags);
    return text;
}

CMenu* CMenu::GetSubMenu(int position) const {
    if (position < 0 || position >= GetMenuItemCount()) return nullptr;
    return m_items[static_cast<std::size_t>(position)].popup.get();
}

CMenu::Item* CMenu::Find(UINT position, UINT flags) {
    return const_cast<Item*>(static_cast<const CMenu*>(this)->Find(position, flags));
}

// By position in this menu, or by command anywhere in it and its submenus.
const CMenu::Item* CMenu::Find(UINT position, UINT flags) const {
    if (flags & MF_BYPOSITION) return position < m_items.size() ? &m_items[position] : nullptr;
    for (const Item& item : m_items) {
        if (!item.popup && !item.separator && item.id == position) return &item;
        if (item.popup) {
            if (const Item* inner = item.popup->Find(position, flags)) return inner;
        }
    }
    return nullptr;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const CRect*) {
    UINT command = 0;
    if (const auto& hook = platform::detail::MenuHook()) {
        command = hook(platform::MenuRequest{*this, owner, CPoint(x, y), flags});
    } else {
        QMenu q(owner && owner->m_hWnd ? owner->m_hWnd->widget : nullptr);
        BuildQMenu(q, *this);
        if (QAction* chosen = q.exec(QPoint(x, y))) command = chosen->data().toUInt();
    }
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(command);
    if (command && owner) owner->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<int>(command), 0), 0);
    return command != 0;
}
