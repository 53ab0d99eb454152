// velm_render_pieces FONT.ttf OUT.png: draws the chess board's built-in piece set from a font's
// chess glyphs at build time, so that no bitmap is kept in the sources.
//
// Layout of OUT.png (240 x 160, 40 x 40 cells): row 0 the white pieces, row 2 the black ones,
// columns pawn, knight, bishop, rook, queen, king; rows 1 and 3 hold their masks, black where
// the piece covers the square and white where the square shows through.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kCell = 40;
// Room left around the largest piece; a black piece's light rim takes one pixel of it.
constexpr int kMargin = 2;
constexpr qreal kEdgeWidening = 0.45;

// The font's outline glyph (drawn as the white piece) and solid glyph of each piece, in the
// board's column order.
struct PieceGlyphs {
    char32_t outline;
    char32_t solid;
};
constexpr std::array<PieceGlyphs, 6> kPieces{{
    {U'\u2659', U'\u265F'}, // pawn
    {U'\u2658', U'\u265E'}, // knight
    {U'\u2657', U'\u265D'}, // bishop
    {U'\u2656', U'\u265C'}, // rook
    {U'\u2655', U'\u265B'}, // queen
    {U'\u2654', U'\u265A'}, // king
}};

const QColor kWhiteFill(255, 255, 255);
const QColor kWhiteEdge(0, 0, 0);
const QColor kBlackFill(24, 24, 24);
// The rim around a black piece, so that it reads on dark squares.
const QColor kBlackLight(236, 236, 236);
// Shows in the solid glyph's gaps: the piece's inner lines. Mid grey, so that a king or queen,
// whose glyphs have many gaps, still reads as black beside the white ones.
const QColor kBlackDetail(128, 128, 128);

// A piece-sized picture of which pixels are covered: 0 or 255 per pixel.
using Coverage = QImage;

QPainterPath glyphPath(const QRawFont& font, char32_t character) {
    const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(&character, 1));
    if (glyphs.size() != 1 || glyphs.front() == 0)
        throw std::runtime_error("the font " + font.familyName().toStdString() +
                                 " has no glyph U+" +
                                 QString::number(character, 16).toUpper().toStdString());
    return font.pathForGlyph(glyphs.front());
}

// The pixels at least half covered by the paths: antialiased coverage cut at the middle, so
// that masks have no grey.
Coverage cover(std::initializer_list<QPainterPath> paths) {
    QImage image(kCell, kCell, QImage::Format_Grayscale8);
    image.fill(0);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const QPainterPath& path : paths)
        painter.fillPath(path, Qt::white);
    painter.end();
    for (int y = 0; y < kCell; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < kCell; ++x)
            line[x] = line[x] >= 128 ? 255 : 0;
    }
    return image;
}

// The coverage with every enclosed gap filled: what is not reachable from the cell's border
// without crossing a covered pixel belongs to the piece.
Coverage silhouette(const Coverage& shape) {
    Coverage outside(kCell, kCell, QImage::Format_Grayscale8);
    outside.fill(0);
    std::vector<QPoint> pending;
    const auto reach = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= kCell || y >= kCell)
            return;
        if (shape.constScanLine(y)[x] != 0 || outside.constScanLine(y)[x] != 0)
            return;
        outside.scanLine(y)[x] = 255;
        pending.emplace_back(x, y);
    };
    for (int i = 0; i < kCell; ++i) {
        reach(i, 0);
        reach(i, kCell - 1);
        reach(0, i);
        reach(kCell - 1, i);
    }
    while (!pending.empty()) {
        const QPoint p = pending.back();
        pending.pop_back();
        reach(p.x() - 1, p.y());
        reach(p.x() + 1, p.y());
        reach(p.x(), p.y() - 1);
        reach(p.x(), p.y() + 1);
    }
    outside.invertPixels();
    return outside;
}

// The coverage grown by one pixel in the eight directions.
Coverage grown(const Coverage& shape) {
    Coverage result(kCell, kCell, QImage::Format_Grayscale8);
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            uchar value = 0;
            for (int dy = -1; dy <= 1 && value == 0; ++dy)
                for (int dx = -1; dx <= 1 && value == 0; ++dx) {
                    const int sx = x + dx;
                    const int sy = y + dy;
                    if (sx >= 0 && sy >= 0 && sx < kCell && sy < kCell)
                        value = shape.constScanLine(sy)[sx];
                }
            result.scanLine(y)[x] = value;
        }
    }
    return result;
}

// Paints `colour` where `shape` is covered, in the cell whose top left is `origin`.
void paintCovered(QImage& sheet, QPoint origin, const Coverage& shape, const QColor& colour) {
    const QRgb pixel = colour.rgb();
    for (int y = 0; y < kCell; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(sheet.scanLine(origin.y() + y)) + origin.x();
        for (int x = 0; x < kCell; ++x)
            if (shape.constScanLine(y)[x] != 0)
                line[x] = pixel;
    }
}

void paintMask(QImage& sheet, QPoint origin, const Coverage& shape) {
    paintCovered(sheet, origin, shape, Qt::black);
}

// Fills the path antialiased over what the cell holds, clipped to the cell.
void fill(QImage& sheet, QPoint origin, const QPainterPath& path, const QColor& colour) {
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(QRect(origin, QSize(kCell, kCell)));
    painter.translate(origin);
    painter.fillPath(path, colour);
}

struct PiecePaths {
    QPainterPath outline;
    QPainterPath solid;
};

// The outline glyph's strokes are thinner than a pixel in places at this size; widened a
// little they stay dark instead of fading to grey.
QPainterPath widened(const QPainterPath& path) {
    QPainterPathStroker stroker;
    stroker.setWidth(kEdgeWidening);
    stroker.setJoinStyle(Qt::RoundJoin);
    return path.united(stroker.createStroke(path));
}

// Every piece's glyphs at one scale, so that the pieces keep the font's proportions to each
// other, each centred in its cell.
std::array<PiecePaths, 6> piecePaths(const QRawFont& font) {
    std::array<PiecePaths, 6> paths;
    QRectF largest;
    for (std::size_t i = 0; i < kPieces.size(); ++i) {
        paths[i] = {glyphPath(font, kPieces[i].outline), glyphPath(font, kPieces[i].solid)};
        const QRectF bounds = paths[i].outline.boundingRect() | paths[i].solid.boundingRect();
        largest.setWidth(std::max(largest.width(), bounds.width()));
        largest.setHeight(std::max(largest.height(), bounds.height()));
    }
    const qreal room = kCell - 2 * kMargin;
    const qreal scale = room / std::max(largest.width(), largest.height());
    for (PiecePaths& piece : paths) {
        const QRectF bounds = piece.outline.boundingRect() | piece.solid.boundingRect();
        QTransform place;
        place.translate(kCell / 2.0, kCell / 2.0);
        place.scale(scale, scale);
        place.translate(-bounds.center().x(), -bounds.center().y());
        piece = {place.map(piece.outline), place.map(piece.solid)};
    }
    return paths;
}

QImage pieceSet(const QRawFont& font) {
    QImage sheet(6 * kCell, 4 * kCell, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    const std::array<PiecePaths, 6> paths = piecePaths(font);
    for (int column = 0; column < 6; ++column) {
        const PiecePaths& piece = paths[column];
        const QPoint white(column * kCell, 0);
        const QPoint black(column * kCell, 2 * kCell);
        const QPoint below(0, kCell);

        // White: the solid glyph's shape filled white under the outline glyph's dark strokes,
        // which lie on its edge.
        const QPainterPath edge = widened(piece.outline);
        const Coverage whiteShape = silhouette(cover({piece.solid, edge}));
        paintCovered(sheet, white, whiteShape, kWhiteFill);
        fill(sheet, white, edge, kWhiteEdge);
        paintMask(sheet, white + below, whiteShape);

        // Black: the solid glyph dark over a grey ground that shows in its gaps, ringed by a
        // light rim so that it reads on dark squares.
        const Coverage blackSilhouette = silhouette(cover({piece.solid}));
        const Coverage blackShape = grown(blackSilhouette);
        paintCovered(sheet, black, blackShape, kBlackLight);
        paintCovered(sheet, black, blackSilhouette, kBlackDetail);
        fill(sheet, black, piece.solid, kBlackFill);
        paintMask(sheet, black + below, blackShape);
    }
    return sheet;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FONT.ttf OUT.png\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);
    const QString fontFile = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    try {
        // Read from the file itself: a font looked up by name could be replaced by another
        // face, whose glyphs would not match the layout.
        const QRawFont font(fontFile, 100);
        if (!font.isValid())
            throw std::runtime_error("cannot load the font " + fontFile.toStdString() +
                                     " (is fonts-dejavu-core installed?)");
        if (!pieceSet(font).save(out, "PNG"))
            throw std::runtime_error("cannot write " + out.toStdString());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
