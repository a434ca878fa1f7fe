// Trace lines of the serial and USB discovery workers. They are for developers
// only and go nowhere unless the environment variable VANTOR_DISCOVERY_TRACE is
// set to anything but "" or "0" when the first line is written; they then go to
// the standard error output, as written (each line carries its own line break).
#pragma once

#include <cstddef>
#include <string>

void Discovery_Trace(const std::string& strLine);

// Two upper-case hexadecimal digits per byte, each followed by `separator`.
std::string Hex_Bytes(const unsigned char* pBytes, std::size_t nLength, const char* separator = "");
