#include "vantor/VantorResources.h"

#include "platform/Messages.h"

namespace {

using platform::MenuItemTemplate;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;

platform::DialogTemplate MainTemplate() {
    return {IDD_VANTOR_DIALOG,
            "Vantor",
            "Arial",
            8,
            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME,
            0,
            0,
            777,
            445,
            {
                {IDC_BTN_DEVICE, "BUTTON", "设备", kButton, 145, 4, 50, 14},
                {IDC_BTN_PRESETS, "BUTTON", "预设", kButton, 221, 4, 50, 14},
                {IDC_BTN_GROUP, "BUTTON", "联调", kButton, 297, 4, 50, 14},
            },
            WS_EX_APPWINDOW};
}

platform::DialogTemplate AboutTemplate() {
    return {IDD_ABOUTBOX,
            "关于 Vantor",
            "Arial",
            8,
            WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
            0,
            0,
            235,
            55,
            {
                {IDC_STATIC, "STATIC", "128", kChild | SS_ICON, 11, 17, 20, 20},
                {IDC_STATIC, "STATIC", "Vantor 1.0 版", kChild | SS_LEFT, 40, 10, 119, 8},
                {IDOK, "BUTTON", "确定", kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 178, 7, 50, 14},
            }};
}

// The models' entries carry their Chinese texts; the English ones are set when
// the menu opens.
platform::MenuTemplate DeviceMenu() {
    const std::vector<MenuItemTemplate> models{
        {2520, "8进8出"},       {2521, "4进8出"},       {2522, "4进6出"},       {2523, "4进4出"},
        {2524, "3进8出"},       {2525, "3进6出"},       {2526, "3进4出"},       {2527, "2进8出"},
        {2528, "2进6出"},       {2529, "2进4出"},       {2530, "语音降噪器"},   {2540, "8进8出(FIR)"},
        {2541, "4进8出(FIR)"}, {2542, "4进6出(FIR)"}, {2543, "4进4出(FIR)"}, {2544, "3进8出(FIR)"},
        {2545, "3进6出(FIR)"}, {2546, "3进4出(FIR)"}, {2547, "2进8出(FIR)"}, {2548, "2进6出(FIR)"},
        {2549, "2进4出(FIR)"},
    };
    return {IDR_MENU_DEVICE,
            {{0,
              "设备",
              {{0, "新增设备", models},
               {ID_DEVICE_MANAGE, "设备管理"},
               {ID_CHANNEL_MANAGE, "通道管理"},
               {ID_CHANNEL_COPY, "通道拷贝"}}}}};
}

platform::MenuTemplate GroupMenu() {
    return {IDR_MENU_GROUP, {{0, "联调", {{ID_INPUT_GROUP, "输入联调"}, {ID_OUTPUT_GROUP, "输出联调"}}}}};
}

}  // namespace

const platform::ResourceTable& VantorResources() {
    static const platform::ResourceTable table{
        {MainTemplate(), AboutTemplate()},
        {DeviceMenu(), GroupMenu()},
        {{IDS_ABOUTBOX, "关于 Vantor(&A)..."},
         {IDS_TITLE_CHINESE, "Digtial audio processor V1.10"},
         {IDS_TITLE_ENGLISH, "Digtial audio processor V1.10"}},
        VantorBitmaps(),
        VantorIcons(),
    };
    return table;
}
