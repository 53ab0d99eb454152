// Defaults, the Position text and the setters' rules of the chess board.

#include "ChessTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

#include <climits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace velm::chess::test {
namespace {

// The opening position as 64 square letters, rank 8 first, for comparison with Position().
const std::string Start(StartPosition);

// n empty squares, each written as a space.
std::string Blank(std::size_t n) {
    return std::string(n, ' ');
}

// A new board holds the opening position with White to move on move 1 and all castling rights. The
// engine settings have their defaults and History is empty.
TEST(ChessBoardDefaults, NewBoardHoldsTheStartOfAGame) {
    TChessBoard board;
    EXPECT_EQ(board.Position(), "rnbqkbnrpppppppp" + Blank(32) + "PPPPPPPPRNBQKBNR");
    EXPECT_TRUE(board.WhiteToMove());
    EXPECT_EQ(board.CurrentMove(), 1);
    EXPECT_EQ(board.CastlingAllowed(), CastleSet::All());
    EXPECT_EQ(board.EnPassant(), Square::None);
    EXPECT_EQ(board.PromotionPiece(), 'q');
    EXPECT_EQ(board.SearchDepth(), 1);
    EXPECT_EQ(board.ThinkingPriority(), TThreadPriority::tpNormal);
    EXPECT_FALSE(board.ComputerPlaysWhite());
    EXPECT_FALSE(board.ComputerPlaysBlack());
    EXPECT_FALSE(board.Thinking());
    EXPECT_FALSE(board.CustomEngine());
    EXPECT_TRUE(board.AnimateMoves());
    EXPECT_EQ(board.AnimationDelay(), 0);
    // Board() is a buffer with a placeholder at index 0, the squares at 1 to 64 and a terminating
    // zero at 65. '_' appears when the start position was loaded by keyword.
    EXPECT_EQ(board.Board()[0], '_');
    EXPECT_EQ(board.Board()[65], '\0');
    EXPECT_EQ(board.History().Size(), 0u);
}

struct PositionCase {
    const char* name;
    std::string text;
    std::string expected;
};

void PrintTo(const PositionCase& c, std::ostream* os) {
    *os << c.name;
}

class ChessPositionWrite : public ::testing::TestWithParam<PositionCase> {};

// Whatever the text, exactly 64 squares are stored and the terminator at index 65 is left intact.
TEST_P(ChessPositionWrite, StoresOnlyWhatTheRulesAccept) {
    TChessBoard board;
    board.SetPosition(GetParam().text);
    EXPECT_EQ(board.Position(), GetParam().expected);
    EXPECT_EQ(board.Position().size(), 64u);
    EXPECT_EQ(board.Board()[65], '\0');
}

// "newgame" and "init" are keywords in any letter case. Any other text is read square by square.
// For example, "init " gives 'i' blank, 'n' knight, 'i' blank, 't' blank and ' ' blank, so only
// square 2 holds a piece. A zero byte ends the text, and characters past 64 are dropped.
INSTANTIATE_TEST_SUITE_P(
    Texts, ChessPositionWrite,
    ::testing::Values(
        PositionCase{"NewgameLower", "newgame", Start},
        PositionCase{"NewgameMixedCase", "NeWgAmE", Start},
        PositionCase{"InitUpper", "INIT", Start},
        PositionCase{"InitWithTrailingSpaceIsAText", "init ", " n" + Blank(62)},
        PositionCase{"ShortLeavesTheRestEmpty", "rnbqkbnr", "rnbqkbnr" + Blank(56)},
        PositionCase{"ForeignCharacterLeavesItsSquareEmpty", "rnbqxbnr", "rnbq bnr" + Blank(56)},
        PositionCase{"DigitsAreNotPieces", "12345678", Blank(64)},
        PositionCase{"LongIsCutAt64", Start + "QQQQ", Start},
        PositionCase{"ZeroByteEndsTheText", std::string("rn\0bq", 5), "rn" + Blank(62)},
        PositionCase{"EmptyText", "", Blank(64)},
        PositionCase{"HighBytesAreNotPieces", "\xFF\x80K", "  K" + Blank(61)}),
    [](const auto& info) { return info.param.name; });

// The placeholder is a space after a position given square by square and '_' after the "init"
// keyword.
TEST(ChessPositionText, PlaceholderShowsWhetherTheStartPositionWasLoaded) {
    TChessBoard board;
    board.SetPosition(Start);
    EXPECT_EQ(board.Board()[0], ' ');
    board.SetPosition("init");
    EXPECT_EQ(board.Board()[0], '_');
}

// After four plies it is White's move 3 and the king move e1e2 has already cost White its rights.
// SetPosition must keep all of that, plus History, while still pausing the engine.
TEST(ChessPositionText, ChangesOnlyTheSquares) {
    TChessBoard board;
    ASSERT_TRUE(Play(board, {"e2e4", "e7e5", "e1e2", "g8f6"}));
    const std::size_t historySize = board.History().Size();
    const CastleSet rights = board.CastlingAllowed();
    ASSERT_NE(rights, CastleSet::All());

    board.SetPosition("4k3" + Blank(56) + "4K3");

    EXPECT_TRUE(board.WhiteToMove());
    EXPECT_EQ(board.CurrentMove(), 3);
    EXPECT_EQ(board.CastlingAllowed(), rights);
    EXPECT_EQ(board.History().Size(), historySize);
    EXPECT_TRUE(board.EnginePaused());
}

// SetPosition and NewGame each repaint the whole board once.
TEST(ChessPositionText, RepaintsAtOnce) {
    Log log;
    RecordingPainter painter(log);
    TChessBoard board;
    board.SetPainter(&painter);
    board.SetPosition("init");
    board.NewGame();
    EXPECT_EQ(log, (Log{"draw:Paint", "draw:Paint"}));
}

// Whatever bytes arrive, the board holds only pieces and spaces, and the rules run on it
// (missing or extra kings, pawns on the last ranks) without reading outside the board.
TEST(ChessPositionText, AnyBytesGiveAPlayableBoard) {
    // A fixed seed makes every round reproducible.
    std::mt19937 rng(20240607);
    const std::string letters = " PNBRQKpnbrqk";
    for (int round = 0; round < 300; ++round) {
        // Lengths from 0 to 99 cover texts both shorter and longer than the 64 squares.
        std::string text(rng() % 100, ' ');
        for (char& c : text) {
            // Mostly piece letters, so that the rules have something to play with.
            c = rng() % 4 == 0 ? static_cast<char>(rng() % 256) : letters[rng() % letters.size()];
        }
        TChessBoard board;
        board.SetPosition(text);
        const std::string position = board.Position();
        ASSERT_EQ(position.size(), 64u);
        ASSERT_EQ(position.find_first_not_of(letters), std::string::npos);

        // The en-passant index 17 to 24 lies in the third row of the Position text.
        board.SetWhiteToMove(rng() % 2 == 0);
        board.SetEnPassant(ToSquare(17 + static_cast<int>(rng() % 8)));
        // Up to 20 random plies per board, stopping early once no legal move remains.
        for (int ply = 0; ply < 20 && board.HasLegalMove(); ++ply) {
            std::vector<std::pair<int, int>> moves;
            for (int from = 1; from <= 64; ++from) {
                for (int to = 1; to <= 64; ++to) {
                    if (board.IsLegalMove(ToSquare(from), ToSquare(to))) {
                        moves.emplace_back(from, to);
                    }
                }
            }
            // HasLegalMove returning true must agree with IsLegalMove finding at least one pair.
            ASSERT_FALSE(moves.empty());
            const auto [from, to] = moves[rng() % moves.size()];
            ASSERT_TRUE(board.ApplyMove(ToSquare(from), ToSquare(to)));
            ASSERT_EQ(board.Position().find_first_not_of(letters), std::string::npos);
        }
    }
}

struct DepthCase {
    const char* name;
    int written;
    int read;
};

// The extremes INT_MIN and INT_MAX must clamp to 1 and 8 like any other out-of-range value.
TEST(ChessBoardSetters, SearchDepthIsClampedToOneToEight) {
    const DepthCase cases[] = {
        {"zero", 0, 1},  {"negative", -5, 1}, {"one", 1, 1},        {"seven", 7, 7},
        {"eight", 8, 8}, {"nine", 9, 8},      {"huge", INT_MAX, 8}, {"lowest", INT_MIN, 1},
    };
    for (const DepthCase& c : cases) {
        TChessBoard board;
        board.SetSearchDepth(c.written);
        EXPECT_EQ(board.SearchDepth(), c.read) << c.name;
    }
}

struct EnPassantCase {
    const char* name;
    Square written;
    bool stored;
};

// Each board is preloaded with C6. A rejected write keeps C6, so the check shows whether the new
// value was stored.
TEST(ChessBoardSetters, EnPassantTakesOnlyRanksSixAndThree) {
    const EnPassantCase cases[] = {
        {"e3", Square::E3, true},          {"a3", Square::A3, true},
        {"h3", Square::H3, true},          {"a6", Square::A6, true},
        {"h6", Square::H6, true},          {"e4", Square::E4, false},
        {"h7", Square::H7, false},         {"a2", Square::A2, false},
        {"none", Square::None, false},     {"offBoard", ToSquare(65), false},
        {"byteMax", ToSquare(255), false},
    };
    for (const EnPassantCase& c : cases) {
        TChessBoard board;
        board.SetEnPassant(Square::C6);
        board.MakeMove(Square::None, Square::None); // clears EnginePaused
        board.SetEnPassant(c.written);
        EXPECT_EQ(board.EnPassant(), c.stored ? c.written : Square::C6) << c.name;
        // Only an accepted value stops the engine.
        EXPECT_EQ(board.EnginePaused(), c.stored) << c.name;
    }
}

// Writes to CurrentMove and Thinking have no effect on what is read back.
TEST(ChessBoardSetters, ReadOnlyPropertiesIgnoreWrites) {
    TChessBoard board;
    board.SetCurrentMove(40);
    board.SetThinking(true);
    EXPECT_EQ(board.CurrentMove(), 1);
    EXPECT_FALSE(board.Thinking());
}

TEST(ChessBoardSetters, CastlingRightsAreStoredUnchanged) {
    TChessBoard board;
    const CastleSet rights{CanStillCastle::WhiteQueenSide, CanStillCastle::BlackKingSide};
    board.SetCastlingAllowed(rights);
    EXPECT_EQ(board.CastlingAllowed(), rights);
    EXPECT_EQ(board.CastlingAllowed().Bits(), 0b0110);
}

// Setters that change what the engine reads stop it first; MakeMove lets it go on.
TEST(ChessBoardSetters, PositionChangesPauseTheEngine) {
    struct Case {
        const char* name;
        void (*write)(TChessBoard&);
    };
    const Case cases[] = {
        {"Position",
         [](TChessBoard& b) {
             b.SetPosition("init");
         }},
        {"WhiteToMove",
         [](TChessBoard& b) {
             b.SetWhiteToMove(false);
         }},
        {"ComputerPlaysWhite",
         [](TChessBoard& b) {
             b.SetComputerPlaysWhite(true);
         }},
        {"ComputerPlaysBlack",
         [](TChessBoard& b) {
             b.SetComputerPlaysBlack(true);
         }},
        {"NewGame",
         [](TChessBoard& b) {
             b.NewGame();
         }},
    };
    for (const Case& c : cases) {
        TChessBoard board;
        EXPECT_TRUE(board.EnginePaused()) << "a new board has stopped its engine";
        // E2 to E5 is refused, but the MakeMove call alone clears the pause.
        EXPECT_FALSE(board.MakeMove(Square::E2, Square::E5));
        EXPECT_FALSE(board.EnginePaused()) << "MakeMove resumes even after a refused move";
        c.write(board);
        EXPECT_TRUE(board.EnginePaused()) << c.name;
    }
}

// NewGame resets the squares and en-passant square but keeps the computer's side and the search
// depth.
TEST(ChessBoardSetters, ResetBoardKeepsTheComputerSides) {
    TChessBoard board;
    board.SetComputerPlaysBlack(true);
    board.SetSearchDepth(5);
    ASSERT_TRUE(Play(board, {"e2e4"}));
    board.NewGame();
    EXPECT_TRUE(board.ComputerPlaysBlack());
    EXPECT_EQ(board.SearchDepth(), 5);
    EXPECT_EQ(board.EnPassant(), Square::None);
    EXPECT_EQ(board.Position(), Start);
}

} // namespace
} // namespace velm::chess::test
