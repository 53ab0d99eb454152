// Moving pieces with the mouse: what a drop does to the board, what it shows, and when the
// drag is cancelled instead.

#include "BoardViewTestSupport.h"
#include "chess/engine/ChessTestSupport.h"
#include "support/Watchdog.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <vector>

namespace velm::chess::test {
namespace {

using namespace std::chrono_literals;

// The start position with the test piece set, every illegal-move report logged.
class BoardViewDrag : public ::testing::Test {
protected:
    std::unique_ptr<TChessBoardView> view = std::make_unique<TChessBoardView>();
    Log reports;

    void SetUp() override {
        view->SetCustomPieceSet(TestPieceSet(40));
        view->Board().OnIllegalMove = [this](TChessBoard&, Square s) {
            reports.push_back("IllegalMove " + Name(s));
        };
        ShowAndPaint(*view);
    }
    void TearDown() override {
        // Whatever a test left pressed must not reach the next one.
        QTest::mouseRelease(view.get(), Qt::LeftButton);
        QTest::mouseRelease(view.get(), Qt::RightButton);
        velm::test::mustReturnWithin(20s, "destroying the view", [&] { view.reset(); });
    }
    QPoint At(const char* square) const { return Centre(*view, Sq(square)); }
    // Whether the canvas shows a piece in the middle of the square.
    bool PieceShown(const char* square) const {
        const QColor middle = CanvasAt(*view, At(square));
        const QPoint origin = view->SquareOrigin(Sq(square));
        return middle != CanvasAt(*view, origin + QPoint(1, 1));
    }
};

struct DragCase {
    const char* name;
    const char* from;
    std::vector<QPoint> moves; // pointer positions relative to the centre of `from`
    QPoint release;            // likewise
    const char* moved;         // the square the piece ends on
    Log reports;
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class BoardViewDrop : public BoardViewDrag, public ::testing::WithParamInterface<DragCase> {};

TEST_P(BoardViewDrop, MovesOnlyWhatIsLegalAndShowsThePieceWhereItIs) {
    const DragCase& c = GetParam();
    const QPoint start = At(c.from);
    const std::string before = view->Board().Position();
    QTest::mousePress(view.get(), Qt::LeftButton, {}, start);
    for (const QPoint& step : c.moves) {
        QTest::mouseMove(view.get(), start + step);
    }
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, start + c.release);

    EXPECT_EQ(reports, c.reports);
    const bool moved = std::string(c.moved) != c.from;
    EXPECT_EQ(view->Board().PieceAt(Sq(c.moved)), 'P');
    EXPECT_EQ(view->Board().WhiteToMove(), !moved);
    if (!moved) {
        EXPECT_EQ(view->Board().Position(), before);
    }
    EXPECT_TRUE(PieceShown(c.moved));
    EXPECT_EQ(PieceShown(c.from), !moved);
}

// Squares are 40 pixels: e2 to e4 is 80 pixels up.
INSTANTIATE_TEST_SUITE_P(
    Drags, BoardViewDrop,
    ::testing::Values(
        DragCase{"LegalSquare", "e2", {{0, -10}, {0, -60}}, {0, -80}, "e4", {}},
        DragCase{"IllegalSquare", "e2", {{0, -10}, {0, -100}}, {0, -120}, "e2", {"IllegalMove e2"}},
        DragCase{"OwnSquare", "e2", {{10, 0}, {30, 0}}, {5, 5}, "e2", {}},
        DragCase{"OutsideTheBoard", "e2", {{-10, 0}}, {-200, 0}, "e2", {"IllegalMove e2"}},
        DragCase{"PressAndRelease", "e2", {}, {0, 0}, "e2", {"IllegalMove e2"}},
        DragCase{"UnderFivePixels", "e2", {{4, -4}}, {0, -80}, "e2", {"IllegalMove e2"}}));

TEST_F(BoardViewDrag, OnlyTheLeftButtonEndsADragWhicheverBeganIt) {
    const QPoint start = At("e2");
    QTest::mousePress(view.get(), Qt::RightButton, {}, start);
    QTest::mouseMove(view.get(), At("e4"));
    QTest::mouseRelease(view.get(), Qt::RightButton, {}, At("e4"));
    EXPECT_EQ(view->Board().PieceAt(Square::E2), 'P');
    QTest::mousePress(view.get(), Qt::LeftButton, {}, At("e4"));
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, At("e4"));
    EXPECT_EQ(view->Board().PieceAt(Square::E4), 'P');
    EXPECT_TRUE(reports.empty());
}

TEST_F(BoardViewDrag, PressOnAnEmptySquareStartsNothing) {
    QTest::mousePress(view.get(), Qt::LeftButton, {}, At("e4"));
    QTest::mouseMove(view.get(), At("e5"));
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, At("e5"));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(view->Board().PieceAt(Square::E5), ' ');
}

TEST_F(BoardViewDrag, IsCancelledByAModalWindow) {
    QTest::mousePress(view.get(), Qt::LeftButton, {}, At("e2"));
    QTest::mouseMove(view.get(), At("e4"));
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    EXPECT_EQ(reports, Log{"IllegalMove e2"});
    dialog.hide();
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, At("e4"));
    EXPECT_EQ(view->Board().PieceAt(Square::E2), 'P');
    EXPECT_EQ(view->Board().PieceAt(Square::E4), ' ');
    EXPECT_TRUE(PieceShown("e2"));
}

// A real search held long enough: depth 8 in a middle game takes seconds, and the engine
// is checked to be still at it after the release.
TEST_F(BoardViewDrag, AcceptsNoDropWhileTheEngineThinks) {
    LoadFen(view->Board(), "r1bq1rk1/pppnbppp/4pn2/3p2B1/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 3 7");
    view->Board().SetSearchDepth(8);
    view->Board().SetComputerPlaysWhite(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->Board().Thinking(); }, 20000));
    ASSERT_TRUE(view->Board().IsLegalMove(Square::A2, Square::A3));
    QTest::mousePress(view.get(), Qt::LeftButton, {}, At("a2"));
    QTest::mouseMove(view.get(), At("a3"));
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, At("a3"));
    ASSERT_TRUE(view->Board().Thinking()) << "the search ended before the drop";
    EXPECT_EQ(reports, Log{"IllegalMove a2"});
    EXPECT_EQ(view->Board().PieceAt(Square::A2), 'P');
    EXPECT_TRUE(view->Board().WhiteToMove());
}

} // namespace
} // namespace velm::chess::test
