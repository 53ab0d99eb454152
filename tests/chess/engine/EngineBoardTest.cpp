// The engine board: move-path counts against the published tables, generation order and
// scores, castling, promotion, make/unmake, and the evaluation's pawn structure terms.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace velm::chess::test {
namespace {

using namespace engine;

constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* Kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";

struct PerftCase {
    const char* name;
    const char* fen;
    std::vector<std::uint64_t> counts; // depth 1, 2, ...
};

void PrintTo(const PerftCase& c, std::ostream* os) {
    *os << c.name;
}

class EnginePerft : public ::testing::TestWithParam<PerftCase> {};

TEST_P(EnginePerft, CountsThePublishedMovePaths) {
    const PerftCase& c = GetParam();
    auto board = EngineFromFen(c.fen);
    const std::string before = Snapshot(*board);
    for (std::size_t depth = 1; depth <= c.counts.size(); ++depth) {
        EXPECT_EQ(Perft(*board, static_cast<int>(depth)), c.counts[depth - 1]) << "depth " << depth;
        EXPECT_EQ(Snapshot(*board), before) << "make/unmake left a trace at depth " << depth;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, EnginePerft,
    ::testing::Values(
        PerftCase{"Start", StartFen, {20, 400, 8902, 197281}},
        PerftCase{"Kiwipete", Kiwipete, {48, 2039, 97862}},
        PerftCase{"Endgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", {14, 191, 2812, 43238}},
        PerftCase{"Promotions",
                  "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
                  {6, 264, 9467}},
        PerftCase{"Discoveries",
                  "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
                  {44, 1486, 62379}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EngineGenerate, StartPositionGivesTwentyMovesAndTwoRefusedCastlings) {
    auto board = EngineFromFen(StartFen);
    board->Generate();
    ASSERT_EQ(board->lastMove[0] - board->firstMove[0], 22);
    EXPECT_EQ(board->firstMove[1], 22);
    int accepted = 0;
    std::vector<std::string> refused;
    for (int i = 0; i < 22; ++i) {
        if (board->DoMove(board->moves[i].move)) {
            ++accepted;
            board->UndoMove();
        } else {
            refused.push_back(MoveName(board->moves[i].move));
        }
    }
    EXPECT_EQ(accepted, 20);
    EXPECT_EQ(refused, (std::vector<std::string>{"e1g1", "e1c1"}));
    // Squares in order from a8: the a2 pawn first, castling after every piece.
    EXPECT_EQ(MoveName(board->moves[0].move), "a2a3");

    board->GenerateCaptures();
    EXPECT_EQ(board->lastMove[0], board->firstMove[0]);
}

struct GenerateCase {
    const char* name;
    const char* fen;
    const char* move;
    int flags;
    int score;
};

void PrintTo(const GenerateCase& c, std::ostream* os) {
    *os << c.name;
}

class EngineMoveWords : public ::testing::TestWithParam<GenerateCase> {};

TEST_P(EngineMoveWords, CarryFlagsAndOrderingScores) {
    const GenerateCase& c = GetParam();
    auto board = EngineFromFen(c.fen);
    board->Generate();
    const ScoredMove* m = FindMove(*board, c.move);
    ASSERT_NE(m, nullptr) << c.move;
    EXPECT_EQ(m->move.Flags(), c.flags);
    EXPECT_EQ(m->score, c.score);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, EngineMoveWords,
    ::testing::Values(
        GenerateCase{"PawnPush", StartFen, "e2e3", PawnMove, 0},
        GenerateCase{"DoubleStep", StartFen, "e2e4", PawnMove | DoubleStep, 0},
        GenerateCase{"KnightMove", StartFen, "g1f3", 0, 0},
        GenerateCase{"PawnTakesQueen", "4k3/8/8/3q4/4P3/8/8/4K3 w - -", "e4d5", 17, 1000040},
        GenerateCase{"QueenTakesPawn", "4k3/8/8/3p4/8/8/8/3QK3 w - -", "d1d5", 1, 999996},
        GenerateCase{"EnPassantScoresAsEmpty", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", 21,
                     1000060},
        GenerateCase{"BlackEnPassant", "4k3/8/8/8/3Pp3/8/8/4K3 b - d3", "e4d3", 21, 1000060},
        GenerateCase{"PushToSeventhIsOrdinary", "4k3/8/P7/8/8/8/8/4K3 w - -", "a6a7", 16, 0},
        GenerateCase{"KnightPromotion", "4k3/P7/8/8/8/8/8/4K3 w - -", "a7a8n", 48, 1000010},
        GenerateCase{"QueenPromotion", "4k3/P7/8/8/8/8/8/4K3 w - -", "a7a8q", 48, 1000040},
        GenerateCase{"CapturePromotion", "1r2k3/P7/8/8/8/8/8/4K3 w - -", "a7b8q", 49, 1000040},
        GenerateCase{"BlackPromotion", "4k3/8/8/8/8/8/p7/4K3 b - -", "a2a1r", 48, 1000030},
        GenerateCase{"Castling", "4k3/8/8/8/8/8/8/4K2R w K -", "e1g1", Castling, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EngineGenerate, PromotionsComeInPieceOrder) {
    auto board = EngineFromFen("4k3/P7/8/8/8/8/8/4K3 w - -");
    board->GenerateCaptures();
    std::vector<std::string> names;
    for (int i = board->firstMove[0]; i < board->lastMove[0]; ++i) {
        names.push_back(MoveName(board->moves[i].move));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a7a8n", "a7a8b", "a7a8r", "a7a8q"}));
}

TEST(EngineGenerate, QuietMovesScoreTheirHistory) {
    auto board = EngineFromFen(StartFen);
    board->history[52][36] = 7; // e2e4
    board->Generate();
    EXPECT_EQ(FindMove(*board, "e2e4")->score, 7);
}

// What becomes of a castling move: listed and played, listed and refused by DoMove, or not
// listed at all because the king or the rook is not at home.
enum class Castles { Played, Refused, NotListed };

struct CastlingCase {
    const char* name;
    const char* fen;
    const char* move;
    Castles outcome;
};

void PrintTo(const CastlingCase& c, std::ostream* os) {
    *os << c.name;
}

class EngineCastling : public ::testing::TestWithParam<CastlingCase> {};

TEST_P(EngineCastling, NeedsKingAndRookAtHomeAndIsCheckedByDoMove) {
    const CastlingCase& c = GetParam();
    auto board = EngineFromFen(c.fen);
    const std::string before = Snapshot(*board);
    board->Generate();
    const ScoredMove* m = FindMove(*board, c.move);
    if (c.outcome == Castles::NotListed) {
        EXPECT_EQ(m, nullptr);
        return;
    }
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(board->DoMove(m->move), c.outcome == Castles::Played);
    if (c.outcome == Castles::Played) {
        board->UndoMove();
    }
    EXPECT_EQ(Snapshot(*board), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EngineCastling,
    ::testing::Values(
        CastlingCase{"KingSideFree", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1g1", Castles::Played},
        CastlingCase{"QueenSideFree", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1c1", Castles::Played},
        CastlingCase{"BlackKingSide", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8g8", Castles::Played},
        CastlingCase{"BlackQueenSide", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8c8", Castles::Played},
        CastlingCase{"ThroughAttackedF1", "4kr2/8/8/8/8/8/8/4K2R w K -", "e1g1", Castles::Refused},
        CastlingCase{"OntoAttackedG1", "4k1r1/8/8/8/8/8/8/4K2R w K -", "e1g1", Castles::Refused},
        CastlingCase{"OutOfCheck", "4r1k1/8/8/8/8/8/8/R3K2R w KQ -", "e1c1", Castles::Refused},
        CastlingCase{"B1AttackedIsAllowed", "1r2k3/8/8/8/8/8/8/R3K3 w Q -", "e1c1",
                     Castles::Played},
        CastlingCase{"B1OccupiedIsNot", "4k3/8/8/8/8/8/8/RN2K3 w Q -", "e1c1", Castles::Refused},
        // Rights without the king or the rook on its square: not a move at all. The board
        // keeps a right when the rook is taken on its corner, as the knight on h1 did here.
        CastlingCase{"NoKingOnE1", "4k3/8/8/8/8/8/8/3K3R w K -", "e1g1", Castles::NotListed},
        CastlingCase{"RookTakenOnItsCorner",
                     "rnbqkb1r/pppppppp/8/8/2B5/2N2N2/PPPP2PP/R1BQK2n w KQkq - 0 5", "e1g1",
                     Castles::NotListed},
        CastlingCase{"OwnBishopOnTheCorner", "4k3/8/8/8/8/8/8/4K2B w K -", "e1g1",
                     Castles::NotListed},
        CastlingCase{"OpponentsRookOnTheCorner", "4k3/8/8/8/8/8/8/r3K3 w Q -", "e1c1",
                     Castles::NotListed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EngineMakeUnmake, CastlingMovesTheRookAndUndoRestoresEverything) {
    auto board = EngineFromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    const std::string before = Snapshot(*board);
    board->Generate();
    ASSERT_TRUE(board->DoMove(FindMove(*board, "e1g1")->move));
    EXPECT_EQ(board->piece[61], Rook);
    EXPECT_EQ(board->colour[61], White);
    EXPECT_EQ(board->piece[63], NoPiece);
    EXPECT_EQ(board->piece[62], King);
    EXPECT_EQ(board->castle, 4 | 8);
    board->UndoMove();
    EXPECT_EQ(Snapshot(*board), before);
}

TEST(EngineMakeUnmake, CastlingWithoutARookGivesBackTheCornerAsItWas) {
    // The rights say the rook is there; a bishop is. Generation lists no such move, but a
    // castling move handed to DoMove all the same must not turn the bishop into a rook.
    auto board = EngineFromFen("4k3/8/8/8/8/8/8/4K2B w K -");
    const std::string before = Snapshot(*board);
    board->Generate();
    ASSERT_TRUE(board->DoMove(EngineMove::Make(60, 62, 0, Castling)));
    board->UndoMove();
    EXPECT_EQ(Snapshot(*board), before);
}

TEST(EngineMakeUnmake, CapturingTheCornerRookClearsThatRight) {
    auto board = EngineFromFen("4k3/8/8/8/8/6n1/8/4K2R b K -");
    board->Generate();
    ASSERT_TRUE(board->DoMove(FindMove(*board, "g3h1")->move));
    EXPECT_EQ(board->castle, 0);
}

TEST(EngineMakeUnmake, EnPassantTakesThePawnBehindAndUndoPutsItBack) {
    auto board = EngineFromFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6");
    const std::string before = Snapshot(*board);
    board->Generate();
    ASSERT_TRUE(board->DoMove(FindMove(*board, "e5d6")->move));
    EXPECT_EQ(board->piece[27], NoPiece); // d5
    EXPECT_EQ(board->ep, -1);
    board->UndoMove();
    EXPECT_EQ(Snapshot(*board), before);
}

TEST(EngineMakeUnmake, DoubleStepSetsTheSkippedSquare) {
    auto board = EngineFromFen(StartFen);
    board->Generate();
    ASSERT_TRUE(board->DoMove(FindMove(*board, "e2e4")->move));
    EXPECT_EQ(board->ep, 44); // e3
    EXPECT_EQ(board->side, Black);
}

TEST(EngineMakeUnmake, AMoveIntoCheckIsRefusedAndLeavesNoTrace) {
    auto board = EngineFromFen("4k3/4r3/8/8/8/8/4B3/4K3 w - -");
    const std::string before = Snapshot(*board);
    board->Generate();
    EXPECT_FALSE(board->DoMove(FindMove(*board, "e2d3")->move));
    EXPECT_EQ(Snapshot(*board), before);
}

TEST(EngineAttacks, FollowTheMovesOfEachPiece) {
    auto board = EngineFromFen("4k3/8/8/3p4/8/5n2/B7/4K3 w - -");
    EXPECT_TRUE(board->Attacked(36, Black));  // e4 by the d5 pawn
    EXPECT_TRUE(board->Attacked(34, Black));  // c4 by the d5 pawn
    EXPECT_FALSE(board->Attacked(19, Black)); // d6: pawns do not take backwards
    EXPECT_TRUE(board->Attacked(60, Black));  // e1 by the f3 knight
    EXPECT_TRUE(board->InCheck(White));
    EXPECT_TRUE(board->Attacked(27, White));  // d5 by the a2 bishop
    EXPECT_FALSE(board->Attacked(20, White)); // e6: behind the d5 pawn
    EXPECT_FALSE(board->InCheck(Black));
}

TEST(EngineAttacks, ASideWithoutAKingIsNeverInCheck) {
    auto board = EngineFromFen("8/8/8/8/8/8/8/Q3K3 b - -");
    EXPECT_FALSE(board->InCheck(Black));
}

TEST(EngineGenerate, PawnsTypedOntoTheirLastRankHaveNoMoves) {
    // Stepping on from there would leave the board.
    auto board = EngineFromFen("P3k3/8/8/8/8/8/8/p3K3 w - -");
    EXPECT_EQ(Perft(*board, 2), 25u);
}

struct EvaluateCase {
    const char* name;
    const char* fen;
    int score;
};

void PrintTo(const EvaluateCase& c, std::ostream* os) {
    *os << c.name;
}

class EngineEvaluate : public ::testing::TestWithParam<EvaluateCase> {};

TEST_P(EngineEvaluate, ScoresForTheSideToMove) {
    const EvaluateCase& c = GetParam();
    auto board = EngineFromFen(c.fen);
    board->PrepareTables();
    EXPECT_EQ(board->Evaluate(), c.score);
}

// Kings on e1/e8 with no minor or major pieces use the end table: -5 each, cancelling.
INSTANTIATE_TEST_SUITE_P(
    Positions, EngineEvaluate,
    ::testing::Values(
        EvaluateCase{"Start", StartFen, 0},
        EvaluateCase{"AfterE4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3", -28},
        // e3 and e4 pawns: 101 + 108 material and table, -5 doubled and -20 isolated each,
        // -10 more each with no black e-pawn, and passed: twice their own entries.
        EvaluateCase{"DoubledIsolatedPassed", "4k3/8/8/8/4P3/4P3/8/4K3 w - -",
                     (104 + 108) - 2 * (5 + 20 + 10) + 2 * (104 + 108)},
        // A black e-pawn spares the -10 and stops both from being passed.
        // The black e7 pawn reads the table mirrored: e2's -20.
        EvaluateCase{"DoubledIsolatedFacingAPawn", "4k3/4p3/8/8/4P3/4P3/8/4K3 w - -",
                     (104 + 108) - 2 * (5 + 20) - (80 - 20)},
        // Rook on a file without pawns: +10, and +5 more when the other side has none there.
        EvaluateCase{"RookOnOpenFile", "4k3/p7/8/8/8/8/8/3RK3 w - -",
                     (500 + 10 + 5) - (100 - 20 - 10 + 2 * 100)},
        EvaluateCase{"RookOnHalfOpenFile", "3pk3/8/8/8/8/8/8/3RK3 b - -",
                     (100 - 20 - 10 + 200) - (500 + 10)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EnginePrepareTables, KingTablesAndShieldsFollowTheMaterial) {
    // Black keeps 1500 in pieces: the white king uses the middle-game table, and from g1 the
    // pawn shield rewards g2.
    auto board = EngineFromFen("r2qk2r/8/8/8/8/8/6P1/6K1 w - -");
    board->PrepareTables();
    EXPECT_EQ(board->pcsq[White][King][62], 10);
    EXPECT_EQ(board->pcsq[White][Pawn][54], 100 + 20);
    // White has no pieces: the black king uses the end table, mirrored.
    EXPECT_EQ(board->pcsq[Black][King][4], -5);
    EXPECT_EQ(board->pcsq[Black][King][27], 10);
}

} // namespace
} // namespace velm::chess::test
