#include "Discovery_Trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool TraceEnabled() {
    static const bool enabled = [] {
        const char* value = std::getenv("VANTOR_DISCOVERY_TRACE");
        return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
    }();
    return enabled;
}

}  // namespace

void Discovery_Trace(const std::string& strLine) {
    if (TraceEnabled()) std::fputs(strLine.c_str(), stderr);
}

std::string Hex_Bytes(const unsigned char* pBytes, std::size_t nLength, const char* separator) {
    std::string text;
    char digits[3];
    for (std::size_t i = 0; i < nLength; ++i) {
        std::snprintf(digits, sizeof digits, "%02X", pBytes[i]);
        text += digits;
        text += separator;
    }
    return text;
}
