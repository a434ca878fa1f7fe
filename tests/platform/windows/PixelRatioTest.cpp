// Windows on a screen of device pixel ratio 2: what they show is drawn at the screen's
// resolution, not a picture at half the resolution scaled up. The picture at ratio 2
// comes from this test program run again with QT_SCALE_FACTOR=2.
#include "platform/App.h"
#include "platform/Gdi.h"
#include "platform/GdiPlus.h"
#include "platform/Input.h"
#include "platform/WindowDC.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <string>

using namespace platform;

namespace {

constexpr COLORREF kCardFill = RGB(40, 44, 52);
constexpr COLORREF kFrame = RGB(90, 200, 255);
constexpr char kOutputVariable[] = "VQ_PIXEL_RATIO_PICTURE";

// A skinned button: a small pixel-art skin stretched over the face, a caption over it.
class SkinnedButton : public CWnd {
protected:
    void OnPaint() override {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        // 4 x 2 skin: a light band over a darker one, blue and white.
        const unsigned char skin[] = {255, 230, 200, 0, 255, 230, 200, 0, 255, 230, 200, 0, 255, 230, 200, 0,
                                      160, 90,  30,  0, 160, 90,  30,  0, 160, 90,  30,  0, 160, 90,  30,  0};
        CBitmap bitmap;
        bitmap.CreateBitmap(4, 2, 1, 32, skin);
        CDC skinDC;
        skinDC.CreateCompatibleDC(&dc);
        CBitmap* old = skinDC.SelectObject(&bitmap);
        dc.StretchBlt(0, 0, rc.Width(), rc.Height(), &skinDC, 0, 0, 4, 2, SRCCOPY);
        skinDC.SelectObject(old);
        CFont font;
        font.CreateFont(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
        CFont* oldFont = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(20, 20, 20));
        dc.DrawText("Mute 静音", rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        dc.SelectObject(oldFont);
    }
};

// A card: a framed face drawn off the screen, a diagonal line, a name and an
// anti-aliased level curve.
class Card : public CWnd {
protected:
    void OnPaint() override {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        CDC mem;
        mem.CreateCompatibleDC(&dc);
        CBitmap face;
        face.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
        CBitmap* old = mem.SelectObject(&face);
        mem.FillSolidRect(rc, kCardFill);
        mem.Draw3dRect(rc, kFrame, kFrame);
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        CPen* oldPen = mem.SelectObject(&pen);
        mem.MoveTo(6, rc.bottom - 6);
        mem.LineTo(rc.right - 6, 24);
        mem.SelectObject(oldPen);
        mem.SetBkMode(TRANSPARENT);
        mem.SetTextColor(RGB(230, 230, 230));
        mem.TextOut(8, 4, "DSP-408 192.168.1.20");
        {
            Gdiplus::Graphics graphics(mem.m_hDC);
            graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
            const Gdiplus::Pen curve(Gdiplus::Color(255, 0, 255, 0), 2.0f);
            const Gdiplus::PointF points[] = {{10, 60}, {60, 40}, {110, 70}, {150, 45}};
            graphics.DrawLines(&curve, points, 4);
        }
        dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
        mem.SelectObject(old);
    }
};

struct Scene {
    CWnd top;
    SkinnedButton button;
    Card card;

    Scene() {
        top.Create("VQTop", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 180, 130), nullptr, 0);
        button.Create("VQButton", "", WS_CHILD | WS_VISIBLE, CRect(10, 8, 110, 36), &top, 1);
        card.Create("VQCard", "", WS_CHILD | WS_VISIBLE, CRect(10, 44, 170, 124), &top, 2);
        input::Activate(&top);
    }
};

QImage Shown(CWnd& wnd, const QString& path) {
    EXPECT_TRUE(input::SaveShown(&wnd, path.toStdString()));
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// Mean difference per colour channel of two pictures of one size.
double MeanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// Sum of squared steps between horizontal neighbours: a picture scaled up smoothly spreads
// each edge over two pixels and keeps about the energy it had at half the resolution; drawn
// at full resolution, the edges stay one step, twice as many rows of them.
double EdgeEnergy(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 1; x < image.width(); ++x) {
            const QRgb p = image.pixel(x - 1, y), q = image.pixel(x, y);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) sum += double(d) * d;
        }
    }
    return sum;
}

// How far the pixels of each 2 x 2 block stray from the block's mean: zero for a
// picture scaled up from half the resolution by repeating pixels, small when scaled up
// smoothly, large where edges are drawn at full resolution.
double DetailWithinBlocks(const QImage& image) {
    double sum = 0;
    for (int y = 0; y + 1 < image.height(); y += 2) {
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb block[] = {image.pixel(x, y), image.pixel(x + 1, y), image.pixel(x, y + 1),
                                  image.pixel(x + 1, y + 1)};
            for (int shift : {16, 8, 0}) {
                const auto channel = [shift](QRgb p) { return static_cast<int>((p >> shift) & 0xFF); };
                double mean = 0;
                for (QRgb p : block) mean += channel(p) / 4.0;
                for (QRgb p : block) sum += std::abs(channel(p) - mean);
            }
        }
    }
    return sum;
}

// Run again at ratio 2: the scene's picture, and the layer's logical pixel reads.
void RenderAtRatioTwo(const char* path) {
    Scene scene;
    EXPECT_EQ(input::Pixel(&scene.card, 0, 0), kFrame);
    EXPECT_EQ(input::Pixel(&scene.card, 159, 79), kFrame);
    EXPECT_EQ(input::Pixel(&scene.card, 130, 72), kCardFill);
    CClientDC dc(&scene.card);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 30, 20);
    BITMAP info{};
    bitmap.GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 30);
    EXPECT_EQ(info.bmHeight, 20);
    Shown(scene.top, path);
}

TEST(PixelRatio, WindowsAtRatioTwoAreDrawnAtTheScreensResolution) {
    InitApplication();
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput startup;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &startup, nullptr), Gdiplus::Ok);
    if (const char* path = std::getenv(kOutputVariable)) {
        RenderAtRatioTwo(path);
        Gdiplus::GdiplusShutdown(token);
        return;
    }
    QTemporaryDir folder;
    const QString atTwoPath = folder.filePath("ratio2.png");
    QProcess atTwo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_SCALE_FACTOR", "2");
    env.insert(kOutputVariable, atTwoPath);
    atTwo.setProcessEnvironment(env);
    atTwo.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=PixelRatio.WindowsAtRatioTwoAreDrawnAtTheScreensResolution"});
    ASSERT_TRUE(atTwo.waitForFinished(120000));
    EXPECT_EQ(atTwo.exitCode(), 0) << atTwo.readAllStandardOutput().toStdString();

    const QImage one = [&] {
        Scene scene;
        return Shown(scene.top, folder.filePath("ratio1.png"));
    }();
    Gdiplus::GdiplusShutdown(token);
    const QImage two(atTwoPath);
    ASSERT_EQ(two.size(), one.size() * 2);
    const QImage twoDown = two.convertToFormat(QImage::Format_RGB32)
                               .scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(MeanDifference(twoDown, one), 6.0) << "the picture at ratio 2 is not the same picture";
    // Neither scaled up by repeating pixels (no detail within blocks) nor smoothly (no
    // more edge energy than at ratio 1).
    const QImage oneUp = one.scaled(two.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage twoRgb = two.convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(DetailWithinBlocks(twoRgb), DetailWithinBlocks(oneUp) / 2) << "scaled up by repeating pixels";
    EXPECT_GT(EdgeEnergy(twoRgb), 1.5 * EdgeEnergy(oneUp)) << "scaled up smoothly";
}

}  // namespace
