#include "DataConver_Names.h"

#include "DataConver_Text.h"

#include <cassert>

const std::array<std::string_view, kChannelCount> InChannelNames = {
    "In A", "In B", "In C", "In D", "In E", "In F", "In G", "In H",
};
const std::array<std::string_view, kChannelCount> OutChannelNames = {
    "Out1", "Out2", "Out3", "Out4", "Out5", "Out6", "Out7", "Out8",
};

const std::array<std::string_view, kParamCount> ParamNames = {
    "增益", "相位", "静音", "均衡", "延时", "高通", "低通", "压缩", "", "反馈抑制", "动态均衡",
};
const std::array<std::string_view, kParamCount> ParamNames_En = {
    "Gain", "Phase", "Mute", "PEQ", "Delay", "HPF", "LPF", "Compress", "", "FB.EX", "DEQ",
};

const std::array<std::string_view, kFilterTypeCount> FilterNames = {
    "BW_6",  "BW_12", "BW_18", "BW_24", "BW_36", "BW_48", "BL_6",  "BL_12",
    "BL_18", "BL_24", "BL_36", "BL_48", "LR_12", "LR_24", "LR_36", "LR_48",
};

const std::array<Gdiplus::Color, kChannelCount> ChannelColors = {
    Gdiplus::Color(255, 255, 0, 0),    Gdiplus::Color(255, 0, 192, 0),   Gdiplus::Color(255, 128, 128, 192),
    Gdiplus::Color(255, 255, 64, 255), Gdiplus::Color(255, 0, 192, 192), Gdiplus::Color(255, 192, 168, 0),
    Gdiplus::Color(255, 255, 128, 0),  Gdiplus::Color(255, 0, 0, 255),
};
const Gdiplus::Color WhiteColor(255, 255, 255, 255);

namespace {

// One module's title: its prefix in each language (trailing spaces are part of it) and
// whether the channel name follows. "&&" shows as one ampersand in controls that take
// a single one as a mnemonic mark.
struct ModuleTitle {
    int nModule;
    std::string_view chinese;
    std::string_view english;
    bool bWithName;
};

constexpr ModuleTitle kInModuleTitles[] = {
    {0, "输入 ", "Input ", true},      {1, "反馈抑制 ", "FB.EX ", true},  {2, "噪声门 ", "NoiseGate ", true},
    {3, "压缩 ", "Compressor ", true}, {4, "均衡 ", "PEQ&&Xover ", true}, {5, "动态均衡  ", "DEQ  ", true},
    {6, "延时 ", "Delay ", false},
};

constexpr ModuleTitle kOutModuleTitles[] = {
    {8, "混音矩阵", "Matrix", false}, {9, "均衡 ", "PEQ&&Xover ", true}, {10, "压缩 ", "Comp ", true},
    {11, "限幅器 ", "Limit ", true},  {12, "延时 ", "Delay ", false},    {13, "输出 ", "Output ", true},
};

std::string ChannelName(int nChannel, const ChannelNameFields& names) {
    assert(nChannel >= 0 && nChannel < kChannelCount && "DataConver: channel outside 0..7");
    if (nChannel < 0 || nChannel >= kChannelCount) {
        return {};
    }
    return Get_Fixed_String(names[nChannel], kChannelNameWidth);
}

std::string Title(std::span<const ModuleTitle> titles, bool bChinese, int nChannel, int nModule,
                  const ChannelNameFields& names) {
    const std::string strName = ChannelName(nChannel, names);
    for (const ModuleTitle& title : titles) {
        if (title.nModule == nModule) {
            const std::string strPrefix(bChinese ? title.chinese : title.english);
            return title.bWithName ? strPrefix + strName : strPrefix;
        }
    }
    return strName;
}

} // namespace

std::string Get_Param_Name(int nIndex, int nLanguage) {
    if (nIndex < 0 || nIndex >= kParamCount) {
        return {};
    }
    return std::string(nLanguage != 0 ? ParamNames[nIndex] : ParamNames_En[nIndex]);
}

std::string Get_Filter_Name(unsigned int nIndex) {
    return nIndex < FilterNames.size() ? std::string(FilterNames[nIndex]) : std::string();
}

std::string Get_In_Module_Name(int nChannel, int nModule, const ChannelNameFields& inputNames) {
    return Title(kInModuleTitles, true, nChannel, nModule, inputNames);
}

std::string Get_In_Module_Name_En(int nChannel, int nModule, const ChannelNameFields& inputNames) {
    return Title(kInModuleTitles, false, nChannel, nModule, inputNames);
}

std::string Get_Out_Module_Name(int nChannel, int nModule, const ChannelNameFields& outputNames) {
    return Title(kOutModuleTitles, true, nChannel, nModule, outputNames);
}

std::string Get_Out_Module_Name_En(int nChannel, int nModule, const ChannelNameFields& outputNames) {
    return Title(kOutModuleTitles, false, nChannel, nModule, outputNames);
}

std::string Get_Ip_String(std::span<const std::uint8_t, 4> ip) {
    return std::to_string(ip[0]) + '.' + std::to_string(ip[1]) + '.' + std::to_string(ip[2]) + '.' +
           std::to_string(ip[3]);
}

std::string Get_Fir_Param_Text(const FirParamRecord& record, int nChannel) {
    const auto line = [](std::string_view label, long value) {
        return std::string(label) + std::to_string(value) + '\n';
    };
    return line("输出通道号：", nChannel) + line("阶数", record.Order) + line("类型", record.Type) +
           line("下频率", record.LowFreq) + line("上频率", record.HighFreq) +
           line("窗口函数", record.Window) + line("衰减", record.Attenuation);
}
