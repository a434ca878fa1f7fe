#include "Kestrel_Resources.h"
#include "platform/TemplateStyles.h"

#include "Channel_Params.h"
#include "platform/Messages.h"

namespace {

using namespace platform::template_style;

using platform::ControlTemplate;
using platform::DialogTemplate;

constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr const char* kFont = "Arial";
constexpr int kPoints = 9;

ControlTemplate Button(UINT id, const char* text, int x, int y) { return {id, "BUTTON", text, kButton, x, y, 50, 14}; }

DialogTemplate DevMgtTemplate() {
    return {IDD_DEV_MGT, "设备管理", kFont, kPoints, kDialog, 0, 0, 200, 100,
            {
                {IDC_DEV_NAME_LABEL, "STATIC", "名称", kLabel, 10, 12, 50, 10},
                {IDC_DEV_NAME, "EDIT", "", kEdit, 65, 10, 120, 14},
                {IDC_DEV_LOCATION_LABEL, "STATIC", "位置", kLabel, 10, 30, 50, 10},
                {IDC_DEV_LOCATION, "EDIT", "", kEdit, 65, 28, 120, 14},
                {IDC_DEV_GROUP_LABEL, "STATIC", "分组", kLabel, 10, 48, 50, 10},
                {IDC_DEV_GROUP, "EDIT", "", kEdit, 65, 46, 40, 14},
                Button(IDOK, "确定", 40, 75),
                Button(IDCANCEL, "取消", 110, 75),
            }};
}

DialogTemplate ChannelMgtTemplate() {
    DialogTemplate t{IDD_CHANNEL_MGT, "通道管理", kFont, kPoints, kDialog, 0, 0, 290, 200,
                     {
                         {IDC_CHANNEL_IN_LABEL, "STATIC", "输入通道", kLabel, 10, 6, 120, 10},
                         {IDC_CHANNEL_OUT_LABEL, "STATIC", "输出通道", kLabel, 150, 6, 120, 10},
                     }};
    for (int c = 0; c < kMaxChannels; ++c) {
        const int y = 20 + c * 18;
        const UINT k = static_cast<UINT>(c);
        t.controls.push_back({IDC_IN_ROW_FIRST + k, "STATIC", "", kLabel, 10, y + 2, 32, 10});
        t.controls.push_back({IDC_IN_NAME_FIRST + k, "EDIT", "", kEdit, 45, y, 90, 14});
        t.controls.push_back({IDC_OUT_ROW_FIRST + k, "STATIC", "", kLabel, 150, y + 2, 32, 10});
        t.controls.push_back({IDC_OUT_NAME_FIRST + k, "EDIT", "", kEdit, 185, y, 90, 14});
    }
    t.controls.push_back(Button(IDOK, "确定", 80, 175));
    t.controls.push_back(Button(IDCANCEL, "取消", 160, 175));
    return t;
}

DialogTemplate ProgramTemplate() {
    return {IDD_PROGRAM, "预设", kFont, kPoints, kDialog, 0, 0, 290, 176,
            {
                {IDC_PRESET_LIST_LABEL, "STATIC", "预设", kLabel, 10, 10, 60, 10},
                {IDC_PRESET_LIST, "COMBOBOX", "", kList, 75, 8, 205, 120},
                {IDC_PRESET_NAME_LABEL, "STATIC", "名称", kLabel, 10, 32, 60, 10},
                {IDC_PRESET_NAME, "EDIT", "", kEdit, 75, 30, 205, 14},
                Button(IDC_PRESET_SAVE, "保存", 10, 60),
                Button(IDC_PRESET_LOAD, "调用", 66, 60),
                Button(IDC_PRESET_RENAME, "重命名", 122, 60),
                Button(IDC_PRESET_DELETE, "删除", 178, 60),
                Button(IDCANCEL, "关闭", 234, 60),
                {IDC_PEQ_LABEL, "STATIC", "PEQ 组", kLabel, 10, 88, 60, 10},
                {IDC_PEQ_CHANNEL, "COMBOBOX", "", kList, 75, 86, 80, 120},
                {IDC_PEQ_NAME, "EDIT", "", kEdit, 160, 86, 120, 14},
                Button(IDC_PEQ_SAVE, "保存", 10, 108),
                Button(IDC_PEQ_LOAD, "调用", 66, 108),
                Button(IDC_PEQ_IMPORT, "导入文本", 122, 108),
                Button(IDC_PEQ_EXPORT, "导出文本", 178, 108),
                {IDC_SLOT_LABEL, "STATIC", "处理器", kLabel, 10, 136, 60, 10},
                {IDC_SLOT_LIST, "COMBOBOX", "", kList, 75, 134, 80, 120},
                Button(IDC_SLOT_STORE, "存入", 166, 132),
                Button(IDC_SLOT_RECALL, "调出", 222, 132),
                {IDC_SLOT_STATUS, "STATIC", "", kLabel, 10, 156, 270, 10},
            }};
}

DialogTemplate ChannelLinkTemplate() {
    DialogTemplate t{IDD_CHANNEL_LINK, "通道联调", kFont, kPoints, kDialog, 0, 0, 200, 200,
                     {{IDC_LINK_HINT, "STATIC", "", kLabel, 10, 6, 180, 10}}};
    for (int c = 0; c < kMaxChannels; ++c) {
        const int y = 22 + c * 18;
        const UINT k = static_cast<UINT>(c);
        t.controls.push_back({IDC_LINK_ROW_FIRST + k, "STATIC", "", kLabel, 10, y + 2, 60, 10});
        t.controls.push_back({IDC_LINK_GROUP_FIRST + k, "COMBOBOX", "", kList, 75, y, 100, 90});
    }
    t.controls.push_back(Button(IDOK, "确定", 40, 178));
    t.controls.push_back(Button(IDCANCEL, "取消", 110, 178));
    return t;
}

DialogTemplate SyncChoiceTemplate() {
    return {IDD_SYNC_CHOICE, "同步设置", kFont, kPoints, kDialog, 0, 0, 260, 90,
            {
                {IDC_SYNC_TEXT, "STATIC", "", kLabel, 10, 8, 240, 50},
                Button(IDC_SYNC_PUSH, "推送", 70, 66),
                Button(IDC_SYNC_PULL, "拉取", 140, 66),
            }};
}

// Outputs in rows, inputs in columns; each crosspoint a switch and a gain box.
DialogTemplate MatrixTemplate() {
    constexpr int kRowHead = 56, kPitch = 42, kTop = 34, kRow = 16;
    DialogTemplate t{IDD_MATRIX, "矩阵", kFont, kPoints, kDialog, 0, 0, kRowHead + 8 * kPitch + 6, kTop + 8 * kRow + 30,
                     {{IDC_MATRIX_HINT, "STATIC", "", kLabel, 8, 6, 8 * kPitch + 40, 10}}};
    for (int c = 0; c < kMaxChannels; ++c) {
        const UINT k = static_cast<UINT>(c);
        t.controls.push_back({IDC_MATRIX_IN_FIRST + k, "STATIC", "", kLabel, kRowHead + c * kPitch, 20, kPitch - 2, 10});
        t.controls.push_back({IDC_MATRIX_OUT_FIRST + k, "STATIC", "", kLabel, 8, kTop + c * kRow + 2, kRowHead - 10, 10});
    }
    // Row by row, so Tab walks a row's switches and gains before the next row's.
    for (int out = 0; out < kMaxChannels; ++out) {
        for (int in = 0; in < kMaxChannels; ++in) {
            const UINT cell = static_cast<UINT>(out * kMaxChannels + in);
            const int x = kRowHead + in * kPitch, y = kTop + out * kRow;
            t.controls.push_back({IDC_MATRIX_ON_FIRST + cell, "BUTTON", "", kCheck, x, y + 2, 10, 10});
            t.controls.push_back({IDC_MATRIX_GAIN_FIRST + cell, "EDIT", "", kEdit, x + 11, y, 28, 13});
        }
    }
    t.controls.push_back(Button(IDCANCEL, "关闭", kRowHead + 8 * kPitch - 56, kTop + 8 * kRow + 8));
    return t;
}

}  // namespace

void RegisterKestrelResources() {
    static const platform::ResourceTable table{
        {DevMgtTemplate(), ChannelMgtTemplate(), ProgramTemplate(), ChannelLinkTemplate(), SyncChoiceTemplate(), MatrixTemplate()}, {}, {}, {}, {}};
    static const bool registered = (platform::RegisterResources(&table), true);
    (void)registered;
}
