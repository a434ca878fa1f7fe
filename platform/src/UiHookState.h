// The hooks tests set for message boxes, menus and modal dialogs.
#pragma once

#include "platform/UiHooks.h"

namespace platform::detail {

const MessageBoxHandler& MessageBoxHook();
const MenuRequestHandler& MenuHook();
const ModalHandler& ModalHook();

}  // namespace platform::detail
