#include "platform/TemplateStyles.h"
#include "vantor/VantorResources.h"

// Texts are set by language when the dialog opens.
platform::DialogTemplate AddAddressTemplate() {
    using namespace platform::template_style;
    return {IDD_ADD_ADDRESS,
            "按地址添加",
            "Arial",
            8,
            WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
            0,
            0,
            206,
            112,
            {
                {IDC_ADDR_LABEL, "STATIC", "处理器的 IP 地址:", kLabel, 8, 8, 120, 8},
                {IDC_ADDR_INPUT, "SysIPAddress32", "", kChild | WS_TABSTOP, 8, 19, 120, 14},
                {IDC_ADDR_ADD, "BUTTON", "添加", kButton, 140, 19, 58, 14},
                {IDC_ADDR_LIST_LABEL, "STATIC", "已添加的地址:", kLabel, 8, 41, 120, 8},
                {IDC_ADDR_LIST, "COMBOBOX", "", kList, 8, 52, 120, 120},
                {IDC_ADDR_REMOVE, "BUTTON", "删除", kButton, 140, 52, 58, 14},
                {IDC_ADDR_HINT, "STATIC", "", kLabel, 8, 72, 190, 18},
                {IDCANCEL, "BUTTON", "关闭", kButton, 140, 92, 58, 14},
            }};
}
