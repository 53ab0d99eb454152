// What the view draws into its canvas: squares, border ring and frame, grid lines,
// coordinates, tiled bitmaps, the "none" colour and masked pieces.

#include "BoardViewTestSupport.h"
#include "chess/engine/ChessTestSupport.h"

#include <gtest/gtest.h>

namespace velm::chess::test {
namespace {

constexpr TColor Red = 0x0000FF;
const QColor Light = Shown(0xC0C0C0);
const QColor Dark = Shown(0x808080);
const QColor Black = Qt::black;

// The default 368-pixel view on an empty board: 40-pixel squares from (24, 24), the inner
// frame at 23 and 344, the outer one at 0 and 367.
class BoardViewRendering : public ::testing::Test {
protected:
    TChessBoardView view;
    void SetUp() override {
        view.Board().SetPosition("");
        ShowAndPaint(view);
    }
    void ExpectPixels(const std::vector<std::pair<QPoint, QColor>>& pixels) {
        for (const auto& [point, colour] : pixels) {
            EXPECT_EQ(CanvasAt(view, point), colour) << point.x() << "," << point.y();
        }
    }
    // Whether any pixel of the area differs from the border colour (black).
    bool Marked(const QRect& area) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (CanvasAt(view, x, y) != Black) {
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_F(BoardViewRendering, PaintsSquaresBorderAndFrame) {
    view.SetBorderColor(Red);
    ExpectPixels({// Squares: a8 light, b8 and a7 dark, h1 light, g1 dark.
                  {{24, 24}, Light},
                  {{63, 63}, Light},
                  {{64, 24}, Dark},
                  {{24, 64}, Dark},
                  {{343, 343}, Light},
                  {{303, 343}, Dark},
                  // The ring.
                  {{10, 10}, Shown(Red)},
                  {{5, 200}, Shown(Red)},
                  {{350, 200}, Shown(Red)},
                  {{200, 360}, Shown(Red)},
                  // Outer and inner frame.
                  {{0, 0}, Black},
                  {{367, 0}, Black},
                  {{0, 367}, Black},
                  {{367, 367}, Black},
                  {{200, 0}, Black},
                  {{23, 23}, Black},
                  {{344, 344}, Black},
                  {{23, 200}, Black},
                  {{200, 344}, Black}});
}

TEST_F(BoardViewRendering, DrawsGridLinesInTheLineColourAlsoWhereAMoveRedrew) {
    const QColor green(0, 160, 0);
    view.SetLineStyle(QPen(green, 1, Qt::SolidLine));
    view.SetBoardLines(true);
    ExpectPixels({{{64, 30}, green},
                  {{65, 30}, Dark},
                  {{63, 30}, Light},
                  {{64, 343}, green},
                  {{30, 64}, green},
                  {{343, 64}, green},
                  {{304, 200}, green},
                  {{24, 30}, Light}});
    view.Board().NewGame();
    ASSERT_TRUE(view.Board().ApplyMove(Square::E2, Square::E4));
    // e2 was drawn again with black lines, then the lines in their colour.
    ExpectPixels({{{184, 270}, green}, {{190, 264}, green}, {{190, 270}, Light}});
}

TEST_F(BoardViewRendering, PutsCoordinatesOnlyOnTheSidesAsked) {
    const QRect west(1, 24, 22, 320);
    const QRect east(345, 24, 22, 320);
    const QRect north(24, 1, 320, 22);
    const QRect south(24, 345, 320, 22);
    ASSERT_FALSE(Marked(west) || Marked(east) || Marked(north) || Marked(south));
    for (const TCoord side : {West, North, East, South}) {
        view.SetDisplayCoords(side);
        EXPECT_EQ(Marked(west), side == West) << side;
        EXPECT_EQ(Marked(east), side == East) << side;
        EXPECT_EQ(Marked(north), side == North) << side;
        EXPECT_EQ(Marked(south), side == South) << side;
    }
}

TEST_F(BoardViewRendering, ReversesCoordinatesWhenWhiteIsOnTop) {
    view.SetDisplayCoords(West | North);
    const QImage whiteBelow = view.Canvas();
    view.SetWhiteOnTop(true);
    const QImage whiteAbove = view.Canvas();
    // "8" at the top becomes "8" at the bottom, "A" at the left "A" at the right.
    for (int i = 0; i < 8; ++i) {
        const int here = 24 + i * 40;
        const int there = 24 + (7 - i) * 40;
        EXPECT_EQ(whiteBelow.copy(0, here, 23, 40), whiteAbove.copy(0, there, 23, 40)) << i;
        EXPECT_EQ(whiteBelow.copy(here, 0, 40, 23), whiteAbove.copy(there, 0, 40, 23)) << i;
    }
    EXPECT_NE(whiteBelow.copy(0, 24, 23, 40), whiteBelow.copy(0, 64, 23, 40));
}

TEST_F(BoardViewRendering, LeavesSquaresOfTheNoneColourTransparent) {
    view.SetSquareColorDark(clNone);
    EXPECT_EQ(CanvasAt(view, 64, 24).alpha(), 0);
    EXPECT_EQ(CanvasAt(view, 24, 64).alpha(), 0);
    EXPECT_EQ(CanvasAt(view, 24, 24), Light);
}

TEST_F(BoardViewRendering, TilesBitmapsFromTheControlsCorner) {
    QImage tile(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            tile.setPixelColor(x, y, QColor(30 * x, 40 * y, 100));
        }
    }
    const auto tiled = [&](int x, int y) {
        return tile.pixelColor(x % 7, y % 5);
    };
    view.SetSquareLight(QPixmap::fromImage(tile));
    view.SetBorderBitmap(QPixmap::fromImage(tile));
    ExpectPixels({{{24, 24}, tiled(24, 24)},
                  {{30, 51}, tiled(30, 51)},
                  {{64, 24}, Dark},
                  {{10, 12}, tiled(10, 12)},
                  {{355, 100}, tiled(355, 100)}});
    view.Board().NewGame();
    ASSERT_TRUE(view.Board().ApplyMove(Square::E2, Square::E4));
    ExpectPixels({{{190, 270}, tiled(190, 270)}, {{200, 281}, tiled(200, 281)}});
}

struct PieceCase {
    bool whiteOnTop;
    QPoint point;
    QColor colour;
};

TEST_F(BoardViewRendering, ShowsPiecesThroughTheirMasks) {
    view.SetCustomPieceSet(TestPieceSet(40));
    view.Board().SetPosition(Squares("8/8/8/4r3/3R4/8/8/8"));
    const PieceCase cases[] = {
        {false, {144 + 20, 184 + 20}, PieceColour(0, 3)}, // d4
        {false, {184 + 20, 144 + 20}, PieceColour(1, 3)}, // e5
        {false, {144 + 2, 184 + 2}, Dark},                // d4's corner, outside the rook
        {false, {144 + 5, 184 + 5}, PieceColour(0, 3)},
        {true, {184 + 20, 144 + 20}, PieceColour(0, 3)}, // d4 turned round
        {true, {144 + 20, 184 + 20}, PieceColour(1, 3)}, // e5 turned round
    };
    for (const PieceCase& c : cases) {
        view.SetWhiteOnTop(c.whiteOnTop);
        EXPECT_EQ(CanvasAt(view, c.point), c.colour)
            << (c.whiteOnTop ? "white on top " : "") << c.point.x() << "," << c.point.y();
    }
}

} // namespace
} // namespace velm::chess::test
