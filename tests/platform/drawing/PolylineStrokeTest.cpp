// The layer's own stroke of a polyline: corner for corner the outline Qt's path stroker
// makes, so that filling it draws the same pixels.
#include "PolylineStroke.h"

#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using platform::detail::PolygonOutline;
using platform::detail::StrokePolyline;

QPainterPath ByQt(const QPolygonF& line, qreal width, bool mitred) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(mitred ? Qt::MiterJoin : Qt::BevelJoin);
    stroker.setMiterLimit(10);
    QPainterPath path;
    path.addPolygon(line);
    return stroker.createStroke(path);
}

std::vector<QPolygonF> Lines() {
    std::vector<QPolygonF> lines = {
        {{0, 0}, {10, 0}},                                      // one segment
        {{5, 30}, {40, 31.3}, {52, 400}, {58, 2}, {90, 33.7}},  // a chart's notch: steep and sharp turns
        {{0, 0}, {10, 0}, {20, 0}, {30, 0.0000001}},            // straight on
        {{0, 0}, {10, 10}, {10, 10}, {20, 0}},                  // a point twice
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},           // back where it began
        {{0, 0}, {100, 1}, {0, 2}},                             // turning back: the mitre is cut
        {{3, 3}, {3, 3}},                                       // no length at all
    };
    std::mt19937 random(5);
    std::uniform_real_distribution<qreal> coordinate(-50, 250);
    for (int i = 0; i < 200; ++i) {
        QPolygonF line;
        for (int k = 0; k < 2 + i % 9; ++k) line << QPointF(coordinate(random), coordinate(random));
        lines.push_back(line);
    }
    // A smooth response, as the designer's curve runs are.
    QPolygonF curve;
    for (int i = 0; i < 120; ++i) curve << QPointF(35 + i * 3.07, 200 + 150 * std::sin(i * 0.11) + 40 * std::sin(i * 0.9));
    lines.push_back(curve);
    return lines;
}

TEST(PolylineStrokeTest, CornersAreQtsExactly) {
    for (const bool mitred : {true, false}) {
        for (const qreal width : {1.0, 2.0, 3.5}) {
            int index = 0;
            for (const QPolygonF& line : Lines()) {
                SCOPED_TRACE(testing::Message() << "line #" << index++ << (mitred ? ", mitred" : ", bevelled") << ", width " << width);
                PolygonOutline own;
                StrokePolyline({line.constData(), static_cast<std::size_t>(line.size())}, width, mitred, 10, own);
                const QPainterPath qt = ByQt(line, width, mitred);
                if (qt.isEmpty()) {  // Qt hands back the lone start, which fills nothing
                    EXPECT_TRUE(own.points.empty());
                    continue;
                }
                ASSERT_EQ(own.points.size(), static_cast<std::size_t>(qt.elementCount()));
                for (int i = 0; i < qt.elementCount(); ++i) {
                    const QPainterPath::Element& e = qt.elementAt(i);
                    ASSERT_EQ(own.starts[i] != 0, e.isMoveTo()) << i;
                    ASSERT_EQ(own.points[i].x(), e.x) << i;
                    ASSERT_EQ(own.points[i].y(), e.y) << i;
                }
            }
        }
    }
}

TEST(PolylineStrokeTest, OutlinesFollowOneAnother) {
    PolygonOutline both;
    const QPointF first[] = {{0, 0}, {10, 0}}, second[] = {{0, 5}, {10, 5}};
    StrokePolyline(first, 2, true, 10, both);
    StrokePolyline(second, 2, true, 10, both);
    EXPECT_EQ(std::count(both.starts.begin(), both.starts.end(), 1), 2);
    EXPECT_EQ(both.points.size(), 10u);
}

}  // namespace
