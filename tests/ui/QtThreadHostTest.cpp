// The Qt hand-off with the chess engine on it, as the board view will use it: the engine's
// answer arrives through the event loop, and a board can always be destroyed, even while
// its thread waits with nothing to hand over.

#include "ui/QtThreadHost.h"
#include "chess/engine/ChessBoard.h"
#include "chess/engine/Fen.h"
#include "support/Watchdog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace velm::ui {
namespace {

using chess::Square;
using chess::TChessBoard;
using namespace std::chrono_literals;

bool ServeUntil(const std::function<bool()>& done, int milliseconds = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

TEST(QtThreadHost, CarriesTheEnginesMoveAndLetsTheBoardEndItsThread) {
    QObject context;
    QtThreadHost host(&context);
    auto board = std::make_unique<TChessBoard>();
    board->SetEngineHost(host);
    board->SetComputerPlaysBlack(true);
    ASSERT_TRUE(board->MakeMove(Square::E2, Square::E4));
    ASSERT_TRUE(ServeUntil([&] { return board->WhiteToMove(); }));
    // White's turn: the engine waits for a change with nothing to hand over. Ending it must
    // not leave the board waiting in the event loop for an event that never comes.
    ASSERT_TRUE(ServeUntil([&] { return !board->Thinking(); }));
    // On this thread: ending the engine needs this thread's event loop.
    test::mustReturnWithin(20s, "destroying the board", [&] { board.reset(); });
}

TEST(QtThreadHost, StopThinkingParksASearchUnderWay) {
    QObject context;
    QtThreadHost host(&context);
    TChessBoard board;
    board.SetEngineHost(host);
    board.SetSearchDepth(8);
    const auto fen =
        chess::ParseFen("r1bq1rk1/pppnbppp/4pn2/3p2B1/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 3 7");
    ASSERT_TRUE(fen);
    board.SetPosition(fen->squares);
    board.SetComputerPlaysWhite(true);
    ASSERT_TRUE(ServeUntil([&] { return board.Thinking(); }));
    board.StopThinking();
    EXPECT_TRUE(board.EngineThread().Suspended());
    EXPECT_TRUE(board.WhiteToMove());
}

} // namespace
} // namespace velm::ui
