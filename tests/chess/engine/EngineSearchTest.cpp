// The search: mates and material found at every depth, the same answer for the same input,
// the scores of positions without a legal move, and the bounds of its stacks.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

namespace velm::chess::test {
namespace {

using namespace engine;

// Searches like Think, answering the root score of the last iteration.
int ThinkWithScore(EngineSearch& engine, int depth) {
    // The tables are prepared and the history is cleared first, so two runs on the same position
    // start alike and score alike.
    engine.PrepareTables();
    engine.history = {};
    int score = 0;
    for (int d = 1; d <= depth; ++d) {
        // FollowPv is raised again on every iteration so the line found at the previous depth is
        // searched first; OrderPv lowers it when that line's move is not among the moves.
        engine.FollowPv = true;
        score = engine.Search(-Infinity, Infinity, d);
    }
    return score;
}

class EngineMateInOne : public ::testing::TestWithParam<int> {};

TEST_P(EngineMateInOne, IsFoundAndScored9999) {
    const int depth = GetParam();
    auto engine = EngineFromFen("6k1/5ppp/8/8/8/8/8/R5K1 w - -");
    EXPECT_EQ(ThinkWithScore(*engine, depth), 9999);
    EXPECT_EQ(MoveName(engine->BestMove()), "a1a8");
}

// Range(1, 9) runs depths 1 through 8; Ra8 must be found and scored 9999 at each of them.
INSTANTIATE_TEST_SUITE_P(Depths, EngineMateInOne, ::testing::Range(1, 9));

TEST(EngineSearch, TakesAHangingQueenAtDepthOne) {
    const FenPosition fen = ReadFen("4k3/8/8/3q4/8/4N3/8/4K3 w - -");
    auto engine = std::make_unique<EngineSearch>();
    // Think gets the position's fields and a depth of 1 as a single record.
    engine->Think({fen.squares, fen.whiteToMove, fen.castling, fen.enPassant, 1});
    EXPECT_EQ(MoveName(engine->BestMove()), "e3d5");
}

TEST(EngineSearch, SameInputGivesTheSameLine) {
    constexpr const char* fen =
        "r1bq1rk1/pppnbppp/4pn2/3p2B1/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 3 7";
    auto first = EngineFromFen(fen);
    auto second = EngineFromFen(fen);
    const int a = ThinkWithScore(*first, 4);
    const int b = ThinkWithScore(*second, 4);
    EXPECT_EQ(a, b);
    ASSERT_EQ(first->pvLength[0], second->pvLength[0]);
    for (int i = 0; i < first->pvLength[0]; ++i) {
        EXPECT_EQ(first->pv[0][i], second->pv[0][i]) << "ply " << i;
    }
    EXPECT_GT(first->pvLength[0], 0);
}

TEST(EngineSearch, WithoutALegalMoveScoresMateOrStalemateAndKeepsTheOldMove) {
    auto mated = EngineFromFen("R5k1/5ppp/8/8/8/8/8/6K1 b - -");
    EXPECT_EQ(ThinkWithScore(*mated, 3), -Infinity);
    EXPECT_EQ(mated->BestMove(), EngineMove{}); // from = to = a8: the board refuses it

    auto stalemated = EngineFromFen("7k/5Q2/6K1/8/8/8/8/8 b - -");
    EXPECT_EQ(ThinkWithScore(*stalemated, 3), 0);
}

// With the stop already raised, Search answers 0 and leaves the best move at its default.
TEST(EngineSearch, AStopBeforeThinkingSearchesNothing) {
    auto engine = EngineFromFen("6k1/5ppp/8/8/8/8/8/R5K1 w - -");
    engine->StopRequested = true;
    EXPECT_EQ(engine->Search(-Infinity, Infinity, 3), 0);
    EXPECT_EQ(engine->BestMove(), EngineMove{});
}

TEST(EngineSearch, NearTheEndOfItsStacksANodeIsScoredAsItStands) {
    // A long enough series of checks reaches here; nothing may be generated past the end.
    auto engine = EngineFromFen("4k3/8/8/3q4/8/4N3/8/4K3 w - -");
    engine->PrepareTables();
    const int standing = engine->Evaluate();
    // Two plies short of MaxPly, Quiesce must answer the static evaluation without generating any
    // captures.
    engine->ply = MaxPly - 2;
    EXPECT_EQ(engine->Quiesce(-Infinity, Infinity), standing);
    // ply goes back to 0 so Search starts at the root, with only 10 free entries left in the move
    // list.
    engine->ply = 0;
    engine->firstMove[0] = MoveListSize - 10;
    EXPECT_EQ(engine->Search(-Infinity, Infinity, 2), standing);
}

TEST(EngineOrdering, PickBestTakesTheHighestScoreAndTheEarliestOnTies) {
    auto engine = EngineFromFen("4k3/8/8/8/8/8/8/4K3 w - -");
    engine->Generate();
    const int first = engine->firstMove[0];
    for (int i = first; i < engine->lastMove[0]; ++i) {
        engine->moves[i].score = 0;
    }
    // Two moves tie at 5; PickBest must bring the earlier one, at first + 2, to the front and not
    // the one at first + 4.
    engine->moves[first + 2].score = 5;
    engine->moves[first + 4].score = 5;
    const EngineMove expected = engine->moves[first + 2].move;
    engine->PickBest(first);
    EXPECT_EQ(engine->moves[first].move, expected);
}

TEST(EngineOrdering, ThePreviousLineGoesFirst) {
    auto engine = EngineFromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    engine->Generate();
    engine->pv[0][0] = EngineMove::Make(52, 36, 0, 0); // e2e4, flags aside
    engine->OrderPv();
    EXPECT_TRUE(engine->FollowPv);
    // 10000000 ranks the previous line's move above every capture score, which sit near 1000000.
    EXPECT_EQ(FindMove(*engine, "e2e4")->score, 10000000);

    // Square 52 to 20 is e2 to e6, which is no move here, so OrderPv finds nothing and stops
    // following the line.
    engine->pv[0][0] = EngineMove::Make(52, 20, 0, 0); // not a move here
    engine->OrderPv();
    EXPECT_FALSE(engine->FollowPv);
}

} // namespace
} // namespace velm::chess::test
