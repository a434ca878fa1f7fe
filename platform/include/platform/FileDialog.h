// CFileDialog: the standard dialog in which a person picks a file to open or names one
// to save, with a title, the folder it starts in and name filters such as
// "Filter text (*.txt)" and "All files (*)". Modal; it answers the chosen path, or
// nothing when the person cancels. Saving over a file that exists is asked through the
// layer's message box, so tests answer it like any other.
//
// It is the toolkit's own dialog, not the desktop's, so it looks the same everywhere
// and works on the offscreen platform and under scripted input.
#pragma once

#include "platform/Wnd.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CFileDialog {
public:
    enum class Mode { Open, Save };

    CFileDialog(Mode mode, std::string title, std::string folder, std::vector<std::string> filters,
                CWnd* owner = nullptr);

    // Names typed without an extension take this one when saving ("txt", no dot).
    void SetDefaultExtension(std::string extension) { m_strExtension = std::move(extension); }
    // The name the name box starts with.
    void SetFileName(std::string name) { m_strFileName = std::move(name); }

    // Shows the dialog until the person chooses or cancels. UTF-8 path.
    std::optional<std::string> DoModal();

private:
    Mode m_mode;
    std::string m_strTitle;
    std::string m_strFolder;
    std::vector<std::string> m_filters;
    std::string m_strExtension;
    std::string m_strFileName;
    CWnd* m_pOwner;
};

// For tests and tools: what a person does in a file dialog that shows.
namespace platform::file_dialog {

// Runs action once the next file dialog shows, inside its loop.
void WhenShown(std::function<void()> action);
// The title of the file dialog that shows; empty when none does.
std::string ShownTitle();
// The folder the shown dialog is in.
std::string ShownFolder();
// Puts the name (a path, or a name in the dialog's folder) into the name box and
// presses the dialog's Open or Save button; false when no dialog shows.
bool Choose(const std::string& name);
// Presses Cancel; false when no dialog shows.
bool Cancel();

}  // namespace platform::file_dialog
