// The built-in piece set as the chess board cuts it: 40 x 40 cells, white pieces in row 0 and
// black ones in row 2, each with its mask in the row below.
#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

namespace velm {
namespace {

constexpr int kCell = 40;
constexpr std::array<const char*, 6> kPieceNames{"pawn", "knight", "bishop",
                                                 "rook", "queen",  "king"};

struct PieceCell {
    int column;
    int row; // 0 for white, 2 for black; the mask is in the row below
    std::string name() const {
        return std::string(row == 0 ? "white " : "black ") + kPieceNames[column];
    }
};

std::array<PieceCell, 12> allPieces() {
    std::array<PieceCell, 12> cells;
    for (int i = 0; i < 12; ++i)
        cells[i] = {i % 6, i < 6 ? 0 : 2};
    return cells;
}

QImage pieceSet() {
    return QImage(":/chess/pieces.png").convertToFormat(QImage::Format_RGB32);
}

QRgb imagePixel(const QImage& set, const PieceCell& cell, int x, int y) {
    return set.pixel(cell.column * kCell + x, cell.row * kCell + y);
}

QRgb maskPixel(const QImage& set, const PieceCell& cell, int x, int y) {
    return set.pixel(cell.column * kCell + x, (cell.row + 1) * kCell + y);
}

bool isOpaque(QRgb maskPixel) {
    return maskPixel == qRgb(0, 0, 0);
}

TEST(PieceSet, IsCompiledInWithTheBoardsLayout) {
    const QImage set = pieceSet();
    ASSERT_FALSE(set.isNull()) << "no resource :/chess/pieces.png";
    EXPECT_EQ(set.size(), QSize(240, 160));
}

// Masks are pure black and white, cover a fair part of their cell, and keep the piece off the
// cell's edges and centred, so that neighbouring pieces never touch.
TEST(PieceSet, EveryMaskIsABinaryShapeCentredInItsCell) {
    const QImage set = pieceSet();
    ASSERT_EQ(set.size(), QSize(240, 160));
    for (const PieceCell& cell : allPieces()) {
        SCOPED_TRACE(cell.name());
        int opaque = 0;
        int grey = 0;
        QRect covered;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                const QRgb pixel = maskPixel(set, cell, x, y);
                if (isOpaque(pixel)) {
                    ++opaque;
                    covered |= QRect(x, y, 1, 1);
                } else if (pixel != qRgb(255, 255, 255)) {
                    ++grey;
                }
            }
        EXPECT_EQ(grey, 0);
        EXPECT_GE(opaque, kCell * kCell * 15 / 100);
        EXPECT_LE(opaque, kCell * kCell * 70 / 100);
        EXPECT_TRUE(QRect(1, 1, kCell - 2, kCell - 2).contains(covered)) << "touches the edge";
        const QPoint offCentre = covered.topLeft() + covered.bottomRight() - QPoint(39, 39);
        EXPECT_LE(std::abs(offCentre.x()), 2) << "off centre horizontally";
        EXPECT_LE(std::abs(offCentre.y()), 2) << "off centre vertically";
    }
}

// Inside, white pieces are mostly light and black ones mostly dark (each has details of the
// other shade: the outline glyph's lines, the solid glyph's gaps); their edges are the other
// way round, a dark outline that reads on light squares and a light rim on dark ones.
TEST(PieceSet, WhitePiecesAreLightWithADarkEdgeAndBlackOnesTheReverse) {
    const QImage set = pieceSet();
    ASSERT_EQ(set.size(), QSize(240, 160));
    for (const PieceCell& cell : allPieces()) {
        SCOPED_TRACE(cell.name());
        const auto opaque = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < kCell && y < kCell &&
                   isOpaque(maskPixel(set, cell, x, y));
        };
        int inside = 0, lightInside = 0, edge = 0, lightEdge = 0;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                if (!opaque(x, y))
                    continue;
                const bool light = qGray(imagePixel(set, cell, x, y)) >= 128;
                if (opaque(x - 1, y) && opaque(x + 1, y) && opaque(x, y - 1) && opaque(x, y + 1)) {
                    ++inside;
                    lightInside += light ? 1 : 0;
                } else {
                    ++edge;
                    lightEdge += light ? 1 : 0;
                }
            }
        ASSERT_GT(inside, 0);
        ASSERT_GT(edge, 0);
        const double insideLight = double(lightInside) / inside;
        const double edgeLight = double(lightEdge) / edge;
        if (cell.row == 0) {
            EXPECT_GE(insideLight, 0.4);
            EXPECT_LE(edgeLight, 0.25);
        } else {
            EXPECT_LE(insideLight, 0.3);
            EXPECT_GE(edgeLight, 0.75);
        }
    }
}

// A piece drawn in the wrong cell, twice, or from a missing glyph shows as two equal masks.
TEST(PieceSet, EveryMaskHasItsOwnShape) {
    const QImage set = pieceSet();
    ASSERT_EQ(set.size(), QSize(240, 160));
    const std::array<PieceCell, 12> cells = allPieces();
    const auto mask = [&](const PieceCell& cell) {
        return set.copy(cell.column * kCell, (cell.row + 1) * kCell, kCell, kCell);
    };
    for (std::size_t i = 0; i < cells.size(); ++i)
        for (std::size_t j = i + 1; j < cells.size(); ++j)
            EXPECT_NE(mask(cells[i]), mask(cells[j]))
                << cells[i].name() << " and " << cells[j].name();
}

} // namespace
} // namespace velm
