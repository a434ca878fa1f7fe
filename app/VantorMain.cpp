// The entry point of Vantor, apart from CVantorApp so tests can link the application
// object without a second main().
#include "Vantor.h"
#include "vantor/VantorResources.h"

int main() {
    platform::RegisterResources(&VantorResources());
    CVantorApp app;
    const int code = app.Run();
    platform::ShutdownApplication();  // leaves no Qt memory behind for leak checks
    return code;
}
