// The settings table as the Markdown table docs/processor-protocol.md carries
// (a test keeps the two the same).
#pragma once

#include <string>

std::string SettingsLayoutTable();
