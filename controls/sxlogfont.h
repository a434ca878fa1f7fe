// CSxLogFont: a font description with the system's LOGFONT layout, filled from a height,
// a weight, an italic flag and a face name, with stroke precision and proof quality.
#pragma once

#include "platform/Gdi.h"

class CSxLogFont : public LOGFONT {
public:
    // The face name must be shorter than LF_FACESIZE characters; a longer one is a
    // programming error and is cut to fit.
    CSxLogFont(int height, int weight, BOOL italic, const char* faceName);
};

static_assert(sizeof(CSxLogFont) == sizeof(LOGFONT), "CSxLogFont keeps the LOGFONT layout");
