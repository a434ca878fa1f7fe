#include "quillon/QuillonResources.h"
#include "platform/TemplateStyles.h"

#include "platform/Messages.h"

extern const unsigned char quillon_images_icon128[];
extern const std::size_t quillon_images_icon128_size;

namespace {

using namespace platform::template_style;

using platform::ControlTemplate;

platform::DialogTemplate DesignerTemplate() {
    return {IDD_QUILLON_DIALOG,
            "Quillon",
            "宋体",
            9,
            WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_MINIMIZEBOX,
            0,
            0,
            905,
            583,
            {
                {IDC_FIR_MAP, "STATIC", "", kLabel, 7, 9, 890, 426},
                {IDC_TAP_COUNT, "COMBOBOX", "", kList, 91, 459, 48, 352, 0,
                 {"256", "288", "320", "352", "384", "416", "448", "480", "512"}},
                {IDC_TAP_LABEL, "STATIC", "阶数512", kLabel, 30, 462, 57, 9},
                {IDC_LOW_PASS, "BUTTON", "低通", kButton, 168, 458, 50, 14},
                {IDC_HIGH_PASS, "BUTTON", "高通", kButton, 250, 458, 50, 14},
                {IDC_BAND_PASS, "BUTTON", "带通", kButton, 332, 458, 50, 14},
                {IDC_PASS_THROUGH, "BUTTON", "直通", kButton, 414, 458, 54, 15},
                {IDC_STATIC, "STATIC", "下边界频率", kLabel, 28, 491, 53, 15},
                {IDC_LOWER_EDGE, "EDIT", "", kEdit, 91, 488, 40, 14},
                {IDC_STATIC, "STATIC", "上边界频率", kLabel, 170, 491, 53, 15},
                {IDC_UPPER_EDGE, "EDIT", "", kEdit, 237, 488, 40, 14},
                {IDC_STATIC, "STATIC", "系数", kLabel, 323, 492, 17, 9},
                {IDC_WINDOW_PARAM, "EDIT", "", kEdit, 359, 488, 40, 14},
                {IDC_STATIC, "STATIC", "窗口函数类型", kLabel, 31, 520, 49, 9},
                {IDC_WINDOW_TYPE, "COMBOBOX", "", kList, 119, 518, 79, 303, 0,
                 {"1: Rect", "2: Kaiser", "3: Sinc", "4: Hanning", "5: Hamming", "6: Blackman",
                  "7: Blackman-Harris", "8: Blackman-Nuttal", "9: Nuttal", "10: Kaiser-Bessel", "11: Sine"}},
            },
            WS_EX_APPWINDOW};
}

platform::DialogTemplate AboutTemplate() {
    return {IDD_ABOUTBOX,
            "关于 Quillon",
            "宋体",
            9,
            WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
            0,
            0,
            170,
            62,
            {
                {IDC_STATIC, "STATIC", "128", kChild | SS_ICON, 14, 14, 21, 20},
                {IDC_STATIC, "STATIC", "Quillon 1.0 版", kLabel, 42, 14, 114, 9},
                {IDC_STATIC, "STATIC", "线性相位 FIR 滤波器设计", kLabel, 42, 26, 114, 9},
                {IDOK, "BUTTON", "确定", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 113, 41, 50, 14},
            }};
}

}  // namespace

const platform::ResourceTable& QuillonResources() {
    static const platform::ResourceTable table{
        {DesignerTemplate(), AboutTemplate()},
        {},
        {{IDS_ABOUTBOX, "关于 Quillon(&A)..."}},
        {},
        {{IDR_MAINFRAME, quillon_images_icon128, quillon_images_icon128_size}},
    };
    return table;
}
