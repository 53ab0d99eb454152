/*
 * Runs the engine's search loop on its own thread and coordinates it with the board's thread
 * through one mutex and condition variable. The board parks and releases it with Suspend and
 * Resume, bumps a wake counter with Wake, and ends it with Terminate. Each pass reads the board,
 * searches, hands back the move and reports done, every hand-off going through the host's
 * Synchronize. A pass with nothing to play makes the thread wait until the wake count differs from
 * the one it saw.
 */
#include "chess/engine/ChessThread.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace velm::chess {

TChessThread::TChessThread(BoardLinks links, threads::ThreadHost& host)
    : links_(std::move(links)), host_(&host) {
    // Run blocks at once, since suspended_ starts true.
    thread_ = std::thread([this] { Run(); });
}

TChessThread::~TChessThread() {
    Terminate();
}

void TChessThread::Resume(bool wake) {
    std::lock_guard lock(mutex_);
    suspended_ = false;
    if (wake) {
        ++wakeCount_;
    }
    changed_.notify_all();
}

void TChessThread::Suspend() {
    std::lock_guard lock(mutex_);
    suspended_ = true;
    // Parked now, whatever it was waiting for.
    waitingForChange_ = false;
}

bool TChessThread::Suspended() const {
    std::lock_guard lock(mutex_);
    return suspended_;
}

bool TChessThread::WaitingForChange() const {
    std::lock_guard lock(mutex_);
    return waitingForChange_;
}

void TChessThread::Wake() {
    std::lock_guard lock(mutex_);
    ++wakeCount_;
    changed_.notify_all();
}

void TChessThread::SetHost(threads::ThreadHost& host) {
    std::lock_guard lock(mutex_);
    host_ = &host;
}

void TChessThread::SetPriority(TThreadPriority priority) {
    ApplyThreadPriority(threadId_.load(), priority);
}

void TChessThread::Terminate() {
    if (!thread_.joinable()) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        terminating_ = true;
        // terminatingFlag_ is atomic so Synchronize can test it without the mutex; from here on no
        // hand-off touches the board.
        terminatingFlag_ = true;
        StopRequested = true;
        changed_.notify_all();
    }
    // The thread may be waiting inside a hand-off: serve it until the thread has left.
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (finished_) {
                break;
            }
        }
        // Without serving the host, a thread blocked in a hand-off would never return, and join
        // would wait forever.
        host_->ProcessMessages();
    }
    thread_.join();
}

void TChessThread::Synchronize(const std::function<void()>& task) {
    host_->Synchronize([&] {
        if (!terminatingFlag_.load()) {
            task();
        }
    });
}

void TChessThread::Run() {
    threadId_ = static_cast<long>(::syscall(SYS_gettid));
    std::uint64_t seen = 0;
    bool waitForChange = false;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            const auto mayRun = [&] {
                return terminating_ ||
                       (!suspended_ && (!waitForChange || wakeCount_ != seen || StopRequested));
            };
            while (!mayRun()) {
                // Unless parked, what it waits for is a change.
                waitingForChange_ = !suspended_;
                changed_.wait(lock);
            }
            waitingForChange_ = false;
            if (terminating_) {
                finished_ = true;
                // Terminate may be waiting in the host's message loop for this.
                host_->Wake();
                return;
            }
        }
        waitForChange = false;
        ++passes_;

        BoardState state;
        Synchronize([&] {
            state = links_.ReadBoard();
            std::lock_guard lock(mutex_);
            // Recorded inside the same hand-off as the read, so a Wake after this snapshot counts
            // as a change and a Wake before it does not.
            seen = wakeCount_;
        });
        if (state.computerToMove) {
            SetPriority(state.priority);
            ThinkingFlag = true;
            Think({std::string_view(state.squares.data(), state.squares.size()), state.whiteToMove,
                   state.castling, state.enPassant, state.searchDepth});
            if (!StopRequested) {
                ThinkingFlag = false;
                const engine::EngineMove move = BestMove();
                bool played = false;
                Synchronize([&] {
                    // Engine squares count from 0 and board indices from 1, so engine square 0
                    // becomes index 1.
                    played = links_.MoveFound(ToSquare(move.From() + 1), ToSquare(move.To() + 1));
                });
                // A refused move would be found again from the same position.
                waitForChange = !played;
            }
        } else {
            waitForChange = true;
        }
        Synchronize([&] { links_.Done(); });
    }
}

} // namespace velm::chess
