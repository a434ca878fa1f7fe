// gallery FOLDER: renders every skinned control in each of its states to PNG files in
// FOLDER (made when missing). Exit status 0 when every picture was written.
#include "Gallery.h"

#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/GdiPlus.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "vantor/VantorResources.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

using Family = void (*)(Gallery&);

// One line per control family.
constexpr Family kFamilies[] = {
    ButtonStates,
    GroupBoxStates,
    SliderStates,
    NumEditStates,
};

}  // namespace

Gallery::Gallery(std::string folder) : m_folder(std::move(folder)) {
    m_font.CreatePointFont(80, "Arial");
    m_host.Create("VQGallery", "gallery", WS_POPUP | WS_VISIBLE, CRect(0, 0, 320, 240), nullptr, 0);
    m_host.SetFont(&m_font, FALSE);
    platform::input::Activate(&m_host);
}

Gallery::~Gallery() { m_host.DestroyWindow(); }

void Gallery::Save(CWnd* wnd, const std::string& name) {
    const std::string path = m_folder + "/" + name + ".png";
    if (!platform::input::SaveSurface(wnd, path)) {
        std::fprintf(stderr, "gallery: cannot write %s\n", path.c_str());
        ++m_failures;
    }
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gallery FOLDER\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    if (error) {
        std::fprintf(stderr, "gallery: cannot make %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    platform::InitApplication();
    platform::ClockSetManual(true);  // timers wait: pictures show the states as reached
    platform::RegisterResources(&VantorResources());
    ULONG_PTR token = 0;
    const Gdiplus::GdiplusStartupInput startup;
    Gdiplus::GdiplusStartup(&token, &startup, nullptr);
    int failures = 0;
    {
        Gallery gallery(argv[1]);
        for (Family family : kFamilies) family(gallery);
        failures = gallery.Failures();
    }
    Gdiplus::GdiplusShutdown(token);
    platform::UnregisterResources(&VantorResources());
    platform::ShutdownApplication();  // leaves no Qt memory behind for leak checks
    return failures == 0 ? 0 : 1;
}
