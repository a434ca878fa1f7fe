// Menus: popup menus from resources, with submenus, shown at a screen point; and the
// system menu of a dialog, which the layer offers as a context menu on the dialog.
#pragma once

#include "platform/Wnd.h"

#include <memory>
#include <string>
#include <vector>

class CMenu {
public:
    CMenu();
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    BOOL LoadMenu(UINT resourceId);
    BOOL CreatePopupMenu();
    BOOL DestroyMenu();
    BOOL IsLoaded() const { return m_bLoaded; }

    BOOL AppendMenu(UINT flags, UINT_PTR idOrPopup = 0, const std::string& text = {});
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, const std::string& text = {});
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, const std::string& text = {});
    BOOL DeleteMenu(UINT position, UINT flags);
    BOOL RemoveMenu(UINT position, UINT flags) { return DeleteMenu(position, flags); }
    UINT EnableMenuItem(UINT position, UINT flags);
    UINT CheckMenuItem(UINT position, UINT flags);
    int GetMenuItemCount() const;
    UINT GetMenuItemID(int position) const;  // 0xFFFFFFFF for a submenu, 0 for a separator
    int GetMenuString(UINT position, std::string& text, UINT flags) const;
    std::string GetMenuString(UINT position, UINT flags) const;
    CMenu* GetSubMenu(int position) const;

    // Shows the menu and sends the chosen command to owner (or, with TPM_RETURNCMD,
    // answers it); 0 when nothing was chosen.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const CRect* rect = nullptr);

    struct Item {
        UINT id = 0;
        std::string text;
        UINT state = 0;  // MF_GRAYED, MF_CHECKED
        bool separator = false;
        std::unique_ptr<CMenu> popup;
    };
    const std::vector<Item>& Items() const { return m_items; }

private:
    Item* Find(UINT position, UINT flags);
    const Item* Find(UINT position, UINT flags) const;
    static void Fill(Item& item, UINT flags, UINT_PTR idOrPopup, const std::string& text);
    std::vector<Item> m_items;
    bool m_bLoaded = false;
};
