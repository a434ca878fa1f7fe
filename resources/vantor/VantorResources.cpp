#include "vantor/VantorResources.h"
#include "platform/TemplateStyles.h"

#include "platform/Messages.h"

namespace {

using namespace platform::template_style;

using platform::MenuItemTemplate;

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

// A child window without caption or border; the card area shows it once its device is bound.
platform::DialogTemplate CardTemplate() {
    return {IDD_DEVICE_CARD,
            "",
            "Arial",
            8,
            WS_CHILD,
            0,
            0,
            122,
            65,
            {
                {IDC_CARD_FRAME, "BUTTON", "", kChild | BS_GROUPBOX, 1, 2, 117, 60},
                {IDC_CARD_NAME, "STATIC", "设备名称", kLabel, 9, 6, 92, 8},
                {IDC_CARD_LOCATION, "STATIC", "位置", kLabel, 9, 15, 92, 8},
                {IDC_CARD_GROUP, "STATIC", "分组", kLabel, 9, 24, 92, 8},
                {IDC_CARD_ADDRESS, "SysIPAddress32", "", kChild | WS_DISABLED, 9, 33, 68, 12},
                {IDC_CARD_PORT, "STATIC", "COM USB", kLabel, 9, 33, 68, 12},
                {IDC_CARD_LINK, "BUTTON", "未连接", kButton, 81, 31, 33, 14},
                {IDC_CARD_CLOSE, "BUTTON", "", kButton, 103, 6, 12, 11},
                {IDC_CARD_MUTE, "BUTTON", "", kButton, 103, 18, 11, 10},
                // Its bitmaps make it 19 pixels tall: level with the number box it ends
                // above the frame's bottom line.
                {IDC_CARD_SLIDER, "STATIC", "", kChild | SS_NOTIFY, 9, 48, 63, 11},
                {IDC_CARD_LEVEL, "EDIT", "", kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 81, 48, 33, 12},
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
               {ID_CHANNEL_COPY, "通道拷贝"},
               {ID_ADD_BY_ADDRESS, "按地址添加…"}}}}};
}

platform::MenuTemplate GroupMenu() {
    return {IDR_MENU_GROUP, {{0, "联调", {{ID_INPUT_GROUP, "输入联调"}, {ID_OUTPUT_GROUP, "输出联调"}}}}};
}

// Texts are set by language when the dialog opens.
platform::DialogTemplate CopyChannelTemplate() {
    std::vector<platform::ControlTemplate> controls{
        {IDC_COPY_DIR_LABEL, "STATIC", "输入 / 输出", kChild | SS_LEFT, 15, 5, 47, 8},
        {IDC_COPY_INPUT, "BUTTON", "输入", kChild | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 86, 5, 36, 10},
        {IDC_COPY_OUTPUT, "BUTTON", "输出", kChild | BS_AUTORADIOBUTTON, 164, 5, 36, 10},
        {IDC_COPY_FRAME_LEFT, "BUTTON", "", kFrame, 14, 18, 151, 248},
        {IDC_COPY_FRAME_RIGHT, "BUTTON", "", kFrame, 179, 18, 151, 248},
        {IDC_COPY_SRC_DEVICE_LABEL, "STATIC", "请选择源设备", kChild | SS_LEFT, 22, 29, 136, 11},
        {IDC_COPY_SRC_DEVICE, "COMBOBOX", "", kList, 22, 42, 137, 254},
        {IDC_COPY_DST_DEVICE_LABEL, "STATIC", "请选择目标设备", kChild | SS_LEFT, 22, 58, 136, 10},
        {IDC_COPY_DST_DEVICE, "COMBOBOX", "", kList, 22, 71, 137, 333},
        {IDC_COPY_SRC_CHANNEL_LABEL, "STATIC", "请选择源通道", kChild | SS_LEFT, 22, 87, 136, 11},
        {IDC_COPY_SRC_CHANNEL, "COMBOBOX", "", kList, 22, 100, 137, 305},
        {IDC_COPY_TARGETS_LABEL, "STATIC", "请选择目标通道", kChild | SS_LEFT, 22, 119, 77, 10},
        {IDC_COPY_ALL_TARGETS, "BUTTON", "全选", kCheck, 103, 118, 52, 10},
        {IDC_COPY_PARAMS_LABEL, "STATIC", "请选择要拷贝的参数", kChild | SS_LEFT, 186, 29, 136, 12},
        {IDC_COPY_ALL_PARAMS, "BUTTON", "全选", kCheck, 186, 47, 32, 10},
    };
    const int targetY[8] = {138, 153, 170, 187, 203, 218, 233, 250};
    for (UINT c = 0; c < 8; ++c) {
        controls.push_back({IDC_COPY_TARGET_FIRST + c, "BUTTON", "", kCheck, 22, targetY[c], 40, 10});
    }
    const int paramY[11] = {70, 87, 104, 121, 138, 155, 172, 189, 206, 221, 238};
    for (UINT k = 0; k < 11; ++k) {
        const bool inputOnly = k >= 9;  // 1051 and 1052 sit one unit further left
        controls.push_back({IDC_COPY_PARAM_FIRST + k, "BUTTON", "", kCheck, inputOnly ? 185 : 186, paramY[k], inputOnly ? 49 : 48, 10});
    }
    controls.push_back({IDOK, "BUTTON", "拷贝", kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 75, 272, 50, 14});
    controls.push_back({IDCANCEL, "BUTTON", "关闭", kButton, 214, 272, 50, 14});
    return {IDD_COPY_CHANNEL, "通道拷贝", "Arial", 8, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 342, 293, controls};
}

}  // namespace

const platform::ResourceTable& VantorResources() {
    static const platform::ResourceTable table{
        {MainTemplate(), AboutTemplate(), CardTemplate(), CopyChannelTemplate(), AddAddressTemplate()},
        {DeviceMenu(), GroupMenu()},
        {{IDS_ABOUTBOX, "关于 Vantor(&A)..."},
         {IDS_TITLE_CHINESE, "Digtial audio processor V1.10"},
         {IDS_TITLE_ENGLISH, "Digtial audio processor V1.10"}},
        VantorBitmaps(),
        VantorIcons(),
    };
    return table;
}
