#include "render/painter.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QString>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

namespace tarvel {

// The font of the text line at one pixel size: no smoothing and full
// hinting, so glyphs are black or white pixels at whole-pixel advances.
QFont textFont(int pixelSize) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

int pointsToPixels(int pointSize, int dpi) {
    return (pointSize * dpi * 2 + 72) / (72 * 2);
}

namespace {

constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kBlack = 0xFF000000u;

QRgb* rowOf(QImage& image, int y) { return reinterpret_cast<QRgb*>(image.scanLine(y)); }

// Fills the whole rows first..last-1 by doubling copies of row `first`:
// a handful of memcpy calls however tall the band.
void copyRowDown(QImage& image, int first, int last) {
    const qsizetype stride = image.bytesPerLine();
    uchar* const top = image.scanLine(first);
    int done = 1;
    while (first + done < last) {
        const int n = std::min(done, last - first - done);
        std::memcpy(top + done * stride, top, static_cast<std::size_t>(n) * stride);
        done += n;
    }
}

// Bars are rectangles of whole pixels, nearly all from row 0 down, so every
// row of the picture is one of a few rows: one per band between distinct bar
// tops and bottoms. Each such row is built once and copied down; the white
// rows below the bars are filled once. Every pixel is written exactly once.
void paintBarsAndBackground(QImage& image, const std::vector<Bar>& bars) {
    const int width = image.width(), height = image.height();
    std::vector<int> edges;
    for (const Bar& bar : bars) {
        if (bar.x2 > bar.x1 && bar.bottom > bar.top && bar.bottom > 0 && bar.x2 > 0 && bar.x1 < width) {
            edges.push_back(std::min(bar.bottom, height));
            if (bar.top > 0 && bar.top < height) edges.push_back(bar.top);
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    int top = 0;
    for (int bottom : edges) {
        QRgb* row = rowOf(image, top);
        std::fill_n(row, width, kWhite);
        for (const Bar& bar : bars) {
            if (bar.x2 <= bar.x1 || bar.bottom <= top || bar.top > top) continue;
            const int x1 = std::max(bar.x1, 0), x2 = std::min(bar.x2, width);
            if (x1 < x2) std::fill(row + x1, row + x2, kBlack);
        }
        copyRowDown(image, top, bottom);
        top = bottom;
    }
    if (top < height) {
        std::fill_n(rowOf(image, top), width, kWhite);
        copyRowDown(image, top, height);
    }
}

// A glyph as Qt paints it, kept as its black runs relative to the pen
// position on the baseline.
struct GlyphInk {
    struct Run {
        int dy, dx, length;
    };
    std::vector<Run> runs;
};

// A text laid out by Qt once: each glyph's ink and its whole-pixel offset
// from the text's pen position, and the width of its white cell.
struct LaidOutText {
    int cellWidth = 0;
    std::vector<std::pair<const GlyphInk*, QPoint>> glyphs;
};

struct FontAtSize {
    QFont font;
    QString family;  // the face the font resolved to
    int ascent = 0, descent = 0;
    std::unordered_map<quint32, std::unique_ptr<GlyphInk>> glyphs;
};

// Renders one glyph with Qt's own glyph drawing onto a white scratch
// picture and records which pixels turned black.
std::unique_ptr<GlyphInk> renderGlyph(const QRawFont& rawFont, quint32 index) {
    const QRectF box = rawFont.boundingRect(index);
    constexpr int kMargin = 2;
    const int left = static_cast<int>(std::floor(box.left())) - kMargin;
    const int top = static_cast<int>(std::floor(box.top())) - kMargin;
    const int w = static_cast<int>(std::ceil(box.right())) - left + kMargin;
    const int h = static_cast<int>(std::ceil(box.bottom())) - top + kMargin;
    auto ink = std::make_unique<GlyphInk>();
    if (w <= 0 || h <= 0) return ink;

    QImage scratch(w, h, QImage::Format_RGB32);
    if (scratch.isNull()) throw std::bad_alloc();
    scratch.fill(kWhite);
    QGlyphRun run;
    run.setRawFont(rawFont);
    run.setGlyphIndexes({index});
    run.setPositions({QPointF(-left, -top)});
    {
        QPainter p(&scratch);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setPen(Qt::black);
        p.drawGlyphRun(QPointF(0, 0), run);
    }
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < w;) {
            if (row[x] == kWhite) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < w && row[x] != kWhite) ++x;
            ink->runs.push_back({y + top, start + left, x - start});
        }
    }
    return ink;
}

// Texts whose layout the glyph cache reproduces: printable Latin-1, which
// Qt lays out left to right as one run of the requested face.
bool simpleText(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u > 0xFF) return false;
    }
    return true;
}

bool wholePixel(qreal v) { return v == std::floor(v); }

class TextPainter {
public:
    // Paints the text's white cell and its glyphs with their top-left at
    // (x, y), clipped to the picture. Returns false when the text needs
    // Qt's general text drawing.
    bool paint(QImage& image, int pixelSize, int x, int y, const QString& text) {
        FontAtSize& f = fontAt(pixelSize);
        const LaidOutText* laid = layOut(f, pixelSize, text);
        if (!laid) return false;
        fillCell(image, x, y, laid->cellWidth, f.ascent + f.descent);
        const int baseline = y + f.ascent;
        for (const auto& [ink, offset] : laid->glyphs)
            stamp(image, *ink, x + offset.x(), baseline + offset.y());
        return true;
    }

    FontAtSize& fontAt(int pixelSize) {
        auto it = fonts_.find(pixelSize);
        if (it != fonts_.end()) return *it->second;
        if (fonts_.size() >= kMaxFonts) clear();
        auto f = std::make_unique<FontAtSize>();
        f->font = textFont(pixelSize);
        const QFontMetrics metrics(f->font);
        f->ascent = metrics.ascent();
        f->descent = metrics.descent();
        f->family = QFontInfo(f->font).family();
        return *fonts_.emplace(pixelSize, std::move(f)).first->second;
    }

    void clear() {
        texts_.clear();
        fonts_.clear();
    }

private:
    static constexpr std::size_t kMaxFonts = 32;
    static constexpr std::size_t kMaxTexts = 64;

    struct CachedText {
        int pixelSize;
        QString text;
        std::unique_ptr<LaidOutText> laid;  // null: not for the glyph cache
    };

    // Recently drawn texts first: a redraw after a changed setting finds
    // its text at once.
    const LaidOutText* layOut(FontAtSize& f, int pixelSize, const QString& text) {
        for (auto it = texts_.begin(); it != texts_.end(); ++it) {
            if (it->pixelSize == pixelSize && it->text == text) {
                if (it != texts_.begin()) texts_.splice(texts_.begin(), texts_, it);
                return texts_.front().laid.get();
            }
        }
        if (texts_.size() >= kMaxTexts) texts_.pop_back();
        texts_.push_front({pixelSize, text, simpleText(text) ? layOutOnce(f, text) : nullptr});
        return texts_.front().laid.get();
    }

    static std::unique_ptr<LaidOutText> layOutOnce(FontAtSize& f, const QString& text) {
        QTextLayout layout(text, f.font);
        layout.setCacheEnabled(false);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        if (!line.isValid()) return nullptr;

        auto laid = std::make_unique<LaidOutText>();
        const qreal advance = line.horizontalAdvance();
        laid->cellWidth = static_cast<int>(std::lround(advance));
        const qreal baseline = line.ascent();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        if (runs.size() > 1) return nullptr;
        for (const QGlyphRun& run : runs) {
            const QRawFont rawFont = run.rawFont();
            if (rawFont.familyName() != f.family) return nullptr;
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < indexes.size(); ++i) {
                const QPointF pos = positions[i];
                if (!wholePixel(pos.x()) || !wholePixel(pos.y() - baseline)) return nullptr;
                auto& ink = f.glyphs[indexes[i]];
                if (!ink) ink = renderGlyph(rawFont, indexes[i]);
                laid->glyphs.emplace_back(ink.get(), QPoint(static_cast<int>(pos.x()),
                                                            static_cast<int>(pos.y() - baseline)));
            }
        }
        return laid;
    }

    static void fillCell(QImage& image, int x, int y, int w, int h) {
        const int x1 = std::max(x, 0), x2 = std::min(x + w, image.width());
        const int y1 = std::max(y, 0), y2 = std::min(y + h, image.height());
        for (int row = y1; row < y2 && x1 < x2; ++row)
            std::fill(rowOf(image, row) + x1, rowOf(image, row) + x2, kWhite);
    }

    static void stamp(QImage& image, const GlyphInk& ink, int x, int y) {
        const int width = image.width(), height = image.height();
        for (const GlyphInk::Run& run : ink.runs) {
            const int row = y + run.dy;
            if (row < 0 || row >= height) continue;
            const int x1 = std::max(x + run.dx, 0), x2 = std::min(x + run.dx + run.length, width);
            if (x1 < x2) std::fill(rowOf(image, row) + x1, rowOf(image, row) + x2, kBlack);
        }
    }

    std::unordered_map<int, std::unique_ptr<FontAtSize>> fonts_;
    std::list<CachedText> texts_;
};

// Each thread that paints keeps its own fonts and glyphs. The fonts hold
// Qt's font engines, which must go before the application object does.
TextPainter& textPainter() {
    thread_local TextPainter painter;
    static std::once_flag releaseWithApplication;
    if (QCoreApplication::instance())
        std::call_once(releaseWithApplication, [] { qAddPostRoutine([] { textPainter().clear(); }); });
    return painter;
}

// Qt's general text drawing, for what the glyph cache does not cover.
void drawTextWithQt(QImage& image, const QFont& font, int x, int y, const QString& text) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    const QFontMetrics metrics(font, &image);
    p.setFont(font);
    p.fillRect(x, y, metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent(), Qt::white);
    p.setPen(Qt::black);
    p.drawText(x, y + metrics.ascent(), text);
}

}  // namespace

QImage paintSymbol(const Symbol& symbol, int dpi) {
    QImage image(symbol.width, symbol.height, QImage::Format_RGB32);
    if (image.isNull()) throw std::bad_alloc();
    paintBarsAndBackground(image, symbol.bars);
    for (const TextItem& item : symbol.texts) {
        if (item.pointSize <= 0 || item.text.empty()) continue;
        // Less than half a pixel at this resolution: no text, rather than
        // Qt's default size, which a font of 0 pixels would get.
        const int pixelSize = pointsToPixels(item.pointSize, dpi);
        if (pixelSize <= 0) continue;
        const QString text = QString::fromUcs4(item.text.data(), static_cast<qsizetype>(item.text.size()));
        TextPainter& painter = textPainter();
        if (!painter.paint(image, pixelSize, item.x, item.y, text))
            drawTextWithQt(image, painter.fontAt(pixelSize).font, item.x, item.y, text);
    }
    return image;
}

}  // namespace tarvel
