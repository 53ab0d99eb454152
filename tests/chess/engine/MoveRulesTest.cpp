// Which moves the board accepts: piece rules, castling, en passant and king safety.

#include "ChessTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

namespace velm::chess::test {
namespace {

// The standard start position with every FEN field: white to move, all four castling rights, no en
// passant square, and the two move counters. The StartPosition cases and the "start" case of
// HasLegalMove share it.
constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// One parameter row: a FEN position, a move written as its from square followed by its to square
// ("e2e4"), and whether IsLegalMove must accept that move in the position.
struct LegalityCase {
    const char* name;
    const char* fen;
    const char* move;
    bool legal;
};

// Googletest finds this PrintTo by argument-dependent lookup and uses it to print the parameter in
// failure messages, so a failing row shows only its name.
void PrintTo(const LegalityCase& c, std::ostream* os) {
    *os << c.name;
}

class ChessLegality : public ::testing::TestWithParam<LegalityCase> {};

// Each row starts from a fresh board. The first two characters of the move name the from square
// and the next two name the to square, so every move string must be at least four characters long.
TEST_P(ChessLegality, JudgesTheMove) {
    TChessBoard board;
    LoadFen(board, GetParam().fen);
    const std::string move = GetParam().move;
    EXPECT_EQ(board.IsLegalMove(Sq(move.substr(0, 2)), Sq(move.substr(2, 2))), GetParam().legal);
}

// The last argument turns each row's name into the test name. Names must therefore be unique
// within a suite and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(StartPosition, ChessLegality,
                         ::testing::Values(LegalityCase{"PawnDoubleStep", StartFen, "e2e4", true},
                                           LegalityCase{"PawnTripleStep", StartFen, "e2e5", false},
                                           LegalityCase{"KnightJump", StartFen, "g1f3", true},
                                           LegalityCase{"BlockedBishop", StartFen, "f1c4", false},
                                           LegalityCase{"BlackOutOfTurn", StartFen, "e7e5", false},
                                           LegalityCase{"OntoOwnPiece", StartFen, "d1e1", false},
                                           LegalityCase{"BlockedRook", StartFen, "a1a3", false},
                                           LegalityCase{"PawnSideways", StartFen, "e2f2", false},
                                           LegalityCase{"PawnCaptureOfNothing", StartFen, "e2d3",
                                                        false}),
                         [](const auto& info) { return info.param.name; });

// Most positions hold just the two kings and the pieces under test, so each row depends on a
// single rule. In RookDoesNotWrapAround, h2 and a3 are neighbours when squares are numbered rank
// by rank, so a slide that only adds one to a square number would reach a3. In PinnedPieceStays,
// the rook on e8 pins the knight on e2 to the king on e1. In KingCannotTakeDefendedChecker, the
// rook on e8 guards the rook on e2.
INSTANTIATE_TEST_SUITE_P(
    Pieces, ChessLegality,
    ::testing::Values(
        LegalityCase{"PawnDoubleStepOverPiece", "4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", "e2e4", false},
        LegalityCase{"PawnPushOntoPiece", "4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", "e2e3", false},
        LegalityCase{"PawnCapturesDiagonally", "4k3/8/8/8/8/3n4/4P3/4K3 w - - 0 1", "e2d3", true},
        LegalityCase{"BlackPawnMovesDown", "4k3/4p3/8/8/8/8/8/4K3 b - - 0 1", "e7e5", true},
        LegalityCase{"BlackPawnNeverUp", "4k3/8/8/8/8/4p3/8/4K3 b - - 0 1", "e3e4", false},
        LegalityCase{"DoubleStepOnlyFromHome", "4k3/8/8/8/8/4P3/8/4K3 w - - 0 1", "e3e5", false},
        LegalityCase{"RookDoesNotWrapAround", "4k3/8/8/8/8/8/7R/K7 w - - 0 1", "h2a3", false},
        LegalityCase{"BishopStopsAtFirstPiece", "4k3/8/8/3p4/8/8/B7/K7 w - - 0 1", "a2e6", false},
        LegalityCase{"BishopCapturesFirstPiece", "4k3/8/8/3p4/8/8/B7/K7 w - - 0 1", "a2d5", true},
        LegalityCase{"QueenMovesLikeRook", "4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", "a1a8", true},
        LegalityCase{"KingNextToKing", "8/8/8/3k4/8/3K4/8/8 w - - 0 1", "d3d4", false},
        LegalityCase{"PinnedPieceStays", "4r2k/8/8/8/8/8/4N3/4K3 w - - 0 1", "e2c3", false},
        LegalityCase{"CheckMustBeAnswered", "4r2k/8/8/8/8/8/8/4K2R w - - 0 1", "h1h2", false},
        LegalityCase{"BlockingTheCheck", "4r2k/8/8/8/8/8/7R/4K3 w - - 0 1", "h2e2", true},
        LegalityCase{"KingTakesTheChecker", "k7/8/8/8/8/8/4r3/4K3 w - - 0 1", "e1e2", true},
        LegalityCase{"KingCannotTakeDefendedChecker", "k3r3/8/8/8/8/8/4r3/4K3 w - - 0 1", "e1e2",
                     false},
        LegalityCase{"KingStepsAside", "k3r3/8/8/8/8/8/8/4K3 w - - 0 1", "e1d1", true}),
    [](const auto& info) { return info.param.name; });

// The king's path must be empty and not attacked, but the b-file square beside the queen-side rook
// only has to be empty. That is why an attacked b1 or b8 still allows castling, while an occupied
// b1 does not. In ThroughAttackedSquare, the bishop on a6 covers f1 along a6–f1. In
// RightButNoRook, a black knight stands on h1. KingTwoStepsElsewhere shows that a two-square king
// move is castling only from e1.
INSTANTIATE_TEST_SUITE_P(
    Castling, ChessLegality,
    ::testing::Values(
        LegalityCase{"KingSide", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", true},
        LegalityCase{"ThroughAttackedSquare", "4k3/8/b7/8/8/8/8/4K2R w K - 0 1", "e1g1", false},
        LegalityCase{"OntoAttackedSquare", "4k1r1/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", false},
        LegalityCase{"OutOfCheck", "4r1k1/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", false},
        LegalityCase{"QueenSideWithB1Attacked", "1r2k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1c1", true},
        LegalityCase{"QueenSideWithC1Attacked", "2r1k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1c1", false},
        LegalityCase{"QueenSideWithB1Occupied", "4k3/8/8/8/8/8/8/RN2K3 w Q - 0 1", "e1c1", false},
        LegalityCase{"WithoutTheRight", "4k3/8/8/8/8/8/8/4K2R w Q - 0 1", "e1g1", false},
        LegalityCase{"RightButNoRook", "4k3/8/8/8/8/8/8/4K2n w K - 0 1", "e1g1", false},
        LegalityCase{"BlackKingSide", "4k2r/8/8/8/8/8/8/4K3 b k - 0 1", "e8g8", true},
        LegalityCase{"BlackQueenSide", "r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "e8c8", true},
        LegalityCase{"BlackQueenSideWithB8Attacked", "r3k3/8/8/8/8/8/8/1R2K3 b q - 0 1", "e8c8",
                     true},
        LegalityCase{"BlackThroughAttackedD8", "r3k3/8/8/8/8/8/8/3RK3 b q - 0 1", "e8c8", false},
        LegalityCase{"KingTwoStepsElsewhere", "4k3/8/8/8/8/8/8/3K3R w K - 0 1", "d1f1", false}),
    [](const auto& info) { return info.param.name; });

// The en passant square comes from the FEN's fourth field, so NoSquareNoCapture repeats
// CaptureOntoTheSquare with "-" and expects a refusal. In the shield case, taking d5xe6 removes
// both the d5 and e5 pawns from rank 5, which opens that rank from the rook on h5 to the king on
// a5.
INSTANTIATE_TEST_SUITE_P(
    EnPassant, ChessLegality,
    ::testing::Values(
        LegalityCase{"CaptureOntoTheSquare", "4k3/8/8/4Pp2/8/8/8/4K3 w - f6 0 1", "e5f6", true},
        LegalityCase{"NoSquareNoCapture", "4k3/8/8/4Pp2/8/8/8/4K3 w - - 0 1", "e5f6", false},
        LegalityCase{"BlackCapture", "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", "d4e3", true},
        // The pawn taken en passant leaves its square before the king's safety is judged:
        // it no longer shields the king along the rank, and taking a checking pawn is
        // legal, even the only legal move.
        LegalityCase{"TakenPawnNoLongerShieldsTheKing", "4k3/8/8/K2Pp2r/8/8/8/8 w - e6 0 1", "d5e6",
                     false},
        LegalityCase{"CheckingPawnCanBeTakenEnPassant", "8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1", "e4d3",
                     true},
        LegalityCase{"TakingTheCheckingPawnIsTheOnlyMove", "8/8/8/3k4/3pP3/8/8/4K3 b - e3 0 1",
                     "d4e3", true}),
    [](const auto& info) { return info.param.name; });

// Squares are numbered 1 to 64, as the oracle test's loop over ToSquare(1..64) also uses.
// Square::None, 65, 200 and 255 are all off the board, and both IsLegalMove and ApplyMove must
// refuse a move that touches any of them.
TEST(ChessMoveRules, SquaresOffTheBoardAreRefused) {
    TChessBoard board;
    EXPECT_FALSE(board.IsLegalMove(Square::None, Square::E4));
    EXPECT_FALSE(board.IsLegalMove(Square::E2, Square::None));
    EXPECT_FALSE(board.IsLegalMove(Square::E2, ToSquare(65)));
    EXPECT_FALSE(board.IsLegalMove(ToSquare(255), Square::E4));
    EXPECT_FALSE(board.ApplyMove(ToSquare(200), ToSquare(201)));
}

// The position holds only FEN piece placement, loaded through SetPosition(Squares(...)), with no
// side to move or rights. An empty move is passed as E1 to E1: a from square equal to the to
// square tests the board as it stands.
struct AttackCase {
    const char* name;
    const char* position; // FEN placement
    const char* move;     // the piece moved in the test; "" for the board as it is
    bool whiteAttacked;
    bool blackAttacked;
};

// WhiteKingAttacked and BlackKingAttacked take a piece move and judge the kings as if that piece
// stood on its to square. The trial move need not be legal: "e7d6" moves a black pawn diagonally
// without capturing, and it opens the e-file from the rook on e1 to the king on e8. A black pawn
// on d2 attacks e1 because black pawns attack downwards. The last two rows fix a missing king's
// answer: a missing white king counts as safe, and a missing black king counts as attacked.
TEST(ChessKingAttacked, ReportsEachKingAfterMovingOnePiece) {
    const AttackCase cases[] = {
        {"quiet", "4k3/8/8/8/8/8/8/4K3", "", false, false},
        {"pawnAttacksForward", "4k3/8/8/8/8/8/3p4/4K3", "", true, false},
        {"pawnDoesNotAttackBackward", "4k3/8/8/8/8/8/8/3pK3", "", false, false},
        {"whitePawnAttacksUp", "4k3/3P4/8/8/8/8/8/4K3", "", false, true},
        {"knight", "4k3/8/8/8/8/5n2/8/4K3", "", true, false},
        {"blockedRook", "4k3/4p3/8/8/8/8/8/4R1K1", "", false, false},
        {"movingTheBlockerAway", "4k3/4p3/8/8/8/8/8/4R1K1", "e7d6", false, true},
        {"kingsAdjacent", "8/8/8/4k3/4K3/8/8/8", "", true, true},
        {"kingTwoAway", "8/8/4k3/8/4K3/8/8/8", "", false, false},
        {"queenOnDiagonal", "4k3/8/8/8/Q7/8/8/4K3", "", false, true},
        {"noWhiteKingIsSafe", "4k3/8/8/8/8/8/8/3q4", "", false, false},
        {"noBlackKingIsAttacked", "8/8/8/8/8/8/8/4K3", "", false, true},
    };
    for (const AttackCase& c : cases) {
        TChessBoard board;
        board.SetPosition(Squares(c.position));
        const std::string move = c.move;
        const Square from = move.empty() ? Square::E1 : Sq(move.substr(0, 2));
        const Square to = move.empty() ? Square::E1 : Sq(move.substr(2, 2));
        EXPECT_EQ(board.WhiteKingAttacked(from, to), c.whiteAttacked) << c.name;
        EXPECT_EQ(board.BlackKingAttacked(from, to), c.blackAttacked) << c.name;
    }
}

// When either square is off the board, no piece is moved. Even "d2 to 99" leaves the black pawn on
// d2, still attacking the king on e1.
TEST(ChessKingAttacked, SquaresOffTheBoardTestTheBoardAsItIs) {
    TChessBoard board;
    board.SetPosition(Squares("4k3/8/8/8/8/8/3p4/4K3"));
    EXPECT_TRUE(board.WhiteKingAttacked(ToSquare(200), Square::E1));
    EXPECT_TRUE(board.WhiteKingAttacked(Square::D2, ToSquare(99)));
    EXPECT_FALSE(board.BlackKingAttacked(Square::None, Square::E8));
}

// In "mated", the queen on g7 is guarded by the king on g6. In "stalemated", the queen on c7
// covers a7, b7 and b8 while the black king on a8 is not in check. In the last row, black pawns
// could reach rank 1, yet with no black king the board must report no legal move.
TEST(ChessHasLegalMove, IsFalseOnlyWithoutAnyMove) {
    struct Case {
        const char* name;
        const char* fen;
        bool expected;
    };
    const Case cases[] = {
        {"start", StartFen, true},
        {"mated", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", false},
        {"stalemated", "k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", false},
        {"checkedKingCanStepAside", "k3r3/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"withoutBlackKingBlackIsStuck", "8/8/8/8/8/8/pppppppp/4K3 b - - 0 1", false},
    };
    for (const Case& c : cases) {
        TChessBoard board;
        LoadFen(board, c.fen);
        EXPECT_EQ(board.HasLegalMove(), c.expected) << c.name;
    }
}

} // namespace
} // namespace velm::chess::test
