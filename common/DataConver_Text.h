// Fixed-width text fields of processor records (module DataConver).
//
// A field is `width` bytes of GBK text, the unused tail filled with spaces and
// no terminator; a reader also accepts a field that ends early with a NUL byte.
// Strings inside the program are UTF-8. A width of 0 or less is an empty field.
#pragma once

#include <string>

// The field's text as UTF-8: cut at the first NUL byte or at `nWidth`, white
// space around it removed. Bytes that are no GBK character show as U+FFFD.
std::string Get_Fixed_String(const unsigned char* pField, int nWidth);

// Writes the text's GBK bytes from the field's first byte on, then spaces up to
// `nWidth`. A text longer than the field is cut before the first character that
// does not fit whole; nothing is written at or after `nWidth`.
void Set_Fixed_String(unsigned char* pField, int nWidth, std::string strText);

// Fills the field with `nWidth` spaces.
void Clear_Fixed_String(unsigned char* pField, int nWidth);
