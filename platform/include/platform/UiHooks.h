// Hooks through which a test sees and answers what would wait for a person:
// message boxes, popup menus and modal dialogs. Without a hook, the real window shows.
#pragma once

#include "platform/Types.h"

#include <functional>
#include <string>
#include <vector>

class CWnd;
class CDialog;
class CMenu;

namespace platform {

struct MessageBoxRequest {
    CWnd* owner;
    std::string text;
    std::string caption;
    UINT type;
};
// Answers a message box with a button id (IDOK, IDYES, ...).
using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

// Answers a popup menu with the chosen command id, or 0 for none.
using MenuHandler = std::function<UINT(const CMenu& menu, CWnd* owner)>;
void SetMenuHandler(MenuHandler handler);

// The same with where the menu shows (screen coordinates) and its TPM_ flags.
struct MenuRequest {
    const CMenu& menu;
    CWnd* owner;
    CPoint point;
    UINT flags;
};
using MenuRequestHandler = std::function<UINT(const MenuRequest&)>;
void SetMenuRequestHandler(MenuRequestHandler handler);

// Called once a modal dialog runs its loop; it may inspect the dialog and end it.
using ModalHandler = std::function<void(CDialog& dialog)>;
void SetModalHandler(ModalHandler handler);

// Removes every hook.
void ClearUiHooks();

}  // namespace platform
