#include "DcInternal.h"

#include <QApplication>

namespace platform::detail {

void EnsureGuiApp() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "platform";
    static char* argv[] = {name, nullptr};
    // Never deleted: Qt keeps it as the process's application object.
    new QApplication(argc, argv);
}

}  // namespace platform::detail
