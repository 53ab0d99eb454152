// The resize grip in the board's bottom-right corner.

#include "BoardViewTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

namespace velm::chess::test {
namespace {

// One row of the cursor table: whether the view is made resizable, where the pointer hovers with
// no button down, and the cursor shape the view must show there.
struct CursorCase {
    bool resizable;
    QPoint point;
    Qt::CursorShape shape;
};

// Lets gtest name each parameter in failure output by its resizability and point, rather than
// dumping the struct's bytes.
void PrintTo(const CursorCase& c, std::ostream* os) {
    *os << (c.resizable ? "resizable " : "fixed ") << c.point.x() << "," << c.point.y();
}

class BoardViewGripCursor : public ::testing::TestWithParam<CursorCase> {};

// The default view is 368 pixels square: the grip spans 358 to 368 both ways.
TEST_P(BoardViewGripCursor, ShowsTheSizingCursorOnlyInTheCorner) {
    // A fresh view for every case, so no cursor left by an earlier hover carries over into the
    // next point.
    TChessBoardView view;
    view.SetResizable(GetParam().resizable);
    Hover(view, GetParam().point);
    EXPECT_EQ(view.cursor().shape(), GetParam().shape);
}

// The points probe the grip's edges: 358 and 368 on both axes are inside, 357 on either axis is
// outside, and a fixed view keeps the arrow even in the corner.
INSTANTIATE_TEST_SUITE_P(Points, BoardViewGripCursor,
                         ::testing::Values(CursorCase{false, {363, 363}, Qt::ArrowCursor},
                                           CursorCase{true, {363, 363}, Qt::SizeFDiagCursor},
                                           CursorCase{true, {358, 358}, Qt::SizeFDiagCursor},
                                           CursorCase{true, {368, 368}, Qt::SizeFDiagCursor},
                                           CursorCase{true, {357, 363}, Qt::ArrowCursor},
                                           CursorCase{true, {363, 357}, Qt::ArrowCursor}));

// A cursor set on the view before the grip takes over must come back once the pointer leaves the
// corner.
TEST(BoardViewGrip, GivesBackTheCursorItHadBefore) {
    TChessBoardView view;
    view.SetResizable(true);
    view.setCursor(Qt::PointingHandCursor);
    Hover(view, {100, 100});
    Hover(view, {363, 363});
    ASSERT_EQ(view.cursor().shape(), Qt::SizeFDiagCursor);
    Hover(view, {100, 100});
    EXPECT_EQ(view.cursor().shape(), Qt::PointingHandCursor);
}

TEST(BoardViewGrip, SetsTheWidthToTheLargerCoordinateWithinTheBounds) {
    QWidget window; // room for the board to grow in
    window.resize(1200, 1200);
    TChessBoardView view(&window);
    view.SetResizable(true);
    view.SetResizeMaxSize(900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The press lands inside the grip at (363, 363), so the moves that follow drag the size.
    QTest::mousePress(&view, Qt::LeftButton, {}, {363, 363});
    // Each step pairs a pointer position with the width it must give: (50, 40) yields 100, a
    // floor; (300, 310) takes the larger y; (2000, 10) is held to the 900 set above; (500, 10)
    // shows the width can shrink again.
    const std::pair<QPoint, int> steps[] = {
        {{50, 40}, 100}, {{300, 310}, 310}, {{2000, 10}, 900}, {{500, 10}, 500}};
    for (const auto& [point, width] : steps) {
        QTest::mouseMove(&view, point);
        EXPECT_EQ(view.width(), width) << point.x() << "," << point.y();
        EXPECT_EQ(view.height(), 368);
    }
    QTest::mouseRelease(&view, Qt::LeftButton, {}, {500, 10});
    // After the release, a plain hover must not resize any more, so the width stays at 500.
    Hover(view, {200, 200});
    EXPECT_EQ(view.width(), 500);
    // The next paint makes it square, at the mean of the width and the height.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.size() == QSize(432, 432); }, 5000))
        << view.width() << "x" << view.height();
}

} // namespace
} // namespace velm::chess::test
