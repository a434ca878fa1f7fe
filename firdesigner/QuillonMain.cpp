// The entry point of Quillon, apart from CQuillonApp so tests can link the application
// object without a second main().
#include "Quillon.h"
#include "quillon/QuillonResources.h"

int main() {
    platform::RegisterResources(&QuillonResources());
    CQuillonApp app;
    return app.Run();
}
