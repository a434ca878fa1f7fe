#include "UiHookState.h"

namespace platform {
namespace {

MessageBoxHandler g_messageBox;
MenuRequestHandler g_menu;
ModalHandler g_modal;

}  // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) { g_messageBox = std::move(handler); }
void SetMenuHandler(MenuHandler handler) {
    if (!handler) {
        g_menu = nullptr;
        return;
    }
    g_menu = [handler = std::move(handler)](const MenuRequest& r) { return handler(r.menu, r.owner); };
}

void SetMenuRequestHandler(MenuRequestHandler handler) { g_menu = std::move(handler); }
void SetModalHandler(ModalHandler handler) { g_modal = std::move(handler); }

void ClearUiHooks() {
    g_messageBox = nullptr;
    g_menu = nullptr;
    g_modal = nullptr;
}

namespace detail {
const MessageBoxHandler& MessageBoxHook() { return g_messageBox; }
const MenuRequestHandler& MenuHook() { return g_menu; }
const ModalHandler& ModalHook() { return g_modal; }
}  // namespace detail

}  // namespace platform
