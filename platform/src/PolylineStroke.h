// The outline of a polyline stroked with flat ends and mitred or bevelled corners, point
// for point the one Qt's path stroker makes, for the layer's own fill to take without a
// QPainterPath between.
#pragma once

#include "OutlineFill.h"

#include <QPointF>

#include <span>

namespace platform::detail {

// Appends the outline of the polyline through `points`, `width` wide, as one polygon.
// Corners are mitred up to `miterLimit` times the width (bevelled beyond), or bevelled.
void StrokePolyline(std::span<const QPointF> points, qreal width, bool mitred, qreal miterLimit, PolygonOutline& out);

}  // namespace platform::detail
