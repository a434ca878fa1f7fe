// Qt's anti-aliasing rasteriser renders an outline in bands of a few dozen rows and
// walks every edge over its whole height again for each band, so a thin, tall outline
// (a chart's steep curve) costs in proportion to the square of its height. Qt offers no
// way around that, so this file finds the same coverage itself: each pixel's coverage is
// the exact area of the outline inside it, from edges on a 1/256-pixel grid, by the same
// integer arithmetic; each edge is read once, over the rows in the clip only.
#include "OutlineFill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform::detail {
namespace {

using Pos = std::int64_t;  // 1/256 pixel
constexpr Pos kOne = 256;
constexpr int kFractionBits = 8;
// Qt clips outlines reaching further than this itself, on another path.
constexpr qreal kCoordinateLimit = 16384;

Pos FloorDiv(Pos a, Pos b) {
    if (b < 0) a = -a, b = -b;
    Pos q = a / b;
    if (a % b < 0) --q;
    return q;
}

// Qt takes points to 1/64 pixel, rounded, before its rasteriser refines them.
Pos ToGrid(qreal v) { return static_cast<Pos>(qRound(v * 64)) * (kOne / 64); }

std::uint32_t ByteMul(std::uint32_t x, std::uint32_t a) {
    std::uint32_t t = (x & 0xff00ff) * a;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return x | t;
}

// Where the levels go, blended as Qt blends an opaque colour.
struct Pixels {
    std::uint32_t* bits;
    qsizetype stride;  // pixels per row
    std::uint32_t color;

    void Blend(int y, int x, int level) const {
        std::uint32_t& p = bits[y * stride + x];
        p = level == 255 ? color : ByteMul(color, level) + ByteMul(p, 255 - level);
    }
};

// What a band's cells take, kept from fill to fill so that a curve of many small outlines
// allocates nothing.
struct BandCells {
    std::vector<std::int32_t> cover;
    std::vector<Pos> area;
    std::vector<std::pair<int, int>> reached;  // per row: the first and last column
};

// The signed areas and heights the outline's edges sweep in each pixel of a band of rows
// across the outline's width, and the columns each row's edges reach. Pixels left of the
// clip keep their heights in one column just left of it: what lies right of them depends
// on it.
class CoverageBand {
public:
    // Columns first..end-1 (first may be the clip's left - 1), rows top..bottom-1.
    CoverageBand(BandCells& cells, int first, int end, int top, int bottom, int clipLeft, bool oddEven)
        : m_first(first), m_end(end), m_top(top), m_bottom(bottom), m_clipLeft(clipLeft), m_oddEven(oddEven),
          m_cover(cells.cover), m_area(cells.area), m_reached(cells.reached) {
        m_cover.assign(static_cast<std::size_t>(end - first) * (bottom - top), 0);
        m_area.assign(m_cover.size(), 0);
        m_reached.assign(bottom - top, {end, first - 1});
    }

    void Edge(Pos x1, Pos y1, Pos x2, Pos y2);
    void Sweep(const Pixels& pixels) const;

private:
    void EdgeInRow(Pos row, Pos xa, Pos ya, Pos xb, Pos yb);
    void Add(Pos x, Pos y, Pos cover, Pos area);

    int m_first, m_end, m_top, m_bottom, m_clipLeft;
    bool m_oddEven;
    std::vector<std::int32_t>& m_cover;
    std::vector<Pos>& m_area;
    std::vector<std::pair<int, int>>& m_reached;
};

void CoverageBand::Add(Pos x, Pos y, Pos cover, Pos area) {
    if (x >= m_end) return;
    const int column = static_cast<int>(std::max<Pos>(x, m_first));
    auto& [low, high] = m_reached[y - m_top];
    low = std::min(low, column), high = std::max(high, column);
    const std::size_t at = static_cast<std::size_t>(y - m_top) * (m_end - m_first) + (column - m_first);
    m_cover[at] += static_cast<std::int32_t>(cover);
    m_area[at] += area;
}

// An edge from (x1, y1) to (x2, y2), cut at the rows' borders. Where it crosses a border
// is rounded down to the grid, from the edge's own ends, as Qt's stepping rounds it.
void CoverageBand::Edge(Pos x1, Pos y1, Pos x2, Pos y2) {
    if (y1 == y2) return;
    const Pos r1 = y1 >> kFractionBits, r2 = y2 >> kFractionBits;
    if ((r1 >= m_bottom && r2 >= m_bottom) || (r1 < m_top && r2 < m_top)) return;
    if (r1 == r2) return EdgeInRow(r1, x1, y1 - r1 * kOne, x2, y2 - r1 * kOne);
    const bool down = y2 > y1;
    const auto xAt = [&](Pos y) { return x1 + FloorDiv((y - y1) * (x2 - x1), y2 - y1); };
    const auto exitOf = [&](Pos row) { return down ? (row + 1) * kOne : row * kOne; };
    const Pos entryY = down ? 0 : kOne;  // within the row
    const Pos step = down ? 1 : -1;
    const Pos first = down ? std::max<Pos>(r1, m_top) : std::min<Pos>(r1, m_bottom - 1);
    const Pos last = down ? std::min<Pos>(r2, m_bottom - 1) : std::max<Pos>(r2, m_top);
    Pos xa = x1, ya = y1 - r1 * kOne;
    if (first != r1) xa = xAt(exitOf(first - step)), ya = entryY;
    for (Pos row = first;; row += step) {
        const bool ends = row == r2;
        const Pos xb = ends ? x2 : xAt(exitOf(row));
        const Pos yb = ends ? y2 - row * kOne : kOne - entryY;
        EdgeInRow(row, xa, ya, xb, yb);
        if (row == last) break;
        xa = xb, ya = entryY;
    }
}

// A piece of edge within one row, heights ya and yb within the row; cut at the columns'
// borders the same way.
void CoverageBand::EdgeInRow(Pos row, Pos xa, Pos ya, Pos xb, Pos yb) {
    if (ya == yb) return;
    const Pos c1 = xa >> kFractionBits, c2 = xb >> kFractionBits;
    const Pos fx2 = xb & (kOne - 1);
    Pos fx = xa & (kOne - 1), y = ya;
    if (c1 != c2) {
        const bool right = xb > xa;
        const auto yAt = [&](Pos x) { return ya + FloorDiv((x - xa) * (yb - ya), xb - xa); };
        for (Pos c = c1; c != c2; c += right ? 1 : -1) {
            const Pos ny = yAt(right ? (c + 1) * kOne : c * kOne);
            Add(c, row, ny - y, (fx + (right ? kOne : 0)) * (ny - y));
            fx = right ? 0 : kOne;
            y = ny;
        }
    }
    Add(c2, row, yb - y, (fx + fx2) * (yb - y));
}

// Twice the covered area, in grid units squared, as a level 0-255. Where subpaths
// overlap, the non-zero rule counts the area once; the odd-even rule leaves out what an
// even number of them cover.
int Level(Pos doubleArea, bool oddEven) {
    Pos level = doubleArea >> (2 * kFractionBits + 1 - 8);  // 256 is whole
    if (level < 0) level = -level;
    if (oddEven) {
        level &= 511;
        if (level > 256) level = 512 - level;
    }
    return static_cast<int>(std::min<Pos>(level, 255));
}

// Each row left to right: a pixel takes the heights swept left of it and in it, less its
// own area. Right of the last column reached, the heights stay as they are to the end.
void CoverageBand::Sweep(const Pixels& pixels) const {
    const std::size_t width = m_end - m_first;
    for (int y = m_top; y < m_bottom; ++y) {
        const std::size_t row = (y - m_top) * width;
        const auto [low, high] = m_reached[y - m_top];
        Pos cover = 0;
        for (int x = low; x <= high; ++x) {
            cover += m_cover[row + (x - m_first)];
            if (x < m_clipLeft) continue;
            const int level = Level(cover * 2 * kOne - m_area[row + (x - m_first)], m_oddEven);
            if (level != 0) pixels.Blend(y, x, level);
        }
        const int level = Level(cover * 2 * kOne, m_oddEven);
        for (int x = std::max(high + 1, m_clipLeft); level != 0 && x < m_end; ++x) pixels.Blend(y, x, level);
    }
}

bool CanFillInto(const QImage& image, QRgb color) {
    if (qAlpha(color) != 255 || image.devicePixelRatio() != 1 || !image.isDetached()) return false;
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
}

// The outline's corners on the grid; a subpath begins at each point marked in `starts`.
struct GridOutline {
    std::vector<Pos> x, y;
    std::vector<char> starts;
    QRect bounds;  // pixels
};

// Adds a corner; false for one too far out for Qt to take as it is, or not a number.
bool AddCorner(GridOutline& grid, qreal x, qreal y, bool starts) {
    if (!(std::abs(x) <= kCoordinateLimit && std::abs(y) <= kCoordinateLimit)) return false;
    grid.x.push_back(ToGrid(x)), grid.y.push_back(ToGrid(y)), grid.starts.push_back(starts);
    return true;
}

void FindBounds(GridOutline& grid) {
    const auto [left, right] = std::minmax_element(grid.x.begin(), grid.x.end());
    const auto [top, bottom] = std::minmax_element(grid.y.begin(), grid.y.end());
    const auto pixel = [](Pos v) { return static_cast<int>(v >> kFractionBits); };
    grid.bounds = QRect(QPoint(pixel(*left), pixel(*top)), QPoint(pixel(*right), pixel(*bottom)));
}

// False for what only Qt draws: curves, corners too far out.
bool OnGrid(const QPainterPath& outline, QPointF offset, GridOutline& grid) {
    grid.x.clear(), grid.y.clear(), grid.starts.clear();
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element& e = outline.elementAt(i);
        if (e.isCurveTo() || !AddCorner(grid, e.x + offset.x(), e.y + offset.y(), e.isMoveTo())) return false;
    }
    if (!grid.x.empty()) FindBounds(grid);
    return true;
}

bool OnGrid(const PolygonOutline& outline, QPointF offset, GridOutline& grid) {
    grid.x.clear(), grid.y.clear(), grid.starts.clear();
    for (std::size_t i = 0; i < outline.points.size(); ++i) {
        const QPointF p = outline.points[i] + offset;
        if (!AddCorner(grid, p.x(), p.y(), outline.starts[i])) return false;
    }
    if (!grid.x.empty()) FindBounds(grid);
    return true;
}

// Every subpath closed, as Qt closes them.
void AddEdges(CoverageBand& band, const GridOutline& grid) {
    std::size_t start = 0;
    for (std::size_t i = 1; i <= grid.x.size(); ++i) {
        const bool closes = i == grid.x.size() || grid.starts[i];
        const std::size_t to = closes ? start : i;
        band.Edge(grid.x[i - 1], grid.y[i - 1], grid.x[to], grid.y[to]);
        if (closes) start = i;
    }
}

// Rows are taken a band at a time, so that a large outline needs few cells at once.
constexpr int kBandCells = 1 << 14;

struct Scratch {
    GridOutline grid;
    BandCells cells;
};

Scratch& TheScratch() {
    thread_local Scratch scratch;
    return scratch;
}

void FillGrid(QImage& image, const QRect& clip, Scratch& scratch, bool oddEven, QRgb color) {
    const GridOutline& grid = scratch.grid;
    if (grid.x.empty()) return;
    const QRect within = clip & image.rect();
    // Rows the outline reaches; columns from its left (or just left of the clip) to the clip's right.
    const QRect reach = within & QRect(QPoint(within.left(), grid.bounds.top()), QPoint(within.right(), grid.bounds.bottom()));
    if (reach.isEmpty() || grid.bounds.left() > within.right()) return;
    const int first = std::max(grid.bounds.left(), within.left() - 1);
    const int end = std::min(grid.bounds.right(), within.right()) + 1;
    const int bandRows = std::max(1, kBandCells / (end - first));
    const Pixels pixels{reinterpret_cast<std::uint32_t*>(image.bits()), image.bytesPerLine() / 4, color};
    for (int top = reach.top(); top <= reach.bottom(); top += bandRows) {
        CoverageBand band(scratch.cells, first, end, top, std::min(top + bandRows, reach.bottom() + 1), within.left(), oddEven);
        AddEdges(band, grid);
        band.Sweep(pixels);
    }
}

}  // namespace

bool FillOutline(QImage& image, const QRect& clip, const QPainterPath& outline, QPointF offset, QRgb color) {
    Scratch& scratch = TheScratch();
    if (!CanFillInto(image, color) || !OnGrid(outline, offset, scratch.grid)) return false;
    FillGrid(image, clip, scratch, outline.fillRule() == Qt::OddEvenFill, color);
    return true;
}

bool FillOutline(QImage& image, const QRect& clip, const PolygonOutline& outline, QPointF offset, QRgb color) {
    Scratch& scratch = TheScratch();
    if (!CanFillInto(image, color) || !OnGrid(outline, offset, scratch.grid)) return false;
    FillGrid(image, clip, scratch, false, color);
    return true;
}

}  // namespace platform::detail
