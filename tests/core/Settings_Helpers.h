// What the settings tests share: a model by its code, and a parameter set from
// text and read as text.
#pragma once

#include "Settings_Values.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

inline const MachineModel& Model(unsigned code) { return *FindMachineModel(code); }

inline void Set(ProcessorSettings& settings, std::string_view path, const char* text) {
    const Setting& s = *FindSetting(path);
    std::string error;
    ASSERT_TRUE(ValueFromText(s, text, settings.Space(s.Row->Space), error)) << error;
}

inline std::string Get(const ProcessorSettings& settings, const std::string& path) {
    const Setting& s = *FindSetting(path);
    return ValueText(s, settings.Space(s.Row->Space));
}
