// Whole games through the window: the engine's moves reach the board through the event loop,
// and the window's messages follow the game, until it ends or a move cap.

#include "ChessWindowFixture.h"
#include "support/Watchdog.h"

#include <chrono>

namespace velm::chess {
namespace {

using namespace std::chrono_literals;

class ComputerGameTest : public ChessWindowTest {
protected:
    ComputerGameTest() {
        // Left to the test by the window, which handles only check, mate and illegal moves.
        board().OnDraw = [this](TChessBoard&) {
            drawn = true;
        };
    }

    // The first legal move in square order, as a player who always takes it.
    std::pair<Square, Square> firstLegalMove() {
        for (int from = 1; from <= SquareCount; ++from)
            for (int to = 1; to <= SquareCount; ++to)
                if (board().IsLegalMove(ToSquare(from), ToSquare(to)))
                    return {ToSquare(from), ToSquare(to)};
        return {Square::None, Square::None};
    }

    bool over() { return drawn || !board().HasLegalMove(); }

    // Each mate message comes right after a check message, and only those two kinds appear.
    void expectMessagesFollowTheGame() {
        const std::vector<std::string> texts = messageTexts();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (texts[i] == "CheckMate!!") {
                EXPECT_TRUE(i > 0 && texts[i - 1] == "You are in Check") << i;
                EXPECT_EQ(i + 1, texts.size()) << "mate ends the game";
            } else {
                EXPECT_EQ(texts[i], "You are in Check");
            }
        }
        const bool mated = !texts.empty() && texts.back() == "CheckMate!!";
        EXPECT_EQ(mated, !board().HasLegalMove() && !drawn);
    }

    bool drawn = false;
};

TEST_F(ComputerGameTest, ComputerAnswersEveryMoveOfAPlayerUntilMateOrFortyMoves) {
    board().SetSearchDepth(2);
    board().SetComputerPlaysBlack(true);
    test::mustReturnWithin(120s, "a game against the computer", [&] {
        while (!over() && board().CurrentMove() <= 40) {
            const auto [from, to] = firstLegalMove();
            ASSERT_TRUE(board().MakeMove(from, to));
            ASSERT_TRUE(serveUntil([&] { return board().WhiteToMove() || over(); }))
                << "no answer to move " << board().CurrentMove();
        }
    });
    expectMessagesFollowTheGame();
    EXPECT_TRUE(over() || board().CurrentMove() == 41);
}

TEST_F(ComputerGameTest, ComputerAgainstComputerPlaysToTheEnd) {
    constexpr int kMoveCap = 150;
    test::mustReturnWithin(120s, "a game of the computer against itself", [&] {
        board().SetComputerPlaysBlack(true);
        board().SetComputerPlaysWhite(true);
        ASSERT_TRUE(serveUntil([&] { return over() || board().CurrentMove() > kMoveCap; }));
        board().SetComputerPlaysWhite(false);
        board().SetComputerPlaysBlack(false);
    });
    EXPECT_GE(board().CurrentMove(), 2) << "both sides moved";
    expectMessagesFollowTheGame();
}

} // namespace
} // namespace velm::chess
