#pragma once
// The engine thread of one board. It waits, parked, until the board lets it run; when the
// computer is to move it reads the board, searches, and hands the move back through the
// board's thread; then it reports that it is done, and the board parks it or lets it go on.
//
// Everything it reads from or gives to the board passes through the host's Synchronize, so
// board and engine share no unguarded data. When it is not the computer's turn, or the board
// has refused its move, it waits for a change instead of asking again and again.

#include "chess/engine/CastleSet.h"
#include "chess/engine/EngineSearch.h"
#include "chess/engine/Square.h"
#include "chess/engine/ThreadPriority.h"
#include "threads/ThreadHost.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace velm::chess {

class TChessThread : public engine::EngineSearch {
public:
    struct BoardState {
        bool computerToMove = false;
        std::array<char, 64> squares{};
        bool whiteToMove = true;
        CastleSet castling;
        Square enPassant = Square::None;
        int searchDepth = 1;
        TThreadPriority priority = TThreadPriority::tpNormal;
    };
    // Each runs on the board's thread.
    struct BoardLinks {
        std::function<BoardState()> ReadBoard;
        std::function<bool(Square oldSq, Square newSq)> MoveFound;
        std::function<void()> Done;
    };

    // Created parked; Resume lets it run.
    TChessThread(BoardLinks links, threads::ThreadHost& host);
    // Stops any search and joins the thread; see Terminate.
    ~TChessThread();
    TChessThread(const TChessThread&) = delete;
    TChessThread& operator=(const TChessThread&) = delete;

    // --- Called on the board's thread. ---
    // Lets the parked thread run; with wake, a thread waiting for a change looks again.
    void Resume(bool wake);
    void Suspend();
    bool Suspended() const;
    // The position or the sides may have changed: a waiting thread looks again.
    void Wake();
    // Ends the thread for good, serving its pending hand-offs meanwhile, and joins it.
    void Terminate();
    // Only while the thread is parked.
    void SetHost(threads::ThreadHost& host);
    void SetPriority(TThreadPriority priority);

    std::atomic<bool> ThinkingFlag{false};

    // The Linux thread id, 0 before the thread has started.
    long ThreadId() const { return threadId_.load(); }

    // --- Observation, from any thread: tests show with these that the engine rests. ---
    // How many passes (read the board, search if it is the computer's turn, report done) the
    // thread has begun.
    std::uint64_t Passes() const { return passes_.load(); }
    // Whether the thread is blocked until a change, as opposed to parked or at work.
    bool WaitingForChange() const;

private:
    void Run();
    // Runs the task on the board's thread unless the thread is being terminated.
    void Synchronize(const std::function<void()>& task);

    BoardLinks links_;
    threads::ThreadHost* host_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool suspended_ = true;
    bool terminating_ = false;
    bool finished_ = false;
    std::uint64_t wakeCount_ = 0;
    bool waitingForChange_ = false;
    std::atomic<long> threadId_{0};
    std::atomic<std::uint64_t> passes_{0};
    std::atomic<bool> terminatingFlag_{false};

    std::thread thread_;
};

} // namespace velm::chess
