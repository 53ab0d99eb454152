// Moves the view slides across the board, and the view with its engine at work: first
// paint, the custom engine's poll, and a game the computer plays against itself.

#include "BoardViewTestSupport.h"
#include "chess/engine/ChessTestSupport.h"
#include "chess/engine/Piece.h"
#include "support/Watchdog.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

namespace velm::chess::test {
namespace {

using namespace std::chrono_literals;

struct PathCase {
    const char* name;
    QPoint from;
    QPoint to;
    bool knight;
    std::vector<QPoint> path;
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class BoardViewSlidePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(BoardViewSlidePath, StepsOnePixelAtATime) {
    const PathCase& c = GetParam();
    EXPECT_EQ(TChessBoardView::slidePath(c.from, c.to, c.knight), c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, BoardViewSlidePath,
    ::testing::Values(
        // Each leg of a knight's slide has both its ends, so the corner comes twice.
        PathCase{"KnightSidewaysThenUp",
                 {10, 10},
                 {12, 9},
                 true,
                 {{10, 10}, {11, 10}, {12, 10}, {12, 10}, {12, 9}}},
        PathCase{"KnightLeftThenDown",
                 {12, 9},
                 {11, 11},
                 true,
                 {{12, 9}, {11, 9}, {11, 9}, {11, 10}, {11, 11}}},
        PathCase{"BishopDiagonal", {5, 5}, {2, 8}, false, {{5, 5}, {4, 6}, {3, 7}, {2, 8}}},
        PathCase{"RookUp", {3, 4}, {3, 1}, false, {{3, 4}, {3, 3}, {3, 2}, {3, 1}}},
        PathCase{"SamePoint", {7, 7}, {7, 7}, false, {}},
        PathCase{"HalfPixelsTruncatedTowardZero",
                 {0, 0},
                 {4, -2},
                 false,
                 {{0, 0}, {1, 0}, {2, -1}, {3, -1}, {4, -2}}},
        PathCase{"SteepCarriesX", {1, 1}, {2, -1}, false, {{1, 1}, {1, 0}, {2, -1}}}));

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

TEST(BoardViewSlide, RepaintsEveryStepAndWaitsLongerThanTheDelay) {
    TChessBoardView view;
    view.SetCustomPieceSet(TestPieceSet(40));
    ShowAndPaint(view);
    const QImage before = view.Canvas();
    const auto steps =
        static_cast<int>(TChessBoardView::slidePath(view.SquareOrigin(Square::G1),
                                                    view.SquareOrigin(Square::F3), true)
                             .size());
    ASSERT_EQ(steps, 41 + 81);
    PaintCounter counter(&view);
    QElapsedTimer clock;
    clock.start();
    view.AnimateMove(Square::G1, Square::F3, 2);
    // Each step waits more than the delay.
    EXPECT_GT(clock.nsecsElapsed(), qint64{2'000'000} * steps);
    EXPECT_GE(counter.paints, steps);
    // The slide draws over the canvas, never into it.
    EXPECT_EQ(view.Canvas(), before);
}

TEST(BoardViewEngine, PollsTheCustomEngineFromTheFirstPaintOn) {
    TChessBoardView view;
    int asked = 0;
    // Custom first, so that the built-in engine never starts.
    view.Board().SetCustomEngine(true);
    view.Board().SetComputerPlaysBlack(true);
    view.Board().OnCalculateMove = [&](TChessBoard&, Square&, Square&) {
        ++asked;
    };
    ASSERT_TRUE(view.Board().MakeMove(Square::E2, Square::E4));
    ASSERT_EQ(asked, 1);
    QTest::qWait(700);
    EXPECT_EQ(asked, 1) << "polled before the first paint";
    ShowAndPaint(view);
    // The first paint asks once, then every poll of the 500 ms timer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked >= 4; }, 5000)) << asked;
}

TEST(BoardViewEngine, ShowsAGameTheComputerPlaysAgainstItself) {
    auto view = std::make_unique<TChessBoardView>();
    view->SetCustomPieceSet(TestPieceSet(40));
    view->Board().SetSearchDepth(1);
    view->Board().SetComputerPlaysWhite(true);
    view->Board().SetComputerPlaysBlack(true);
    ShowAndPaint(*view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->Board().CurrentMove() >= 4; }, 30000));
    // Every move drawn as it was played leaves the canvas showing the board.
    constexpr std::string_view letters = "PNBRQKpnbrqk";
    for (int s = 1; s <= SquareCount; ++s) {
        const Square square = ToSquare(s);
        const char letter = view->Board().PieceAt(square);
        const QColor middle = CanvasAt(*view, Centre(*view, square));
        const std::size_t k = letters.find(letter);
        if (k == std::string_view::npos) {
            EXPECT_EQ(middle, CanvasAt(*view, view->SquareOrigin(square))) << Name(square);
        } else {
            EXPECT_EQ(middle, PieceColour(static_cast<int>(k / 6), static_cast<int>(k % 6)))
                << Name(square);
        }
    }
    velm::test::mustReturnWithin(20s, "destroying the view while the engine plays",
                                 [&] { view.reset(); });
}

} // namespace
} // namespace velm::chess::test
