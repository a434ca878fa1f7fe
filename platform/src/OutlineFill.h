// Fills an outline of straight edges with anti-aliasing, pixel for pixel as Qt's raster
// engine does, at a cost that grows with the outline's height rather than its square.
#pragma once

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QRgb>

#include <vector>

namespace platform::detail {

// Fills `outline`, moved by `offset`, with the opaque `color` into the image's pixels
// inside `clip` by the path's fill rule. Answers false, drawing nothing, for what only Qt
// draws: curves, coordinates far outside any image, images of other formats or scaled
// by a pixel ratio, colours that are not opaque.
bool FillOutline(QImage& image, const QRect& clip, const QPainterPath& outline, QPointF offset, QRgb color);

// Closed polygons: their corners, and at which corners a polygon begins.
struct PolygonOutline {
    std::vector<QPointF> points;
    std::vector<char> starts;

    void Clear() { points.clear(), starts.clear(); }
};

// The same for polygons filled by the non-zero rule.
bool FillOutline(QImage& image, const QRect& clip, const PolygonOutline& outline, QPointF offset, QRgb color);

}  // namespace platform::detail
