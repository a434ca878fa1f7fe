// Drawing the graphs of the channel window share: a one-pixel line of a colour.
#pragma once

#include "platform/Gdi.h"

void Solid_Line(CDC& dc, COLORREF color, int x1, int y1, int x2, int y2);
