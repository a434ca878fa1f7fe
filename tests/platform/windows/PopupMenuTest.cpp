// Popup menus from resources: submenus, texts by command and by position, entries
// deleted by position, and the request a test sees when a menu shows.
#include "Recorder.h"

#include "platform/App.h"
#include "platform/Menu.h"
#include "platform/Resources.h"
#include "platform/UiHooks.h"

#include <gtest/gtest.h>

#include <optional>

using namespace platform;

namespace {

constexpr UINT kDeviceMenu = 700;
constexpr UINT kGroupMenu = 701;

const ResourceTable& Resources() {
    static const ResourceTable table{
        {},
        {{kDeviceMenu,
          {{0,
            "Device",
            {{0, "新增设备", {{2520, "8进8出"}, {2521, "4进8出"}, {2540, "8进8出(FIR)"}}},
             {2650, "设备管理"},
             {2651, "通道管理"}}}}},
         {kGroupMenu, {{0, "Group", {{2640, "输入联调"}, {2641, "输出联调"}}}}}},
    };
    return table;
}

class PopupMenus : public ::testing::Test {
protected:
    void SetUp() override {
        InitApplication();
        RegisterResources(&Resources());
        owner.Create("VQOwner", "", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0);
    }
    void TearDown() override {
        ClearUiHooks();
        UnregisterResources(&Resources());
    }
    RecorderWnd owner;
};

TEST_F(PopupMenus, TextsChangeByCommandInsideSubmenusAndByPositionKeepingTheSubmenu) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(kDeviceMenu));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetMenuItemCount(), 3);

    EXPECT_TRUE(popup->ModifyMenu(2540, MF_BYCOMMAND | MF_STRING, 2540, "8X8FIR"));
    EXPECT_EQ(popup->GetSubMenu(0)->GetMenuString(2, MF_BYPOSITION), "8X8FIR");

    CMenu* models = popup->GetSubMenu(0);
    EXPECT_TRUE(popup->ModifyMenu(0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(models), "Device demo"));
    EXPECT_EQ(popup->GetMenuString(0, MF_BYPOSITION), "Device demo");
    ASSERT_EQ(popup->GetSubMenu(0), models);
    EXPECT_EQ(models->GetMenuItemCount(), 3);
    EXPECT_EQ(models->GetMenuItemID(0), 2520u);
    EXPECT_EQ(popup->GetMenuString(2650, MF_BYCOMMAND), "设备管理");
}

TEST_F(PopupMenus, EachLoadIsACopyOfItsOwnAndLosesEntriesByPosition) {
    CMenu both, inputOnly;
    ASSERT_TRUE(both.LoadMenu(kGroupMenu));
    ASSERT_TRUE(inputOnly.LoadMenu(kGroupMenu));
    EXPECT_TRUE(inputOnly.GetSubMenu(0)->DeleteMenu(1, MF_BYPOSITION));
    EXPECT_FALSE(inputOnly.GetSubMenu(0)->DeleteMenu(5, MF_BYPOSITION));
    ASSERT_EQ(inputOnly.GetSubMenu(0)->GetMenuItemCount(), 1);
    EXPECT_EQ(inputOnly.GetSubMenu(0)->GetMenuItemID(0), 2640u);
    EXPECT_EQ(both.GetSubMenu(0)->GetMenuItemCount(), 2);
}

TEST_F(PopupMenus, ShownAtAScreenPointTheChosenCommandReachesTheOwner) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(kDeviceMenu));
    CMenu* popup = menu.GetSubMenu(0);
    std::optional<CPoint> shownAt;
    UINT flags = 0;
    const CMenu* shown = nullptr;
    UINT answer = 2521;  // an entry of the submenu
    SetMenuRequestHandler([&](const MenuRequest& r) {
        shownAt = r.point;
        flags = r.flags;
        shown = &r.menu;
        EXPECT_EQ(r.owner, &owner);
        return answer;
    });
    EXPECT_TRUE(popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, 120, 46, &owner));
    EXPECT_EQ(shownAt, CPoint(120, 46));
    EXPECT_TRUE(flags & TPM_RIGHTBUTTON);
    EXPECT_EQ(shown, popup);
    EXPECT_EQ(owner.Messages(WM_COMMAND), std::vector<UINT>{2521});

    answer = 2650;
    EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 2650);
    answer = 0;
    EXPECT_FALSE(popup->TrackPopupMenu(TPM_RIGHTBUTTON, 0, 0, &owner));
    EXPECT_EQ(owner.Count(WM_COMMAND), 1);
}

}  // namespace
