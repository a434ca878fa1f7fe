// Stroking by hand, to Qt's recipe: each segment is offset by half the width to the one
// side, going forth, then to the other, coming back; consecutive offsets are joined at
// the corners and the ends are cut flat. The geometry is worked with Qt's own line
// arithmetic, and every choice (which side of a corner is inside, when a mitre is too
// long) is made as Qt's stroker makes it, so the outline's corners are the very numbers
// QPainterPathStroker gives. It saves building two paths and the stroker's own
// bookkeeping for each of a chart's hundreds of short runs.
#include "PolylineStroke.h"

#include <QLineF>

#include <utility>

namespace platform::detail {
namespace {

// Whether `previous` turns from `cut` by more than a right angle, counter-clockwise with
// y upwards, as QLineF::angleTo measures it. The signs of the turn's cosine and sine
// tell at once, but for a turn within a hair of none or of a right angle, where they and
// Qt's angles could round apart: that one Qt measures.
bool TurnsPastRightAngle(const QLineF& cut, const QLineF& previous) {
    const qreal cosine = cut.dx() * previous.dx() + cut.dy() * previous.dy();
    const qreal sine = cut.dy() * previous.dx() - cut.dx() * previous.dy();
    const qreal hair = 1e-9 * cut.length() * previous.length();
    if (!cut.isNull() && !previous.isNull()) {
        if (cosine > hair && sine > hair) return false;
        if (cosine < -hair || sine < -hair) return true;
    }
    const qreal angle = cut.angleTo(previous);
    return angle > 90 && !qFuzzyCompare(angle, qreal(90));
}

class PolylineStroker {
public:
    PolylineStroker(qreal width, bool mitred, qreal miterLimit, PolygonOutline& out)
        : m_offset(width / 2), m_mitre(mitred ? width * miterLimit : 0), m_out(out) {}

    // One side of the line, from points[0] on, or from the last point back when `back`.
    // The side's first segment is joined to the other side by a flat end when `capFirst`.
    // Answers whether the side came back to where it began; its first offset segment
    // goes to `startTangent`.
    bool Side(std::span<const QPointF> points, bool back, bool capFirst, QLineF& startTangent);
    // Leads the outline from its last point round the corner at `focal` to the start of
    // `next`: mitred or bevelled (`flat`, as a flat end is too).
    void Join(QPointF focal, const QLineF& next, bool flat);
    void MoveTo(QPointF p);
    void LineTo(QPointF p);

private:
    qreal m_offset;
    qreal m_mitre;  // the longest mitre; 0 bevels every corner
    PolygonOutline& m_out;
    QPointF m_back1, m_back2;  // the last point given out, and the one before
};

void PolylineStroker::MoveTo(QPointF p) {
    m_back2 = std::exchange(m_back1, p);
    m_out.points.push_back(p);
    m_out.starts.push_back(true);
}

// A point no apart from the last (as QPainterPath::lineTo judges) adds nothing.
void PolylineStroker::LineTo(QPointF p) {
    m_back2 = std::exchange(m_back1, p);
    if (p == m_out.points.back()) return;
    m_out.points.push_back(p);
    m_out.starts.push_back(false);
}

void PolylineStroker::Join(QPointF focal, const QLineF& next, bool flat) {
    if (qFuzzyCompare(m_back1.x(), next.x1()) && qFuzzyCompare(m_back1.y(), next.y1())) return;  // already there
    const QLineF previous(m_back2, m_back1);
    QPointF crossing;
    const QLineF::IntersectionType meeting = previous.intersects(next, &crossing);
    // On the inside of the corner, the outline goes by the corner point itself.
    if (meeting == QLineF::BoundedIntersection || TurnsPastRightAngle(QLineF(previous.p2(), next.p1()), previous)) {
        LineTo(focal);
    } else if (!flat && (meeting == QLineF::NoIntersection || QLineF(m_back1, crossing).length() > m_mitre)) {
        // Too long a mitre: cut at the limit.
        QLineF from(previous);
        from.setLength(m_mitre);
        from.translate(previous.dx(), previous.dy());
        QLineF to(next);
        to.setLength(m_mitre);
        to.translate(-to.dx(), -to.dy());
        LineTo(from.p2());
        LineTo(to.p1());
    } else if (!flat) {
        LineTo(crossing);
    }
    LineTo(next.p1());
}

bool PolylineStroker::Side(std::span<const QPointF> points, bool back, bool capFirst, QLineF& startTangent) {
    const auto at = [&](std::size_t i) { return back ? points[points.size() - 1 - i] : points[i]; };
    const QPointF start = at(0);
    QPointF previous = start;
    bool first = true;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF point = at(i);
        QLineF line(previous, point);
        if (line.p1() == line.p2()) continue;
        QLineF normal = line.normalVector();
        normal.setLength(m_offset);
        line.translate(normal.dx(), normal.dy());
        if (!first) {
            Join(previous, line, m_mitre == 0);
        } else if (capFirst) {
            Join(previous, line, true);
        } else {
            MoveTo(line.p1());
        }
        if (first) startTangent = line, first = false;
        LineTo(line.p2());
        previous = point;
    }
    const bool closed = qFuzzyCompare(start.x(), previous.x()) && qFuzzyCompare(start.y(), previous.y());
    if (closed && !first) Join(previous, startTangent, m_mitre == 0);
    return closed;
}

}  // namespace

void StrokePolyline(std::span<const QPointF> points, qreal width, bool mitred, qreal miterLimit, PolygonOutline& out) {
    if (points.size() < 2) return;
    PolylineStroker stroker(width, mitred, miterLimit, out);
    QLineF forthStart, backStart;
    const bool forthClosed = stroker.Side(points, false, false, forthStart);
    const bool backClosed = stroker.Side(points, true, !forthClosed, backStart);
    if (!backClosed && !forthStart.isNull()) stroker.Join(points.front(), forthStart, true);
}

}  // namespace platform::detail
