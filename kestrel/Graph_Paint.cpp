#include "Graph_Paint.h"

void Solid_Line(CDC& dc, COLORREF color, int x1, int y1, int x2, int y2) {
    CPen pen(PS_SOLID, 1, color);
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
    dc.SelectObject(old);
}
