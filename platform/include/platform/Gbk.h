// Conversion between GBK (code page 936), the code page of the text fields in
// processor records, and UTF-8, the encoding of strings inside the programs.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// GBK bytes to UTF-8. Bytes that are no GBK character become U+FFFD: a lead byte
// followed by a byte of the trail range counts as one unknown character, any
// other bad byte (a lone lead byte at the end included) as one.
std::string GbkToUtf8(std::string_view gbk);

// UTF-8 to GBK. A character that GBK cannot hold, and each malformed UTF-8
// sequence, becomes one '?'.
std::string Utf8ToGbk(std::string_view utf8);

// Whether the byte opens a two-byte GBK character (0x81 to 0xFE).
bool IsGbkLeadByte(unsigned char byte);

} // namespace platform
