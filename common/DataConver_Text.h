// Fixed-width text fields of processor records (module DataConver).
//
// A field is `width` bytes of GBK text, the unused tail filled with spaces and
// no terminator; a reader also accepts a field that ends early with a NUL byte.
// Strings inside the program are UTF-8. A width of 0 or less is an empty field.
#pragma once

#include <string>

// The field's text as UTF-8: cut at the first NUL byte or at `nWidth`, white
// space around it removed. Bytes that are no GBK character show as U+FFFD, and so
// do the control characters left inside (below 0x20, and 0x7F): a text from a
// processor never breaks a line or steers a terminal.
std::string Get_Fixed_String(const unsigned char* pField, int nWidth);

// Writes the text's GBK bytes from the field's first byte on, then spaces up to
// `nWidth`. A text longer than the field is cut before the first character that
// does not fit whole; nothing is written at or after `nWidth`.
void Set_Fixed_String(unsigned char* pField, int nWidth, std::string strText);

// Fills the field with `nWidth` spaces.
void Clear_Fixed_String(unsigned char* pField, int nWidth);

// A digit field holds one digit value (0 to 9) a byte. Its text is each byte
// turned into the character of its digit (byte + 0x30, modulo 256), then read as
// Get_Fixed_String reads a field.
std::string Get_Digit_String(const unsigned char* pField, int nWidth);

// Writes a digit field exactly as Set_Fixed_String writes a text field: the
// text's characters are stored as they are, not turned back into digit values.
void Set_Digit_String(unsigned char* pField, int nWidth, std::string strText);
