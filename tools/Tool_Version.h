// What procsim and vantorctl report with --version.
#pragma once

#include "Settings_Json.h"

#include <string>

inline std::string ToolVersion(const std::string& program) {
    return program + " 1.0 (settings layout " + std::to_string(kLayoutVersion) + ", settings files version " +
           std::to_string(kSettingsFormatVersion) + ")";
}
