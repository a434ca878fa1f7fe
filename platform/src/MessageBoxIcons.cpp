// The icons of the layer's message boxes, drawn once per process: a red disc with a
// cross (error), a blue disc with a question mark (question), an amber triangle with
// an exclamation mark (warning) and a blue disc with an "i" (information).
#include "GdiState.h"
#include "MessageBoxDlg.h"

#include <QPainterPath>

#include <map>
#include <memory>

namespace platform::detail {
namespace {

constexpr int kIconSize = 32;

const QColor kErrorRed(0xD0, 0x2B, 0x2B);
const QColor kWarningAmber(0xF2, 0xB8, 0x1F);
const QColor kInformationBlue(0x1E, 0x64, 0xC8);

void Disc(QPainter& p, const QColor& fill) {
    p.setPen(QPen(fill.darker(130), 1.0));
    p.setBrush(fill);
    p.drawEllipse(QRectF(1.5, 1.5, kIconSize - 3, kIconSize - 3));
}

void Cross(QPainter& p) {
    p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10.5, 10.5), QPointF(21.5, 21.5));
    p.drawLine(QPointF(21.5, 10.5), QPointF(10.5, 21.5));
}

void Triangle(QPainter& p) {
    QPainterPath path;
    path.moveTo(16, 2);
    path.lineTo(30.5, 29);
    path.lineTo(1.5, 29);
    path.closeSubpath();
    p.setPen(QPen(kWarningAmber.darker(150), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kWarningAmber);
    p.drawPath(path);
}

// A bar with a dot under it (upright) or above it (turned, the "i").
void BarAndDot(QPainter& p, const QColor& color, bool dotBelow) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    if (dotBelow) {
        p.drawRoundedRect(QRectF(14.25, 10, 3.5, 11), 1.5, 1.5);
        p.drawEllipse(QRectF(14, 23, 4, 4));
    } else {
        p.drawEllipse(QRectF(14, 7, 4, 4));
        p.drawRoundedRect(QRectF(14.25, 13, 3.5, 12), 1.5, 1.5);
    }
}

void QuestionMark(QPainter& p) {
    QPainterPath hook;
    hook.moveTo(11.5, 12.5);
    hook.cubicTo(11.5, 6.5, 20.5, 6.5, 20.5, 12);
    hook.cubicTo(20.5, 15.5, 16, 16, 16, 19.5);
    p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(14, 22.5, 4, 4));
}

QImage Draw(UINT iconType) {
    QImage image(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    switch (iconType) {
    case MB_ICONERROR:
        Disc(p, kErrorRed);
        Cross(p);
        break;
    case MB_ICONQUESTION:
        Disc(p, kInformationBlue);
        QuestionMark(p);
        break;
    case MB_ICONWARNING:
        Triangle(p);
        BarAndDot(p, Qt::black, true);
        break;
    default:
        Disc(p, kInformationBlue);
        BarAndDot(p, Qt::white, false);
        break;
    }
    return image;
}

}  // namespace

HICON MessageBoxIcon(UINT type) {
    const UINT iconType = type & MB_ICONMASK;
    if (iconType != MB_ICONERROR && iconType != MB_ICONQUESTION && iconType != MB_ICONWARNING &&
        iconType != MB_ICONINFORMATION) {
        return nullptr;
    }
    static std::map<UINT, std::unique_ptr<IconData>> icons;
    auto& icon = icons[iconType];
    if (!icon) icon = std::make_unique<IconData>(IconData{Draw(iconType)});
    return icon.get();
}

}  // namespace platform::detail
