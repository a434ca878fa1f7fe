// The layer's own anti-aliased fill of straight-edged outlines: pixel for pixel what
// Qt's raster engine draws, whatever the outline's shape, place and clip.
#include "OutlineFill.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using platform::detail::FillOutline;

constexpr QRgb kInk = 0xff20c040;

QImage Background(QImage::Format format) {
    QImage image(160, 120, format);
    image.fill(QColor(10, 20, 200, format == QImage::Format_RGB32 ? 255 : 160));
    return image;
}

QImage ByQt(QImage image, const QRect& clip, const QPainterPath& outline, QPointF offset) {
    QPainter p(&image);
    p.setClipRect(clip);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(offset);
    p.fillPath(outline, QColor::fromRgba(kInk));
    return image;
}

QPainterPath Stroke(const QPolygonF& line, qreal width, Qt::PenJoinStyle join) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(join);
    stroker.setMiterLimit(10);
    QPainterPath path;
    path.addPolygon(line);
    return stroker.createStroke(path);
}

QPainterPath Polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}

struct Case {
    const char* name;  // a shape that must show; random ones may fall outside their clip
    QPainterPath outline;
    QRect clip;
    QPointF offset;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    const QRect all(0, 0, 160, 120);
    // A chart's curve: steep flanks far past the clip's bottom, flat stretches, sharp turns.
    cases.push_back({"steep curve past the clip",
                     Stroke(QPolygonF({{5, 30}, {40, 31.3}, {52, 400}, {58, 2}, {90, 33.7}, {91, 90}, {150, 90.5}}), 2, Qt::MiterJoin),
                     QRect(10, 8, 140, 100), {0.5, 0.5}});
    cases.push_back({"crossing every side of the clip", Polygon({{-30, 60}, {80, -40}, {200, 60}, {80, 170}}), QRect(20, 15, 100, 80), {0.25, 0.75}});
    cases.push_back({"beyond the image", Polygon({{-500, -300}, {700, 10.4}, {-200, 900}}), all, {0.5, 0.5}});
    cases.push_back({"corners on pixel borders", Polygon({{10, 10}, {60, 10}, {60, 50}, {10, 50}}), all, {0, 0}});
    cases.push_back({"overlapping subpaths", [] {
                         QPainterPath path = Polygon({{20, 20}, {120, 30}, {40, 100}});
                         path.addPath(Polygon({{30, 90}, {25, 15}, {140, 70}}));
                         path.addPath(Polygon({{70, 40}, {90, 40}, {80, 80}}));  // turned the other way
                         return path;  // odd-even
                     }(),
                     all, {0.5, 0.5}});
    cases.push_back({"overlapping subpaths, non-zero", [] {
                         QPainterPath path = Polygon({{20, 20}, {120, 30}, {40, 100}});
                         path.addPath(Polygon({{30, 90}, {25, 15}, {140, 70}}));
                         path.addPath(Polygon({{70, 40}, {90, 40}, {80, 80}}));
                         path.setFillRule(Qt::WindingFill);
                         return path;
                     }(),
                     all, {0.5, 0.5}});
    cases.push_back({"taller and wider than one band", Polygon({{0.3, 0.2}, {159.6, 3}, {150, 119.9}, {2, 110}}), all, {0.5, 0.5}});
    cases.push_back({"bevelled turns", Stroke(QPolygonF({{10, 100}, {40, 10}, {70, 100}, {100, 12}, {130, 100}}), 3.5, Qt::BevelJoin), all, {0.5, 0.5}});
    std::mt19937 random(11);
    std::uniform_real_distribution<qreal> coordinate(-20, 180), width(0.5, 6);
    for (int i = 0; i < 40; ++i) {
        QPolygonF line;
        for (int k = 0; k < 2 + i % 7; ++k) line << QPointF(coordinate(random), coordinate(random));
        cases.push_back({"random stroke", Stroke(line, width(random), i % 2 ? Qt::MiterJoin : Qt::BevelJoin),
                         QRect(i % 13, i % 7, 150 - i % 11, 110 - i % 5), {0.5 + (i % 4) * 0.3, 0.5 - (i % 3) * 0.45}});
    }
    return cases;
}

TEST(OutlineFillTest, PixelsAreQtsForEveryShapePlaceAndClip) {
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        int index = 0;
        for (const Case& c : Cases()) {
            SCOPED_TRACE(testing::Message() << c.name << " #" << index++ << ", format " << format);
            QImage own = Background(format);
            ASSERT_TRUE(FillOutline(own, c.clip, c.outline, c.offset, kInk));
            const QImage qt = ByQt(Background(format), c.clip, c.outline, c.offset);
            ASSERT_EQ(qt.size(), own.size());
            int differ = 0;
            for (int y = 0; y < qt.height(); ++y) {
                for (int x = 0; x < qt.width(); ++x) differ += qt.pixel(x, y) != own.pixel(x, y);
            }
            EXPECT_EQ(differ, 0);
            if (std::string(c.name) != "random stroke") {
                EXPECT_NE(own, Background(format)) << "nothing drawn";
            }
        }
    }
}

TEST(OutlineFillTest, LeavesToQtWhatOnlyQtDraws) {
    QPainterPath curved;
    curved.moveTo(10, 10);
    curved.cubicTo(50, 0, 60, 80, 10, 60);
    const QPainterPath square = Polygon({{10, 10}, {50, 10}, {50, 50}});
    QImage scaled = Background(QImage::Format_RGB32);
    scaled.setDevicePixelRatio(2);
    const struct {
        const char* name;
        QImage image;
        QPainterPath outline;
        QRgb color;
    } refused[] = {
        {"curves", Background(QImage::Format_RGB32), curved, kInk},
        {"a colour seen through", Background(QImage::Format_RGB32), square, 0x8020c040},
        {"an image of another format", Background(QImage::Format_RGB16), square, kInk},
        {"an image scaled for the screen", scaled, square, kInk},
        {"far outside any image", Background(QImage::Format_RGB32), Polygon({{0, 0}, {1e6, 0}, {0, 40}}), kInk},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        QImage image = r.image;
        const QImage before = image.copy();
        EXPECT_FALSE(FillOutline(image, image.rect(), r.outline, {0.5, 0.5}, r.color));
        EXPECT_EQ(image, before);
    }
}

}  // namespace
