// The layer's message box: a modal dialog with the layer's icon, the text, and buttons
// whose texts follow the program's language.
#pragma once

#include "platform/Dialog.h"
#include "platform/Resources.h"

#include <string>
#include <vector>

namespace platform::detail {

// The icon of a message box type (MB_ICON... bits), or null for none.
HICON MessageBoxIcon(UINT type);

class CMessageBoxDlg : public CDialog {
public:
    // Control ids of the icon and the text, as the system's message boxes number them.
    static constexpr UINT kIconId = 20;
    static constexpr UINT kTextId = 0xFFFF;

    CMessageBoxDlg(CWnd* owner, const std::string& text, const std::string& caption, UINT type);

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    struct ButtonSpec {
        int id;
        const char* chinese;
        const char* english;
    };
    static std::vector<ButtonSpec> ButtonsOf(UINT type);
    // What Escape and the close box answer: Cancel where there is one, OK in a box
    // with OK alone, nothing in a box that asks yes or no.
    int EscapeAnswer() const;
    bool HasButton(int id) const;
    CSize Pixels(int cx, int cy) const;  // dialog units to pixels
    void LayOut();

    DialogTemplate m_template;
    UINT m_nType;
    std::vector<ButtonSpec> m_buttons;
};

}  // namespace platform::detail
