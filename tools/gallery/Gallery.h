// The gallery: pictures of the skinned controls in each of their states, written as PNG
// files side by side so a person can compare them. Each control family has one function
// that makes its controls on the host window, reaches each state with real input (or
// the program's own calls for program-set states) and saves the pictures.
#pragma once

#include "platform/Gdi.h"
#include "platform/Wnd.h"

#include <string>

class Gallery {
public:
    explicit Gallery(std::string folder);
    ~Gallery();

    // A visible, active top-level window with the dialog face colour and the card's
    // font ("Arial" 8), standing in for the device card the controls live on.
    CWnd& Host() { return m_host; }
    // Writes the window's picture to <folder>/<name>.png; a failure is counted.
    void Save(CWnd* wnd, const std::string& name);
    int Failures() const { return m_failures; }

private:
    std::string m_folder;
    CFont m_font;
    CWnd m_host;
    int m_failures = 0;
};

// The control families, registered in main.cpp.
void ButtonStates(Gallery& gallery);
void GroupBoxStates(Gallery& gallery);
void SliderStates(Gallery& gallery);
void NumEditStates(Gallery& gallery);
