// Text output and measurement in the DC's font: TextOut, DrawText and metrics.
#include "GdiState.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>

#include <vector>

namespace platform::detail {
namespace {

// "&&" shows one '&'; any other '&' only marks the next character.
QString StripPrefixes(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

QString TrimEnd(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace()) --end;
    return text.left(end);
}

bool Fits(const QFontMetrics& metrics, const QString& text, int width) {
    return metrics.horizontalAdvance(TrimEnd(text)) <= width;
}

// Pieces between the places where a line may break (a word and the spaces after it;
// one ideograph).
std::vector<QString> BreakPieces(const QString& paragraph) {
    std::vector<QString> pieces;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, paragraph);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (end > start) pieces.push_back(paragraph.mid(start, end - start));
        start = end;
    }
    return pieces;
}

// Length of the longest start of the text that fits, at least one character.
qsizetype FittingLength(const QFontMetrics& metrics, const QString& text, int width) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype fitting = finder.toNextBoundary();
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (!Fits(metrics, text.left(end), width)) break;
        fitting = end;
    }
    return fitting;
}

// Greedy word wrap. A word wider than the line stays whole unless breakWords is set.
void Wrap(const QFontMetrics& metrics, const QString& paragraph, int width, bool breakWords,
          std::vector<QString>& lines) {
    QString line;
    for (const QString& piece : BreakPieces(paragraph)) {
        if (!line.isEmpty() && !Fits(metrics, line + piece, width)) {
            lines.push_back(TrimEnd(line));
            line.clear();
        }
        line += piece;
        while (breakWords && !Fits(metrics, line, width) && TrimEnd(line).size() > 1) {
            const qsizetype length = FittingLength(metrics, line, width);
            lines.push_back(line.left(length));
            line = line.mid(length);
        }
    }
    lines.push_back(TrimEnd(line));
}

QString Elide(const QFontMetrics& metrics, const QString& line, int width) {
    if (metrics.horizontalAdvance(line) <= width) return line;
    const QString dots = "...";
    QString kept = line;
    while (!kept.isEmpty() && metrics.horizontalAdvance(kept + dots) > width) kept.chop(1);
    return kept + dots;
}

std::vector<QString> LayOut(const QFontMetrics& metrics, const std::string& utf8, int width, UINT format) {
    QString text = QString::fromStdString(utf8);
    if (!(format & DT_NOPREFIX)) text = StripPrefixes(text);
    std::vector<QString> lines;
    if (text.isEmpty()) return lines;
    if (format & DT_SINGLELINE) {
        lines.push_back(text.remove('\r').remove('\n'));
    } else {
        text.replace("\r\n", "\n").replace('\r', '\n');
        for (const QString& paragraph : text.split('\n')) {
            if (format & DT_WORDBREAK) {
                Wrap(metrics, paragraph, width, format & DT_EDITCONTROL, lines);
            } else {
                lines.push_back(paragraph);
            }
        }
    }
    if (format & DT_END_ELLIPSIS) {
        for (QString& line : lines) line = Elide(metrics, line, width);
    }
    return lines;
}

// One line with its cell's top-left corner at origin, on an opaque background when set.
void PaintLine(QPainter& p, const DcState& dc, const QFontMetrics& metrics, QPoint origin,
               const QString& line) {
    if (dc.attr.bkMode == OPAQUE) {
        p.fillRect(QRect(origin, QSize(metrics.horizontalAdvance(line), metrics.height())),
                   QColor(TargetColor(dc, dc.attr.bkColor)));
    }
    p.drawText(origin + QPoint(0, metrics.ascent()), line);
}

// A text painter in logical units with the DC's font and text colour.
class TextPainter : public TargetPainter {
public:
    TextPainter(DcState& dc, const QFont& font, const std::optional<QRect>& clip = std::nullopt)
        : TargetPainter(dc, clip) {
        if (!IsActive()) return;
        Painter().translate(DeviceOffset(dc));
        Painter().setFont(font);
        Painter().setPen(QColor(TargetColor(dc, dc.attr.textColor)));
    }
};

int LineLeft(const CRect& rect, int lineWidth, UINT format) {
    if (format & DT_CENTER) return rect.left + (rect.Width() - lineWidth) / 2;
    if (format & DT_RIGHT) return rect.right - lineWidth;
    return rect.left;
}

// Vertical placement applies to single lines only.
int TextTop(const CRect& rect, int textHeight, UINT format) {
    if (!(format & DT_SINGLELINE)) return rect.top;
    if (format & DT_VCENTER) return rect.top + (rect.Height() - textHeight) / 2;
    if (format & DT_BOTTOM) return rect.bottom - textHeight;
    return rect.top;
}

int WidestLine(const QFontMetrics& metrics, const std::vector<QString>& lines) {
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

}  // namespace
}  // namespace platform::detail

using namespace platform::detail;

BOOL CDC::TextOut(int x, int y, const std::string& text) {
    if (!m_hDC) return FALSE;
    const QFont font = TargetFont(*m_hDC);
    TextPainter painter(*m_hDC, font);
    if (painter.IsActive()) {
        PaintLine(painter.Painter(), *m_hDC, QFontMetrics(font), QPoint(x, y), QString::fromStdString(text));
    }
    return TRUE;
}

int CDC::DrawText(const std::string& text, CRect& rect, UINT format) {
    if (!m_hDC) return 0;
    const QFont font = TargetFont(*m_hDC);
    const QFontMetrics metrics(font);
    const std::vector<QString> lines = LayOut(metrics, text, rect.Width(), format);
    const int lineHeight = metrics.height();
    const int height = lineHeight * static_cast<int>(lines.size());
    if (format & DT_CALCRECT) {
        rect.right = rect.left + WidestLine(metrics, lines);
        rect.bottom = rect.top + height;
        return height;
    }
    const int top = TextTop(rect, height, format);
    const auto clip = format & DT_NOCLIP ? std::nullopt : std::optional(DeviceRect(*m_hDC, rect));
    TextPainter painter(*m_hDC, font, clip);
    for (size_t i = 0; painter.IsActive() && i < lines.size(); ++i) {
        const int y = top + lineHeight * static_cast<int>(i);
        // An edit control shows no partly visible last line.
        if ((format & DT_EDITCONTROL) && y + lineHeight > rect.bottom) break;
        const int x = LineLeft(rect, metrics.horizontalAdvance(lines[i]), format);
        PaintLine(painter.Painter(), *m_hDC, metrics, QPoint(x, y), lines[i]);
    }
    return top - rect.top + height;
}

int CDC::DrawText(const std::string& text, const CRect& rect, UINT format) {
    CRect copy = rect;
    return DrawText(text, copy, format);
}

CSize CDC::GetTextExtent(const std::string& text) const {
    if (!m_hDC) return {};
    const QFontMetrics metrics(TargetFont(*m_hDC));
    return {metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const {
    if (!m_hDC || !metrics) return FALSE;
    const QFont font = TargetFont(*m_hDC);
    const QFontMetrics m(font);
    const LOGFONT& lf = m_hDC->attr.font->logFont;
    *metrics = TEXTMETRIC{m.height(),
                          m.ascent(),
                          m.descent(),
                          std::max(0, m.height() - font.pixelSize()),
                          std::max(0, m.leading()),
                          m.averageCharWidth(),
                          m.maxWidth(),
                          lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight,
                          lf.lfItalic,
                          lf.lfUnderline,
                          lf.lfStrikeOut,
                          lf.lfPitchAndFamily,
                          lf.lfCharSet};
    return TRUE;
}
