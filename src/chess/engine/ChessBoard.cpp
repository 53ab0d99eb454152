/*
 * Holds one board's game state and drives its engine thread, which reaches the board only through
 * three links run on the board's thread: EngineView for a snapshot, ApplyMove to play a found
 * move, and EngineDone after each pass. Setters of the squares, side to move, en-passant square
 * and computer sides stop the engine first. EngineDone parks the thread after every pass and lets
 * it go on unless a stop was requested. With CustomEngine set, StartThinking asks OnCalculateMove
 * instead of resuming the thread.
 */
#include "chess/engine/ChessBoard.h"

#include "chess/engine/Piece.h"

#include <algorithm>

namespace velm::chess {

TChessBoard::TChessBoard() {
    ResetBoard();
    // The thread starts parked, so no link runs before the board is built; host_ is the board's
    // own queue until SetEngineHost.
    engine_ =
        std::make_unique<TChessThread>(TChessThread::BoardLinks{[this] { return EngineView(); },
                                                                [this](Square oldSq, Square newSq) {
                                                                    return ApplyMove(oldSq, newSq);
                                                                },
                                                                [this] {
                                                                    EngineDone();
                                                                }},
                                       *host_);
}

TChessBoard::~TChessBoard() {
    engine_->Terminate();
}

std::string TChessBoard::Position() const {
    return ReadPosition(board_);
}

void TChessBoard::SetPosition(std::string_view text) {
    StopThinking();
    WritePosition(board_, text);
    if (painter_ != nullptr) {
        painter_->Paint();
    }
}

void TChessBoard::SetWhiteToMove(bool value) {
    StopThinking();
    whiteToMove_ = value;
}

void TChessBoard::SetEnPassant(Square value) {
    // Only the squares a double step can skip.
    const int s = ToIndex(value);
    if ((s >= ToIndex(Square::A6) && s <= ToIndex(Square::H6)) ||
        (s >= ToIndex(Square::A3) && s <= ToIndex(Square::H3))) {
        StopThinking();
        enPassant_ = value;
    }
}

void TChessBoard::SetComputerPlaysWhite(bool value) {
    StopThinking();
    computerPlaysWhite_ = value;
    StartThinking();
}

void TChessBoard::SetComputerPlaysBlack(bool value) {
    StopThinking();
    computerPlaysBlack_ = value;
    StartThinking();
}

void TChessBoard::SetSearchDepth(int value) {
    // Example: 0 becomes 1 and 12 becomes 8; the next EngineView carries the new depth, while a
    // running search keeps its own.
    searchDepth_ = std::clamp(value, 1, 8);
}

void TChessBoard::SetThinkingPriority(TThreadPriority value) {
    thinkingPriority_ = value;
    // A search under way takes the new priority at once.
    if (engine_) {
        engine_->SetPriority(value);
    }
}

bool TChessBoard::Thinking() const {
    return engine_ && engine_->ThinkingFlag;
}

char TChessBoard::PieceAt(Square square) const {
    return IsOnBoard(square) ? board_[ToIndex(square)] : Empty;
}

void TChessBoard::NewGame() {
    ResetBoard();
    if (painter_ != nullptr) {
        painter_->Paint();
    }
}

void TChessBoard::ResetBoard() {
    StopThinking();
    LoadStartPosition(board_);
    whiteToMove_ = true;
    currentMove_ = 1;
    enPassant_ = Square::None;
    castlingAllowed_ = CastleSet::All();
    // Positions of an earlier game must not count as repetitions in this one.
    history_.Clear();
}

bool TChessBoard::ComputerToMove() const {
    return (computerPlaysWhite_ && whiteToMove_) || (computerPlaysBlack_ && !whiteToMove_);
}

TChessThread::BoardState TChessBoard::EngineView() const {
    TChessThread::BoardState state;
    state.computerToMove = ComputerToMove();
    // board_ counts squares from 1, so index 0 is skipped.
    std::copy(board_.begin() + 1, board_.begin() + 1 + SquareCount, state.squares.begin());
    state.whiteToMove = whiteToMove_;
    state.castling = castlingAllowed_;
    state.enPassant = enPassant_;
    state.searchDepth = searchDepth_;
    state.priority = thinkingPriority_;
    return state;
}

void TChessBoard::StopThinking() {
    // Before the constructor has made the thread, ResetBoard stops nothing.
    if (!customEngine_ && engine_ && !gameEndGuard_) {
        engine_->StopRequested = true;
        engine_->Wake();
        // EngineDone, which parks the thread, runs only through the host, so this loop must serve
        // messages. StopRequested also frees a thread that is waiting for a change, so it finishes
        // its pass.
        while (!engine_->Suspended()) {
            host_->ProcessMessages();
        }
    }
    enginePaused_ = true;
}

void TChessBoard::StartThinking() {
    if (!customEngine_) {
        if (engine_) {
            engine_->StopRequested = false;
            // The engine's own pass ending is no reason to look at an unchanged board again.
            engine_->Resume(!inEngineDone_);
        }
        return;
    }
    // enginePaused_ is cleared by MakeMove, not here, so a paused custom engine is asked again
    // only after a user move.
    if (!ComputerToMove() || !OnCalculateMove || enginePaused_) {
        return;
    }
    Square oldSq = Square::None;
    Square newSq = Square::None;
    OnCalculateMove(*this, oldSq, newSq);
    // The handler may itself call StopThinking, which sets enginePaused_; its squares are then not
    // played.
    if (!enginePaused_ && !ApplyMove(oldSq, newSq) && OnCalculationFailed) {
        OnCalculationFailed(*this, oldSq, newSq);
    }
}

void TChessBoard::EngineDone() {
    engine_->ThinkingFlag = false;
    engine_->Suspend();
    // After StopThinking the thread stays parked, which ends StopThinking's wait. Otherwise
    // inEngineDone_ keeps Resume from counting a wake, so a thread with nothing to play waits for
    // a change.
    if (!engine_->StopRequested) {
        inEngineDone_ = true;
        StartThinking();
        inEngineDone_ = false;
    }
}

void TChessBoard::PollCustomEngine() {
    if (!enginePaused_ && customEngine_ && ComputerToMove()) {
        StartThinking();
    }
}

void TChessBoard::SetEngineHost(threads::ThreadHost& host) {
    host_ = &host;
    engine_->SetHost(host);
}

int TChessBoard::ProcessEngineMessages(std::chrono::milliseconds timeout) {
    // Serves only the board's own queue, not a host installed by SetEngineHost.
    return queue_.ProcessPending(timeout);
}

} // namespace velm::chess
