#include "sxlogfont.h"

#include <algorithm>
#include <cassert>
#include <cstring>

CSxLogFont::CSxLogFont(int height, int weight, BOOL italic, const char* faceName) : LOGFONT{} {
    lfHeight = height;
    lfWeight = weight;
    lfItalic = italic ? 1 : 0;
    const std::size_t length = faceName ? std::strlen(faceName) : 0;
    assert(length < LF_FACESIZE && "sxlogfont: face name too long");
    // Copy at most LF_FACESIZE - 1 bytes, so the name always stays terminated.
    std::memcpy(lfFaceName, faceName ? faceName : "", std::min<std::size_t>(length, LF_FACESIZE - 1));
    lfOutPrecision = OUT_STROKE_PRECIS;
    lfClipPrecision = CLIP_STROKE_PRECIS;
    lfQuality = PROOF_QUALITY;
    lfPitchAndFamily = 0;
}
