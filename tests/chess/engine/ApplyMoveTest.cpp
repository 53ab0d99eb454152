// Playing moves: board changes, the order of events and drawing calls, History and the
// automatic endings.

#include "ChessTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <map>

#include <string>
#include <vector>

namespace velm::chess::test {
namespace {

// The standard opening position as a FEN record; the event cases that play from the first move
// start here.
constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// Both sides take a knight out and back twice. The start position then stands on the board for the
// first time before any move, the second time after ply 4 and the third time after ply 8. So only
// the eighth move completes the threefold repetition.
const std::vector<std::string> KnightShuffle = {"g1f3", "g8f6", "f3g1", "f6g8",
                                                "g1f3", "g8f6", "f3g1", "f6g8"};

// One row of the parameterised event test: the case name, the FEN to load, the moves to play, and
// the log that the last move alone must produce.
struct EventCase {
    const char* name;
    const char* fen;
    std::vector<std::string> moves; // the events of the last one are checked
    // Expected log entries in the form RecordEvents writes them: the event name and the from/to
    // squares, with the captured letter added for Capture.
    Log events;
};

// gtest calls this overload to print a parameter, so failure messages show the case name instead
// of a byte dump of the struct.
void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.name;
}

class ChessMoveEvents : public ::testing::TestWithParam<EventCase> {};

// Plays every move except the last with no recorder attached, then records only the final move.
// Earlier check, capture or draw events therefore never reach the compared log.
TEST_P(ChessMoveEvents, AreRaisedInOrder) {
    const EventCase& c = GetParam();
    TChessBoard board;
    LoadFen(board, c.fen);
    // All moves but the last. Each case must list at least one move, because end() - 1 on an empty
    // vector is undefined.
    std::vector<std::string> before(c.moves.begin(), c.moves.end() - 1);
    ASSERT_TRUE(Play(board, before));
    Log log;
    // The recorder is attached only after the set-up moves and before the checked move.
    RecordEvents(board, log);
    ASSERT_TRUE(Play(board, {c.moves.back()}));
    EXPECT_EQ(log, c.events);
}

// The lambda names each instantiation after its case, so every name must be unique and usable as a
// gtest identifier.
INSTANTIATE_TEST_SUITE_P(
    Moves, ChessMoveEvents,
    ::testing::Values(
        EventCase{"QuietMove", StartFen, {"e2e4"}, {"LegalMove e2e4", "Paint"}},
        EventCase{"FoolsMate",
                  StartFen,
                  {"f2f3", "e7e5", "g2g4", "d8h4"},
                  {"LegalMove d8h4", "Check d8h4", "Mate d8h4", "Paint"}},
        EventCase{"Capture",
                  StartFen,
                  {"e2e4", "d7d5", "e4d5"},
                  {"LegalMove e4d5", "Capture e4d5 p", "Paint"}},
        EventCase{"EnPassantCaptureComesAfterTheMove",
                  StartFen,
                  {"e2e4", "d7d5", "e4e5", "f7f5", "e5f6"},
                  {"LegalMove e5f6", "Capture e5f6 p", "Paint"}},
        EventCase{"PromotionAfterCaptureThenCheckByTheNewQueen",
                  "k6r/6P1/8/8/8/8/8/4K3 w - - 0 1",
                  {"g7h8"},
                  {"LegalMove g7h8", "Capture g7h8 r", "Promotion g7h8", "Check g7h8", "Paint"}},
        EventCase{"CastlingAfterTheRookIsPlaced",
                  "4k3/8/8/8/8/8/8/4K2R w K - 0 1",
                  {"e1g1"},
                  {"LegalMove e1g1", "Castle e1g1", "Paint"}},
        // The castling rook's check counts: this is mate, not stalemate and a draw.
        EventCase{"MateByTheCastlingRook",
                  "2rkr3/2p1p3/8/8/8/8/8/R3K3 w Q - 0 1",
                  {"e1c1"},
                  {"LegalMove e1c1", "Castle e1c1", "Check e1c1", "Mate e1c1", "Paint"}},
        // So does a line the pawn taken en passant leaves open.
        EventCase{"CheckUncoveredByThePawnTakenEnPassant",
                  "8/3p4/8/R3P2k/8/8/8/K7 b - - 0 1",
                  {"d7d5", "e5d6"},
                  {"LegalMove e5d6", "Capture e5d6 p", "Check e5d6", "Paint"}},
        EventCase{"StaleMateIsADraw",
                  "k7/8/1K6/2Q5/8/8/8/8 w - - 0 1",
                  {"c5c7"},
                  {"LegalMove c5c7", "StaleMate c5c7", "Draw", "Paint"}},
        EventCase{"BishopAgainstKnightIsADraw",
                  "1nk4r/8/8/8/8/8/1B6/K7 w - - 0 1",
                  {"b2h8"},
                  {"LegalMove b2h8", "Capture b2h8 r", "NoMatingMaterial", "Draw", "Paint"}},
        // Two knights count 2 + 2, below the five a side needs.
        EventCase{"TwoKnightsAreADraw",
                  "2k5/8/8/8/8/5r2/8/KN2N3 w - - 0 1",
                  {"e1f3"},
                  {"LegalMove e1f3", "Capture e1f3 r", "NoMatingMaterial", "Draw", "Paint"}},
        EventCase{"BishopAndKnightPlayOn",
                  "2k4r/8/8/8/8/8/1B6/KN6 w - - 0 1",
                  {"b2h8"},
                  {"LegalMove b2h8", "Capture b2h8 r", "Paint"}},
        EventCase{"ThirdStartPositionIsARepetition",
                  StartFen,
                  KnightShuffle,
                  {"LegalMove f6g8", "ThreefoldPosition", "Draw", "Paint"}},
        // Only the 64 characters count: the first position still had every castling right.
        EventCase{"RepetitionIgnoresCastlingRights",
                  "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
                  {"h1g1", "h8g8", "g1h1", "g8h8", "h1g1", "h8g8", "g1h1", "g8h8"},
                  {"LegalMove g8h8", "ThreefoldPosition", "Draw", "Paint"}},
        // Without a black king every white move counts as check, and Black cannot move.
        EventCase{"MissingBlackKing",
                  "8/8/8/8/8/8/4P3/4K3 w - - 0 1",
                  {"e2e3"},
                  {"LegalMove e2e3", "Check e2e3", "Mate e2e3", "Paint"}}),
    [](const auto& info) { return info.param.name; });

// A refused move must leave the squares, the side to move, the en-passant square and History as
// they were, and must raise no handler at all.
TEST(ChessApplyMove, RefusedMoveChangesNothingAndRaisesNothing) {
    TChessBoard board;
    Log log;
    RecordEvents(board, log);
    ASSERT_TRUE(Play(board, {"e2e4"}));
    // Drops the events of e2e4 itself, so the emptiness check below concerns only the refused
    // moves.
    log.clear();
    const std::string position = board.Position();
    const std::size_t historySize = board.History().Size();

    EXPECT_FALSE(board.ApplyMove(Square::E4, Square::E5)); // Black to move
    EXPECT_FALSE(board.ApplyMove(Square::E7, Square::E4)); // blocked
    // RecordEvents also hooks OnIllegalMove, so an empty log shows that ApplyMove raises not even
    // that event when it refuses a move.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(board.Position(), position);
    EXPECT_FALSE(board.WhiteToMove());
    // The en-passant square that e2e4 created survives both refusals.
    EXPECT_EQ(board.EnPassant(), Square::E3);
    EXPECT_EQ(board.History().Size(), historySize);
}

// The en-passant square is the square the double-stepping pawn skipped: E3 after e2e4, E6 after
// e7e5. Any other move resets it to None. CurrentMove is still 1 after White's reply-less first
// move and becomes 2 once Black has moved.
TEST(ChessApplyMove, MoveNumberAndEnPassantSquareFollowThePawns) {
    TChessBoard board;
    ASSERT_TRUE(Play(board, {"e2e4"}));
    EXPECT_EQ(board.EnPassant(), Square::E3);
    EXPECT_EQ(board.CurrentMove(), 1);
    ASSERT_TRUE(Play(board, {"e7e5"}));
    EXPECT_EQ(board.EnPassant(), Square::E6);
    EXPECT_EQ(board.CurrentMove(), 2);
    ASSERT_TRUE(Play(board, {"g1f3"}));
    EXPECT_EQ(board.EnPassant(), Square::None);
}

// e5f6 lands on an empty square. The black pawn it passes is removed from f5, the square beside
// the capturing pawn on the target's file, and the capturer's old square e5 is left empty.
TEST(ChessApplyMove, EnPassantRemovesThePassedPawn) {
    TChessBoard board;
    ASSERT_TRUE(Play(board, {"e2e4", "d7d5", "e4e5", "f7f5"}));
    ASSERT_EQ(board.EnPassant(), Square::F6);
    ASSERT_TRUE(Play(board, {"e5f6"}));
    EXPECT_EQ(board.PieceAt(Square::F6), 'P');
    EXPECT_EQ(board.PieceAt(Square::F5), ' ');
    EXPECT_EQ(board.PieceAt(Square::E5), ' ');
    EXPECT_EQ(board.EnPassant(), Square::None);
}

// Regression: an en-passant square left over from before a Position write took whatever
// stood in front of it (here White's own knight) and reported it as captured.
TEST(ChessApplyMove, StaleEnPassantSquareTakesNothing) {
    // After e2e4 it is Black to move and the en-passant square is E3. SetPosition replaces only
    // the squares, so d4e3 below is played as a diagonal pawn step onto E3 while E4 holds a white
    // knight.
    TChessBoard board;
    ASSERT_TRUE(Play(board, {"e2e4"}));
    board.SetPosition(Squares("4k3/8/8/8/3pN3/8/8/4K3"));
    Log log;
    RecordEvents(board, log);
    // The move itself is still accepted; the assertions concern only what it removes and which
    // events it raises.
    ASSERT_TRUE(Play(board, {"d4e3"}));
    EXPECT_EQ(board.PieceAt(Square::E4), 'N');
    EXPECT_EQ(log, (Log{"LegalMove d4e3", "Paint"}));
}

// In each of the four castles the rook leaves its corner and lands on the square the king crossed:
// f1 or d1 for White, f8 or d8 for Black.
TEST(ChessApplyMove, CastlingMovesTheRook) {
    struct Case {
        const char* name;
        const char* fen;
        const char* move;
        const char* rookFrom;
        const char* rookTo;
        char rook;
    };
    const Case cases[] = {
        {"whiteShort", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "h1", "f1", 'R'},
        {"whiteLong", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1", "a1", "d1", 'R'},
        {"blackShort", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8", "h8", "f8", 'r'},
        {"blackLong", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "a8", "d8", 'r'},
    };
    for (const Case& c : cases) {
        TChessBoard board;
        LoadFen(board, c.fen);
        // The loop is not parameterised, so the case name is streamed into every assertion to
        // identify the failing row.
        ASSERT_TRUE(Play(board, {c.move})) << c.name;
        EXPECT_EQ(board.PieceAt(Sq(c.rookFrom)), ' ') << c.name;
        EXPECT_EQ(board.PieceAt(Sq(c.rookTo)), c.rook) << c.name;
    }
}

// Each case gives the FEN letters of the rights expected after one move. A right is lost only when
// the king or that rook leaves its home square. In rookTakenOnItsSquare, h1a8 removes the rook
// from a8 but keeps q, and in blackKingsRook, h8h1 captures White's rook yet keeps K.
TEST(ChessApplyMove, CastlingRightsAreLostByTheSquareLeftOnly) {
    struct Case {
        const char* name;
        const char* fen;
        const char* move;
        const char* rightsAfter; // FEN letters
    };
    const Case cases[] = {
        {"kingsRook", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "h1h2", "Qkq"},
        {"queensRook", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a2", "Kkq"},
        {"whiteKing", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1e2", "kq"},
        {"whiteCastles", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "kq"},
        {"blackKing", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8d8", "KQ"},
        {"blackKingsRook", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "h8h1", "KQq"},
        {"rookTakenOnItsSquare", "r3k2r/8/8/8/8/8/8/R3K2B w Qkq - 0 1", "h1a8", "Qkq"},
        {"otherPieceOnCorner", "r3k2r/8/8/8/8/8/8/R3K1NR w KQkq - 0 1", "g1h3", "KQkq"},
    };
    for (const Case& c : cases) {
        TChessBoard board;
        LoadFen(board, c.fen);
        ASSERT_TRUE(Play(board, {c.move})) << c.name;
        // The expected set comes from parsing an empty board with the expected letters. Setup and
        // expectation therefore go through the same FEN reader.
        EXPECT_EQ(board.CastlingAllowed(),
                  ReadFen(std::string("8/8/8/8/8/8/8/8 w ") + c.rightsAfter + " -").castling)
            << c.name;
    }
}

// With q still in the rights and a white bishop now on a8, the kept flag alone must not make e8c8
// legal.
TEST(ChessApplyMove, RightKeptAfterRookCaptureStillCannotCastle) {
    TChessBoard board;
    LoadFen(board, "r3k2r/8/8/8/8/8/8/R3K2B w Qkq - 0 1");
    ASSERT_TRUE(Play(board, {"h1a8"}));
    EXPECT_TRUE(board.CastlingAllowed().Contains(CanStillCastle::BlackQueenSide));
    EXPECT_FALSE(board.IsLegalMove(Square::E8, Square::C8));
}

// The first promotion has no handler and uses the default letter 'q' in White's case, 'Q'. A
// handler letter is remembered as PromotionPiece. The remembered letter outlives both the
// handler's removal and NewGame, so Black's later promotion becomes 'n'.
TEST(ChessPromotion, UsesPromotionPieceForBothColoursAndKeepsItAcrossGames) {
    TChessBoard board;
    LoadFen(board, "k7/4P3/8/8/8/8/8/K7 w - - 0 1");
    ASSERT_TRUE(Play(board, {"e7e8"}));
    EXPECT_EQ(board.PieceAt(Square::E8), 'Q');

    // The handler receives the piece by reference; the letter it writes is used for this promotion
    // and stored for later ones.
    board.OnPromotion = [](TChessBoard&, Square, Square, char& piece) {
        piece = 'n';
    };
    LoadFen(board, "k7/4P3/8/8/8/8/8/K7 w - - 0 1");
    ASSERT_TRUE(Play(board, {"e7e8"}));
    EXPECT_EQ(board.PieceAt(Square::E8), 'N');
    EXPECT_EQ(board.PromotionPiece(), 'n');

    board.OnPromotion = nullptr;
    board.NewGame();
    EXPECT_EQ(board.PromotionPiece(), 'n');
    LoadFen(board, "k7/8/8/8/8/8/4p3/K7 b - - 0 1");
    ASSERT_TRUE(Play(board, {"e2e1"}));
    EXPECT_EQ(board.PieceAt(Square::E1), 'n');
}

// The handler's letter is read without regard to case and placed in the mover's colour, so 'R'
// gives 'R' for White and 'r' for Black. Letters that are not knight, bishop, rook or queen fall
// back to a queen.
TEST(ChessPromotion, HandlerLetterBecomesThePiece) {
    struct Case {
        const char* name;
        char chosen;
        char white;
        char black;
    };
    const Case cases[] = {
        {"knight", 'n', 'N', 'n'},
        {"rookUpper", 'R', 'R', 'r'},
        {"bishop", 'b', 'B', 'b'},
        {"queen", 'Q', 'Q', 'q'},
        // Anything else would put a non-piece (or a second king) on the board.
        {"notAPiece", 'x', 'Q', 'q'},
        {"king", 'k', 'Q', 'q'},
        {"pawn", 'P', 'Q', 'q'},
        {"zeroByte", '\0', 'Q', 'q'},
        {"highByte", '\xE9', 'Q', 'q'},
    };
    // Each case uses a fresh board, so a letter remembered by one case cannot leak into the next.
    for (const Case& c : cases) {
        TChessBoard board;
        board.OnPromotion = [&c](TChessBoard&, Square, Square, char& piece) {
            piece = c.chosen;
        };
        LoadFen(board, "k7/4P3/8/8/8/8/8/K7 w - - 0 1");
        ASSERT_TRUE(Play(board, {"e7e8"})) << c.name;
        EXPECT_EQ(board.PieceAt(Square::E8), c.white) << c.name;
        LoadFen(board, "k7/8/8/8/8/8/4p3/K7 b - - 0 1");
        ASSERT_TRUE(Play(board, {"e2e1"})) << c.name;
        EXPECT_EQ(board.PieceAt(Square::E1), c.black) << c.name;
    }
}

// The logged order for a castle: the king's origin square is cleared, the slide is animated and
// the king is drawn on g1, all before LegalMove. The rook is then drawn on f1 and h1 is cleared
// before the Castle event. Paint comes last. Every square redraw is followed by a redraw of the
// board lines.
TEST(ChessDrawing, MoveRepaintsWhatItTouchesBetweenItsEvents) {
    TChessBoard board;
    LoadFen(board, "4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    Log log;
    RecordingPainter painter(log);
    board.SetPainter(&painter);
    RecordEvents(board, log);
    // The delay is passed unchanged to AnimateMove, which shows in the log as "Animate e1g1 3".
    board.SetAnimationDelay(3);
    ASSERT_TRUE(Play(board, {"e1g1"}));
    EXPECT_EQ(
        log, (Log{"draw:Square e1", "draw:Lines", "draw:Animate e1g1 3", "draw:Square g1",
                  "draw:Lines", "draw:Piece g1 K", "LegalMove e1g1", "draw:Square f1", "draw:Lines",
                  "draw:Piece f1 R", "draw:Square h1", "draw:Lines", "Castle e1g1", "Paint"}));
}

// En passant clears the taken pawn's square f5 after drawing on f6. A promotion first draws the
// pawn on e8, then redraws e8 and draws the new queen.
TEST(ChessDrawing, EnPassantAndPromotionRedrawTheirExtraSquare) {
    Log log;
    RecordingPainter painter(log);
    TChessBoard board;
    // Animation is off, so no Animate entry appears and the logs hold only square, line and piece
    // drawing.
    board.SetAnimateMoves(false);
    LoadFen(board, "4k3/8/8/4Pp2/8/8/8/4K3 w - f6 0 1");
    // The painter is attached after LoadFen, so the repaints that loading causes stay out of the
    // log.
    board.SetPainter(&painter);
    ASSERT_TRUE(Play(board, {"e5f6"}));
    EXPECT_EQ(log, (Log{"draw:Square e5", "draw:Lines", "draw:Square f6", "draw:Lines",
                        "draw:Piece f6 P", "draw:Square f5", "draw:Lines"}));
    log.clear();
    LoadFen(board, "k7/4P3/8/8/8/8/8/K7 w - - 0 1");
    // This LoadFen runs with the painter attached; its NewGame and SetPosition repaints are
    // cleared so that only the promotion's drawing is compared.
    log.clear();
    ASSERT_TRUE(Play(board, {"e7e8"}));
    EXPECT_EQ(log, (Log{"draw:Square e7", "draw:Lines", "draw:Square e8", "draw:Lines",
                        "draw:Piece e8 P", "draw:Square e8", "draw:Lines", "draw:Piece e8 Q"}));
}

// A move slides only when animation is on and the move differs from the drag origin-to-target
// pair. otherDrag (E2 to E3) does not match e2e4 and so still slides.
TEST(ChessDrawing, OnlyTheMoveJustDraggedIsNotSlid) {
    struct Case {
        const char* name;
        Square dragOrigin;
        Square dragTarget;
        bool animate;
        bool slid;
    };
    const Case cases[] = {
        {"computerMove", Square::None, Square::None, true, true},
        {"draggedMove", Square::E2, Square::E4, true, false},
        {"otherDrag", Square::E2, Square::E3, true, true},
        {"animationOff", Square::None, Square::None, false, false},
    };
    for (const Case& c : cases) {
        Log log;
        RecordingPainter painter(log);
        TChessBoard board;
        board.SetPainter(&painter);
        board.SetAnimateMoves(c.animate);
        board.SetDragOrigin(c.dragOrigin);
        board.SetDragTarget(c.dragTarget);
        // The default animation delay is 0, which is why the search below looks for "Animate e2e4
        // 0".
        ASSERT_TRUE(board.MakeMove(Square::E2, Square::E4));
        const bool slid = std::find(log.begin(), log.end(), "draw:Animate e2e4 0") != log.end();
        EXPECT_EQ(slid, c.slid) << c.name;
    }
}

// Each History entry, keyed by move number and side, holds the position before that side's move
// together with the en-passant square and castling rights at that moment, plus the move's squares.
TEST(ChessHistory, RecordsBothHalvesOfEachEntry) {
    TChessBoard board;
    const std::string start = board.Position();
    ASSERT_TRUE(Play(board, {"e2e4"}));
    const std::string afterE4 = board.Position();
    ASSERT_TRUE(Play(board, {"e7e5"}));

    const MoveInfo* white1 = board.History().Find(1, true);
    ASSERT_NE(white1, nullptr);
    EXPECT_EQ(white1->Position, start);
    EXPECT_EQ(white1->OldSq, Square::E2);
    EXPECT_EQ(white1->NewSq, Square::E4);
    EXPECT_EQ(white1->EnPassant, Square::None);
    EXPECT_EQ(white1->Castling, CastleSet::All());

    const MoveInfo* black1 = board.History().Find(1, false);
    ASSERT_NE(black1, nullptr);
    EXPECT_EQ(black1->Position, afterE4);
    EXPECT_EQ(black1->EnPassant, Square::E3);
    EXPECT_EQ(black1->OldSq, Square::E7);

    // The position reached is written, but no move has been played from it yet.
    const MoveInfo* white2 = board.History().Find(2, true);
    ASSERT_NE(white2, nullptr);
    EXPECT_EQ(white2->Position, board.Position());
    EXPECT_EQ(white2->EnPassant, Square::E6);
    EXPECT_EQ(white2->OldSq, Square::None);
    EXPECT_EQ(board.History().Find(2, false), nullptr);
}

// After a threefold repetition, IsLegalMove is false for every one of the 64 x 64 square pairs and
// ApplyMove refuses silently. NewGame lifts the block.
TEST(ChessRepetition, AfterThreefoldEveryMoveIsRefused) {
    TChessBoard board;
    ASSERT_TRUE(Play(board, KnightShuffle));
    EXPECT_TRUE(board.IsThreefoldRepetition());
    EXPECT_FALSE(board.HasLegalMove());
    // Square indices run from 1 to 64, matching ToSquare.
    for (int from = 1; from <= 64; ++from) {
        for (int to = 1; to <= 64; ++to) {
            ASSERT_FALSE(board.IsLegalMove(ToSquare(from), ToSquare(to))) << from << "-" << to;
        }
    }
    Log log;
    RecordEvents(board, log);
    EXPECT_FALSE(board.ApplyMove(Square::G1, Square::F3));
    EXPECT_TRUE(log.empty());

    board.NewGame();
    EXPECT_FALSE(board.IsThreefoldRepetition());
    EXPECT_TRUE(board.ApplyMove(Square::G1, Square::F3));
}

// Four plies bring the start position back only a second time, so play goes on.
TEST(ChessRepetition, TwoOccurrencesAreNotEnough) {
    TChessBoard board;
    ASSERT_TRUE(Play(board, {"g1f3", "g8f6", "f3g1", "f6g8"}));
    EXPECT_FALSE(board.IsThreefoldRepetition());
    EXPECT_TRUE(board.HasLegalMove());
}

// Regression: a History entry left from the previous game was read by the mate test of a
// new game's move, which then saw a repetition, found no legal move and called stalemate.
TEST(ChessRepetition, NewGameForgetsTheEarlierGame) {
    TChessBoard board;
    ASSERT_TRUE(Play(board, KnightShuffle));
    board.NewGame();
    EXPECT_EQ(board.History().Size(), 0u);
    // The shuffle brings the start position back once more, then the knight moves leave it. Only
    // LegalMove and Paint may follow c6e5: no Draw and no StaleMate.
    ASSERT_TRUE(Play(board, {"g1f3", "g8f6", "f3g1", "f6g8", "b1c3", "b8c6", "c3b1"}));
    Log log;
    RecordEvents(board, log);
    ASSERT_TRUE(Play(board, {"c6e5"}));
    EXPECT_EQ(log, (Log{"LegalMove c6e5", "Paint"}));
}

// Two bare kings wander, each step to the least visited position, so no position occurs a
// third time; insufficient material does not end the game.
TEST(ChessHistory, GameBeyondMove256KeepsEveryEntry) {
    TChessBoard board;
    std::string start(64, ' ');
    start[ToIndex(Square::A1) - 1] = 'K';
    start[ToIndex(Square::H8) - 1] = 'k';
    board.SetPosition(start);
    // Counts how often each 64-character position has stood on the board; the side to move is not
    // part of the key.
    std::map<std::string, int> seen{{start, 1}};
    int noMaterial = 0;
    board.OnNoMatingMaterial = [&](TChessBoard&) {
        ++noMaterial;
    };

    // The loop stops when CurrentMove reaches 300, after 299 full moves or 598 plies.
    while (board.CurrentMove() < 300) {
        const char king = board.WhiteToMove() ? 'K' : 'k';
        const int from = static_cast<int>(board.Position().find(king)) + 1;
        int best = 0;
        // Starting at 3 lets any legal step win, and a step is kept only when it leads to a
        // position seen less often.
        int bestSeen = 3;
        for (int to = 1; to <= 64; ++to) {
            if (!board.IsLegalMove(ToSquare(from), ToSquare(to))) {
                continue;
            }
            std::string next = board.Position();
            // The target is empty, so swapping the two characters moves the king in the copy.
            std::swap(next[from - 1], next[to - 1]);
            if (seen[next] < bestSeen) {
                best = to;
                bestSeen = seen[next];
            }
        }
        // The chosen position may have been seen at most once, so after this move it has occurred
        // at most twice and never a third time.
        ASSERT_LT(bestSeen, 2) << "no fresh position at move " << board.CurrentMove();
        ASSERT_TRUE(board.ApplyMove(ToSquare(from), ToSquare(best)));
        ++seen[board.Position()];
    }
    // NoMatingMaterial is raised after every one of the 598 plies, yet the game goes on.
    EXPECT_EQ(noMaterial, 2 * 299);
    // 599 entries: one for each of the 598 plies, plus White's entry for move 300, which holds the
    // position but no move yet.
    EXPECT_EQ(board.History().Size(), 2u * 300 - 1);
    ASSERT_NE(board.History().Find(1, true), nullptr);
    EXPECT_EQ(board.History().Find(1, true)->Position, start);
    ASSERT_NE(board.History().Find(150, false), nullptr);
    EXPECT_NE(board.History().Find(150, false)->OldSq, Square::None);

    // Repetition is still judged past move 256.
    const Square w = ToSquare(static_cast<int>(board.Position().find('K')) + 1);
    const Square b = ToSquare(static_cast<int>(board.Position().find('k')) + 1);
    std::string w2, b2;
    for (int to = 1; to <= 64 && w2.empty(); ++to) {
        if (board.IsLegalMove(w, ToSquare(to))) {
            w2 = Name(ToSquare(to));
        }
    }
    ASSERT_TRUE(Play(board, {Name(w) + w2}));
    for (int to = 1; to <= 64 && b2.empty(); ++to) {
        if (board.IsLegalMove(b, ToSquare(to))) {
            b2 = Name(ToSquare(to));
        }
    }
    ASSERT_TRUE(Play(board, {Name(b) + b2}));
    const std::string cycle[] = {w2 + Name(w), b2 + Name(b), Name(w) + w2, Name(b) + b2};
    // The four plies shuttle both kings between the same two squares, so positions recur every
    // four plies and a third occurrence comes within eight plies. The loop stops as soon as the
    // repetition is detected.
    for (int ply = 0; ply < 8 && !board.IsThreefoldRepetition(); ++ply) {
        ASSERT_TRUE(Play(board, {cycle[ply % 4]})) << ply;
    }
    EXPECT_TRUE(board.IsThreefoldRepetition());
    EXPECT_FALSE(board.HasLegalMove());
}

// GameEndGuard is already set when OnMate runs and stays set afterwards. The next ApplyMove call
// clears it, whether or not that move is accepted.
TEST(ChessMate, GuardIsSetForTheHandlerAndClearedByTheNextMove) {
    TChessBoard board;
    bool guardInHandler = false;
    board.OnMate = [&](TChessBoard& b, Square, Square) {
        guardInHandler = b.GameEndGuard();
    };
    ASSERT_TRUE(Play(board, {"f2f3", "e7e5", "g2g4", "d8h4"}));
    EXPECT_TRUE(guardInHandler);
    EXPECT_TRUE(board.GameEndGuard());
    EXPECT_FALSE(board.HasLegalMove());
    // Even a refused move clears the guard.
    EXPECT_FALSE(board.ApplyMove(Square::E2, Square::E4));
    EXPECT_FALSE(board.GameEndGuard());
}

// With OnMate cleared, the mating move logs no Mate entry and the guard is not set, so the guard
// depends on a mate handler being present.
TEST(ChessMate, WithoutMateHandlerTheGuardStaysClear) {
    TChessBoard board;
    Log log;
    RecordEvents(board, log);
    // Cleared after RecordEvents, so every other event is still recorded.
    board.OnMate = nullptr;
    ASSERT_TRUE(Play(board, {"f2f3", "e7e5", "g2g4"}));
    log.clear();
    ASSERT_TRUE(Play(board, {"d8h4"}));
    EXPECT_FALSE(board.GameEndGuard());
    EXPECT_EQ(log, (Log{"LegalMove d8h4", "Check d8h4", "Paint"}));
}

// The handler clears itself during its own first call. The second move finds no handler, so the
// count stays at 1.
TEST(ChessEvents, HandlerMayReplaceItselfWhileRunning) {
    TChessBoard board;
    int calls = 0;
    board.OnLegalMove = [&](TChessBoard& b, Square, Square) {
        ++calls;
        b.OnLegalMove = nullptr;
    };
    ASSERT_TRUE(Play(board, {"e2e4", "e7e5"}));
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace velm::chess::test
