// Where the view puts things: its size after a paint, the squares under points and their
// origins, the piece images of letters, piece sets it accepts and where pieces sit.

#include "BoardViewTestSupport.h"
#include "chess/engine/ChessTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace velm::chess::test {
namespace {

// One size row: the size the view is given, the size it must have after a paint, and the square
// size it must choose. Every painted side equals 8 × square + 48. The rows also fit the mean of
// the given width and height, rounded down: (401 + 368) / 2 = 384, and (384 − 48) / 8 = 42.
struct SizeCase {
    QSize given;
    QSize painted;
    int square;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.given.width() << "x" << c.given.height();
}

class BoardViewSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(BoardViewSize, SnapsToASquareOfEightSquaresAndTheBorder) {
    TChessBoardView view;
    view.resize(GetParam().given);
    ShowAndPaint(view);
    EXPECT_EQ(view.size(), GetParam().painted);
    EXPECT_EQ(view.SizeOfSquare(), GetParam().square);
    // The canvas must be repainted at the snapped size, so its size always matches the widget's.
    EXPECT_EQ(view.Canvas().size(), GetParam().painted);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoardViewSize,
                         ::testing::Values(SizeCase{{368, 368}, {368, 368}, 40},
                                           SizeCase{{400, 368}, {384, 384}, 42},
                                           SizeCase{{401, 368}, {384, 384}, 42},
                                           SizeCase{{300, 500}, {400, 400}, 44}));

struct PointCase {
    bool whiteOnTop;
    QPoint point;
    // Name(Square::None) gives "--", so a point outside the board is expected to produce that
    // name.
    const char* square; // "--" for none
};

void PrintTo(const PointCase& c, std::ostream* os) {
    *os << (c.whiteOnTop ? "white on top " : "") << c.point.x() << "," << c.point.y();
}

class BoardViewSquareAtPoint : public ::testing::TestWithParam<PointCase> {};

// The default view: 40-pixel squares from (24, 24), the last square pixel at 343.
TEST_P(BoardViewSquareAtPoint, FindsTheSquareOrNone) {
    TChessBoardView view;
    view.SetWhiteOnTop(GetParam().whiteOnTop);
    const Square found = view.SquareAtPoint(GetParam().point.x(), GetParam().point.y());
    EXPECT_EQ(Name(found), GetParam().square);
}

// These rows test the border edges. Pixels 23 and 344 lie outside, 63 is the last pixel of a8 and
// 64 the first of b8. With white on top, both axes flip: (24, 24) is h1 and (64, 24) is g1.
INSTANTIATE_TEST_SUITE_P(
    Points, BoardViewSquareAtPoint,
    ::testing::Values(PointCase{false, {0, 0}, "--"}, PointCase{false, {23, 100}, "--"},
                      PointCase{false, {100, 23}, "--"}, PointCase{false, {24, 24}, "a8"},
                      PointCase{false, {63, 63}, "a8"}, PointCase{false, {64, 24}, "b8"},
                      PointCase{false, {24, 64}, "a7"}, PointCase{false, {343, 343}, "h1"},
                      PointCase{false, {344, 100}, "--"}, PointCase{false, {100, 344}, "--"},
                      PointCase{false, {343, 24}, "h8"}, PointCase{true, {24, 24}, "h1"},
                      PointCase{true, {343, 343}, "a8"}, PointCase{true, {64, 24}, "g1"},
                      PointCase{true, {344, 24}, "--"}));

struct OriginCase {
    bool whiteOnTop;
    const char* square;
    QPoint origin;
};

void PrintTo(const OriginCase& c, std::ostream* os) {
    *os << (c.whiteOnTop ? "white on top " : "") << c.square;
}

class BoardViewSquareOrigin : public ::testing::TestWithParam<OriginCase> {};

TEST_P(BoardViewSquareOrigin, IsTheSquaresTopLeftPixel) {
    TChessBoardView view;
    view.SetWhiteOnTop(GetParam().whiteOnTop);
    EXPECT_EQ(view.SquareOrigin(Sq(GetParam().square)), GetParam().origin);
}

// An origin is 24 + 40 × column across and 24 + 40 × row down. For e2 with black on top, that is
// column 4 and row 6, giving (184, 264). With white on top, e2 is column 3 and row 1, giving (144,
// 64).
INSTANTIATE_TEST_SUITE_P(
    Squares, BoardViewSquareOrigin,
    ::testing::Values(OriginCase{false, "a8", {24, 24}}, OriginCase{false, "h1", {304, 304}},
                      OriginCase{false, "e2", {184, 264}}, OriginCase{true, "h1", {24, 24}},
                      OriginCase{true, "a8", {304, 304}}, OriginCase{true, "e2", {144, 64}}));

TEST(BoardViewSquares, AlternateLightAndDarkWithA8AndH1Light) {
    // 1 stands for light. Neighbouring squares alternate in colour, so a8 and h1 are light while
    // b8, h8 and a1 are dark.
    const std::pair<const char*, int> cases[] = {{"a8", 1}, {"b8", 0}, {"h8", 0},
                                                 {"a7", 0}, {"b7", 1}, {"e4", 1},
                                                 {"d4", 0}, {"a1", 0}, {"h1", 1}};
    for (const auto& [square, light] : cases) {
        EXPECT_EQ(TChessBoardView::IsLightSquare(Sq(square)), light) << square;
    }
}

TEST(BoardViewPieceImages, FollowTheLettersPNBRQKForWhiteThenBlack) {
    TChessBoardView view;
    view.SetCustomPieceSet(TestPieceSet(40));
    const std::string letters = "PNBRQKpnbrqk";
    for (std::size_t i = 0; i < letters.size(); ++i) {
        EXPECT_EQ(view.PieceImageIndex(letters[i]), static_cast<int>(i)) << letters[i];
    }
    // Any character outside the twelve piece letters, including a space and the null character,
    // has no image and gives -1.
    for (const char other : {' ', 'x', 'A', '\0'}) {
        EXPECT_EQ(view.PieceImageIndex(other), -1) << int(other);
    }
}

TEST(BoardViewPieceSet, IsUsableOnlyWhenOneAndAHalfTimesAsWideAsHigh) {
    // A usable set is exactly three halves as wide as it is high: 300 × 201 fails by one pixel. A
    // zero height fails even when the width is set.
    const std::pair<QSize, bool> cases[] = {{{240, 160}, true},  {{300, 200}, true},
                                            {{300, 201}, false}, {{160, 240}, false},
                                            {{0, 0}, false},     {{240, 0}, false}};
    for (const auto& [size, usable] : cases) {
        QPixmap bitmap(size);
        bitmap.fill(Qt::white);
        EXPECT_EQ(TChessBoardView::IsPieceSetUsable(bitmap), usable)
            << size.width() << "x" << size.height();
    }
}

// A white rook alone on d4, so that its placement shows against the empty squares.
class BoardViewPiecePlacement : public ::testing::Test {
protected:
    TChessBoardView view;
    void SetUp() override { view.Board().SetPosition(Squares("8/8/8/8/3R4/8/8/8")); }
    // The first opaque pixel of the rook, diagonally in from its square's corner.
    int FirstRookPixel() {
        const QPoint origin = view.SquareOrigin(Sq("d4"));
        const QColor rook = PieceColour(0, 3);
        for (int i = -10; i < view.SizeOfSquare(); ++i) {
            if (CanvasAt(view, origin + QPoint(i, i)) == rook) {
                return i;
            }
        }
        return -100;
    }
};

TEST_F(BoardViewPiecePlacement, CentresPiecesTruncatingTowardZero) {
    view.SetCustomPieceSet(TestPieceSet(40));
    const int margin = PieceMargin(40);
    // (square − 40) × 0.5 truncated toward zero: 2.5 gives 2, −1.5 gives −1.
    const std::pair<int, int> cases[] = {{40, 0}, {45, 2}, {47, 3}, {37, -1}, {36, -2}};
    ShowAndPaint(view);
    for (const auto& [square, offset] : cases) {
        // A side of square × 8 + 48 makes the view snap to exactly that square size, for example
        // 47 × 8 + 48 = 424 for 47-pixel squares. The later cases are: (47 − 40) × 0.5 = 3.5 gives
        // 3, and (36 − 40) × 0.5 = −2.
        const int side = square * 8 + 48;
        view.resize(side, side);
        view.Paint();
        ASSERT_EQ(view.SizeOfSquare(), square);
        EXPECT_EQ(FirstRookPixel(), offset + margin) << square << "-pixel squares";
    }
}

TEST_F(BoardViewPiecePlacement, TakesAPieceSetOfOtherCellsAndIgnoresAnUnusableOne) {
    ShowAndPaint(view);
    const QPixmap fifty = TestPieceSet(50);
    ASSERT_EQ(fifty.size(), QSize(300, 200));
    // The same centring rule applies: (40 − 50) × 0.5 = −5.
    view.SetCustomPieceSet(fifty);
    EXPECT_EQ(view.CustomPieceSet().size(), QSize(300, 200));
    // 50-pixel pieces on 40-pixel squares start 5 pixels up and left of the square.
    EXPECT_EQ(FirstRookPixel(), -5 + PieceMargin(50));

    const QImage before = view.Canvas();
    QPixmap unusable(300, 201);
    unusable.fill(Qt::black);
    view.SetCustomPieceSet(unusable);
    // The unusable bitmap is ignored completely. The 50-pixel set stays in use, the canvas is
    // unchanged, and the letter-to-image mapping still holds.
    EXPECT_EQ(view.CustomPieceSet().size(), QSize(300, 200));
    EXPECT_EQ(view.Canvas(), before);
    EXPECT_EQ(view.PieceImageIndex('R'), 3);

    // An empty bitmap returns to the built-in set.
    view.SetCustomPieceSet(QPixmap());
    EXPECT_TRUE(view.CustomPieceSet().isNull());
    // With the built-in set, the rook is no longer drawn at the 50-pixel set's offset.
    EXPECT_NE(FirstRookPixel(), -5 + PieceMargin(50));
}

} // namespace
} // namespace velm::chess::test
