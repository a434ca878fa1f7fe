#include "Editor_Text.h"

#include <clocale>
#include <cstdlib>
#include <string_view>

namespace {

// The locale messages are shown in: LC_ALL, LC_MESSAGES, LANG (the first one set),
// else what the C library was set to.
std::string_view MessagesLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    const char* current = std::setlocale(LC_MESSAGES, nullptr);
    return current ? current : "";
}

}  // namespace

bool IsChineseLocale() {
    const std::string_view name = MessagesLocale();
    if (name.substr(0, 2) != "zh") return false;
    return name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@';
}

const char* Tr(const char* chinese, const char* english) { return IsChineseLocale() ? chinese : english; }
