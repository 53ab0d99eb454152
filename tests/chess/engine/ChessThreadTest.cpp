// The engine thread with a board: it answers moves through ApplyMove, stops and parks when
// asked, takes its priority at once, lets a custom engine play instead, plays whole games
// against itself, and rests instead of searching a finished game again and again. Also run
// under ThreadSanitizer.

#include "ChessTestSupport.h"
#include "support/Watchdog.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <source_location>

namespace velm::chess::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* Middlegame =
    "r1bq1rk1/pppnbppp/4pn2/3p2B1/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 3 7";

// Serves the engine's hand-offs, as the window's event loop would, until the condition
// holds or the time is up.
bool PumpUntil(TChessBoard& board, const std::function<bool()>& done,
               std::chrono::milliseconds limit = 20s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        board.ProcessEngineMessages(5ms);
    }
    return true;
}

// Serves the engine's waiting hand-offs a few times over without waiting for new ones;
// answers how many there were.
int ServeWithoutWaiting(TChessBoard& board) {
    int handOffs = 0;
    for (int i = 0; i < 5; ++i) {
        handOffs += board.ProcessEngineMessages(0ms);
    }
    return handOffs;
}

struct Rest {
    int handOffs = 0;         // served until the thread rested
    std::uint64_t passes = 0; // begun meanwhile
};

// Serves the engine's hand-offs until its thread waits for a change, then checks that it
// stays there: serving on starts no further pass.
Rest ServeUntilResting(TChessBoard& board,
                       std::source_location where = std::source_location::current()) {
    const TChessThread& engine = board.EngineThread();
    const std::uint64_t start = engine.Passes();
    Rest rest;
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (!engine.WaitingForChange()) {
        if (std::chrono::steady_clock::now() > end) {
            ADD_FAILURE_AT(where.file_name(), where.line())
                << "the engine thread did not come to wait for a change within 20 s";
            return rest;
        }
        rest.handOffs += board.ProcessEngineMessages(5ms);
    }
    const std::uint64_t passes = engine.Passes();
    rest.handOffs += ServeWithoutWaiting(board);
    if (engine.Passes() != passes || !engine.WaitingForChange()) {
        ADD_FAILURE_AT(where.file_name(), where.line())
            << "the engine thread went on after waiting for a change";
    }
    rest.passes = passes - start;
    return rest;
}

TEST(ChessEngineThread, AnswersTheUsersMoveThroughApplyMove) {
    TChessBoard board;
    Log log;
    RecordEvents(board, log);
    board.SetComputerPlaysBlack(true);
    ASSERT_TRUE(board.MakeMove(Sq("e2"), Sq("e4")));
    ASSERT_TRUE(PumpUntil(board, [&] { return board.WhiteToMove(); }));
    EXPECT_EQ(board.CurrentMove(), 2);
    // The user's move, then the engine's, each through the board's own rules.
    int legalMoves = 0;
    for (const std::string& e : log) {
        legalMoves += e.rfind("LegalMove", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(legalMoves, 2);
    // White's turn again: the engine rests.
    const Rest rest = ServeUntilResting(board);
    EXPECT_LE(rest.handOffs, 3); // the last pass: done, a look, done
    EXPECT_LE(rest.passes, 1u);  // the look
}

TEST(ChessEngineThread, StopThinkingDuringADeepSearchParksItWithoutAMove) {
    TChessBoard board;
    LoadFen(board, Middlegame);
    board.SetSearchDepth(8);
    const std::string before = board.Position();
    board.SetComputerPlaysWhite(true);
    ASSERT_TRUE(PumpUntil(board, [&] { return board.Thinking(); }));
    board.SetThinkingPriority(TThreadPriority::tpIdle);
    EXPECT_EQ(sched_getscheduler(static_cast<pid_t>(board.EngineThread().ThreadId())), SCHED_IDLE);

    board.StopThinking();
    EXPECT_TRUE(board.EngineThread().Suspended());
    EXPECT_FALSE(board.Thinking());
    EXPECT_EQ(board.Position(), before);
    EXPECT_TRUE(board.WhiteToMove());
    const std::uint64_t passes = board.EngineThread().Passes();
    EXPECT_EQ(ServeWithoutWaiting(board), 0);
    EXPECT_EQ(board.EngineThread().Passes(), passes);
}

TEST(ChessEngineThread, ABoardDestroyedMidSearchEndsItsThread) {
    auto board = std::make_unique<TChessBoard>();
    LoadFen(*board, Middlegame);
    board->SetSearchDepth(8);
    board->SetComputerPlaysWhite(true);
    ASSERT_TRUE(PumpUntil(*board, [&] { return board->Thinking(); }));
    velm::test::mustReturnWithin(20s, "destroying the board mid-search", [&] { board.reset(); });
}

TEST(ChessEngineThread, PlaysAWholeGameAgainstItself) {
    TChessBoard board;
    board.SetSearchDepth(2);
    bool over = false;
    int plies = 0;
    board.OnLegalMove = [&](TChessBoard&, Square, Square) {
        ++plies;
    };
    board.OnMate = [&](TChessBoard&, Square, Square) {
        over = true;
    };
    board.OnStaleMate = [&](TChessBoard&, Square, Square) {
        over = true;
    };
    board.OnDraw = [&](TChessBoard&) {
        over = true;
    };
    board.SetComputerPlaysWhite(true);
    board.SetComputerPlaysBlack(true);
    // A refused move or a hang would stop the plies from coming.
    int seen = -1;
    while (!over) {
        ASSERT_NE(plies, seen) << "no move for 20 s after ply " << plies;
        seen = plies;
        ASSERT_TRUE(PumpUntil(board, [&] { return plies != seen || over; }));
    }
    EXPECT_GT(plies, 4);
    // The game is over: whatever the engine finds now is refused, and it does not keep
    // searching the same position.
    const Rest rest = ServeUntilResting(board);
    EXPECT_LE(rest.handOffs, 6);
    EXPECT_LE(rest.passes, 1u); // the search whose move is refused
}

// The board keeps White's king-side right after the rook is taken on h1; an engine that
// castled from the right alone chose e1g1 at every depth, the board refused it, and the
// computer never moved again.
TEST(ChessEngineThread, AnswersAfterItsRookWasTakenOnItsCorner) {
    TChessBoard board;
    board.SetSearchDepth(4);
    ASSERT_TRUE(Play(board, {"e2e4", "g8f6", "g1f3", "f6e4", "f1c4", "e4f2", "b1c3", "f2h1"}));
    ASSERT_TRUE(board.CastlingAllowed().Contains(CanStillCastle::WhiteKingSide));
    board.SetComputerPlaysWhite(true);
    EXPECT_TRUE(PumpUntil(board, [&] { return !board.WhiteToMove(); }))
        << "the computer did not answer within 20 s";
}

TEST(ChessEngineThread, RestsInAFinishedGameUntilSomethingChanges) {
    TChessBoard board;
    LoadFen(board, "R5k1/5ppp/8/8/8/8/8/6K1 b - -");
    board.SetComputerPlaysBlack(true);
    const Rest rest = ServeUntilResting(board);
    EXPECT_LE(rest.handOffs, 6);
    EXPECT_LE(rest.passes, 1u); // the search whose move is refused
    EXPECT_FALSE(board.WhiteToMove());

    // A new position where the engine has a move: it plays it.
    board.StopThinking();
    board.SetPosition(Squares("6k1/5ppp/8/8/8/8/8/R5K1"));
    board.StartThinking();
    ASSERT_TRUE(PumpUntil(board, [&] { return board.WhiteToMove(); }));
}

TEST(ChessCustomEngine, IsAskedForTheComputersMovesUntilOneIsPlayed) {
    TChessBoard board;
    Log log;
    RecordEvents(board, log);
    int asked = 0;
    std::string answer = "e2e5";
    board.OnCalculateMove = [&](TChessBoard&, Square& oldSq, Square& newSq) {
        ++asked;
        oldSq = Sq(answer.substr(0, 2));
        newSq = Sq(answer.substr(2, 2));
    };
    board.SetCustomEngine(true);
    board.SetComputerPlaysWhite(true);
    // The setter paused the engine; only a user's move lifts the pause.
    board.PollCustomEngine();
    EXPECT_EQ(asked, 0);

    board.SetWhiteToMove(false);
    ASSERT_TRUE(board.MakeMove(Sq("e7"), Sq("e5")));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(log.back(), "CalculationFailed e2e5");
    board.PollCustomEngine();
    EXPECT_EQ(asked, 2);

    answer = "e2e4";
    board.PollCustomEngine();
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(board.PieceAt(Sq("e4")), 'P');
    EXPECT_FALSE(board.WhiteToMove());
    // Black's turn: nothing to ask.
    board.PollCustomEngine();
    EXPECT_EQ(asked, 3);
}

} // namespace
} // namespace velm::chess::test
