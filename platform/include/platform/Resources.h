// Numbered resources of a program: dialog templates, menus, strings, bitmaps and icons.
// Each program (and the editor library) registers its own table at start; look-ups
// search the most recently registered table first.
#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// One control of a dialog template; position and size in dialog units.
struct ControlTemplate {
    UINT id;                // 0xFFFF (IDC_STATIC) for labels without an id
    std::string className;  // "STATIC", "BUTTON", "EDIT", "COMBOBOX", "SysIPAddress32", ...
    std::string text;
    DWORD style;
    int x, y, cx, cy;
    DWORD exStyle = 0;
    std::vector<std::string> items;  // initial items of list controls
};

struct DialogTemplate {
    UINT id;
    std::string caption;
    std::string fontFace;
    int pointSize;
    DWORD style;
    int x, y, cx, cy;
    std::vector<ControlTemplate> controls;
    DWORD exStyle = 0;
};

struct MenuItemTemplate {
    UINT id;           // 0 for a separator or a submenu
    std::string text;  // empty for a separator
    std::vector<MenuItemTemplate> popup;  // non-empty: a submenu
};

struct MenuTemplate {
    UINT id;
    std::vector<MenuItemTemplate> items;  // usually one popup whose items are the menu
};

// An image resource: the bytes of a PNG file.
struct ImageResource {
    UINT id;
    const unsigned char* data;
    std::size_t size;
};

struct StringResource {
    UINT id;
    std::string text;
};

struct ResourceTable {
    std::vector<DialogTemplate> dialogs;
    std::vector<MenuTemplate> menus;
    std::vector<StringResource> strings;
    std::vector<ImageResource> bitmaps;
    std::vector<ImageResource> icons;
};

// The table must outlive every look-up (a static object of the program).
void RegisterResources(const ResourceTable* table);
void UnregisterResources(const ResourceTable* table);

const DialogTemplate* FindDialogTemplate(UINT id);
const MenuTemplate* FindMenuTemplate(UINT id);
const ImageResource* FindBitmapResource(UINT id);
const ImageResource* FindIconResource(UINT id);
// The string with that id, or an empty string.
std::string LoadResourceString(UINT id);

}  // namespace platform
