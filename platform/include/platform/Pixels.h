// Pictures out of the drawing layer, for galleries and checks.
#pragma once

#include "platform/Gdi.h"

#include <string>

// Writes the bitmap as a PNG file; false when it has no picture or the file fails.
bool SaveBitmapPng(CBitmap& bitmap, const std::string& path);
