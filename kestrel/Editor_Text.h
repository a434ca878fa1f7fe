// The interface language of the editor, asked anew for every text.
#pragma once

// True when the process locale is a Chinese one (zh, zh_CN.UTF-8, ...).
bool IsChineseLocale();

// The Chinese or the English text, by the current locale.
const char* Tr(const char* chinese, const char* english);
