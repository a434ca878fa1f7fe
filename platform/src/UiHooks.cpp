#include "UiHookState.h"

namespace platform {
namespace {

MessageBoxHandler g_messageBox;
MenuHandler g_menu;
ModalHandler g_modal;

}  // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) { g_messageBox = std::move(handler); }
void SetMenuHandler(MenuHandler handler) { g_menu = std::move(handler); }
void SetModalHandler(ModalHandler handler) { g_modal = std::move(handler); }

void ClearUiHooks() {
    g_messageBox = nullptr;
    g_menu = nullptr;
    g_modal = nullptr;
}

namespace detail {
const MessageBoxHandler& MessageBoxHook() { return g_messageBox; }
const MenuHandler& MenuHook() { return g_menu; }
const ModalHandler& ModalHook() { return g_modal; }
}  // namespace detail

}  // namespace platform
