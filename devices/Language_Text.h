// The interface language of the manager's own windows, asked anew for every text.
#pragma once

#include "MyClass.h"

inline const char* LanguageText(const char* chinese, const char* english) {
    return MyClass::GetLanguage_Type() ? chinese : english;
}
