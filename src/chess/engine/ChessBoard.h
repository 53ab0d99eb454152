#pragma once
// The chess board component: the whole game state, the rules that change it, and the events
// that report each move. Everything runs on the thread that owns the board; handlers are
// called synchronously from inside the operation that raises them.

#include "chess/engine/BoardPainter.h"
#include "chess/engine/CastleSet.h"
#include "chess/engine/ChessEvents.h"
#include "chess/engine/ChessThread.h"
#include "chess/engine/MoveHistory.h"
#include "chess/engine/Position.h"
#include "chess/engine/Square.h"
#include "chess/engine/ThreadPriority.h"
#include "threads/QueuedThreadHost.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace velm::chess {

class TChessBoard {
public:
    TChessBoard();
    // Ends the engine thread, serving its pending hand-offs, before anything else goes.
    ~TChessBoard();
    TChessBoard(const TChessBoard&) = delete;
    TChessBoard& operator=(const TChessBoard&) = delete;

    // --- Properties. Setters never fail: they clamp or ignore what they cannot use. ---

    // The 64 characters of squares a8..h1. Writing changes only the squares (see
    // WritePosition) and repaints; side to move, move number, rights and History stay.
    std::string Position() const;
    void SetPosition(std::string_view text);

    bool WhiteToMove() const { return whiteToMove_; }
    void SetWhiteToMove(bool value);

    // Counts full moves from 1; only the game itself advances it, so writing is ignored.
    int CurrentMove() const { return currentMove_; }
    void SetCurrentMove(int) {}

    CastleSet CastlingAllowed() const { return castlingAllowed_; }
    void SetCastlingAllowed(CastleSet value) { castlingAllowed_ = value; }

    // Only a6..h6 and a3..h3 are accepted; anything else, None included, is ignored.
    Square EnPassant() const { return enPassant_; }
    void SetEnPassant(Square value);

    bool ComputerPlaysWhite() const { return computerPlaysWhite_; }
    void SetComputerPlaysWhite(bool value);
    bool ComputerPlaysBlack() const { return computerPlaysBlack_; }
    void SetComputerPlaysBlack(bool value);

    // Engine depth in plies, clamped to 1..8.
    int SearchDepth() const { return searchDepth_; }
    void SetSearchDepth(int value);

    TThreadPriority ThinkingPriority() const { return thinkingPriority_; }
    void SetThinkingPriority(TThreadPriority value);

    // Whether the engine is searching; read-only.
    bool Thinking() const;
    void SetThinking(bool) {}

    bool CustomEngine() const { return customEngine_; }
    void SetCustomEngine(bool value) { customEngine_ = value; }

    // Slide moves that were not just dragged by the user.
    bool AnimateMoves() const { return animateMoves_; }
    void SetAnimateMoves(bool value) { animateMoves_ = value; }
    int AnimationDelay() const { return animationDelay_; }
    void SetAnimationDelay(int value) { animationDelay_ = value; }

    // The letter a pawn becomes on the last rank, for both colours. Only an OnPromotion
    // handler changes it, and the change outlives the game.
    char PromotionPiece() const { return promotionPiece_; }

    const BoardArray& Board() const { return board_; }
    char PieceAt(Square square) const;
    const MoveHistory& History() const { return history_; }

    // --- Game operations. ---

    void NewGame();
    // Start position, White to move, move 1, no en-passant square, all castling rights,
    // empty History. Keeps PromotionPiece and the sides the computer plays.
    void ResetBoard();

    // A move made by the user: stops the engine, plays the move, lets the engine go on.
    bool MakeMove(Square oldSq, Square newSq);
    // Plays the move if it is legal and raises its events; an illegal move changes nothing
    // and raises nothing.
    bool ApplyMove(Square oldSq, Square newSq);

    bool IsLegalMove(Square oldSq, Square newSq) const;
    bool WhiteKingAttacked(Square oldSq, Square newSq) const;
    bool BlackKingAttacked(Square oldSq, Square newSq) const;
    bool HasLegalMove() const;
    // Once the current position has occurred twice before, no move is legal.
    bool IsThreefoldRepetition() const;

    // --- The engine, and seams for the view. ---

    // Halts the engine and waits, serving its hand-offs, until it is parked; a custom engine
    // is only paused. Must not be called from a handler of a move the engine plays, except
    // OnMate and OnDraw: the engine is waiting for that handler to return.
    void StopThinking();
    // Lets the engine play if it is the computer's turn; with a custom engine, asks it.
    void StartThinking();
    // Run through the host when the engine has finished a pass.
    void EngineDone();
    // The custom engine's poll: after each message the view handles and on its 500 ms timer.
    void PollCustomEngine();

    // How the engine thread reaches this board's thread; not owned, set while the engine is
    // parked. Until a view installs its own, the engine's calls wait in a queue of the board's
    // for ProcessEngineMessages (or StopThinking).
    void SetEngineHost(threads::ThreadHost& host);
    // Runs the engine's waiting hand-offs; waits up to the timeout when there are none.
    int ProcessEngineMessages(std::chrono::milliseconds timeout);
    TChessThread& EngineThread() { return *engine_; }

    bool EnginePaused() const { return enginePaused_; }
    // Set while an OnMate or OnDraw handler runs (and after it until the next move), so the
    // handler may stop the engine that is waiting for it.
    bool GameEndGuard() const { return gameEndGuard_; }

    // The squares of the user's last drag; a move over exactly these squares is not slid.
    Square DragOrigin() const { return dragOrigin_; }
    void SetDragOrigin(Square value) { dragOrigin_ = value; }
    Square DragTarget() const { return dragTarget_; }
    void SetDragTarget(Square value) { dragTarget_ = value; }

    // Not owned; null draws nothing.
    void SetPainter(BoardPainter* painter) { painter_ = painter; }

    // --- Events, each called only when assigned. ---
    TMoveEvent OnLegalMove;
    TMoveEvent OnCheck;
    TMoveEvent OnMate;
    TMoveEvent OnStaleMate;
    TMoveEvent OnCastle;
    TMoveEvent OnCalculationFailed;
    TNotifyEvent OnPaint;
    TNotifyEvent OnDraw;
    TNotifyEvent OnNoMatingMaterial;
    TNotifyEvent OnThreefoldPosition;
    TThinkEvent OnCalculateMove;
    TCaptureEvent OnCapture;
    TOneSquareEvent OnIllegalMove;
    TPromotionEvent OnPromotion;

private:
    void RedrawSquare(int square);
    void Promote(Square oldSq, Square newSq);
    void TakeEnPassantVictim(Square oldSq, Square newSq, Square enPassantBefore);
    void PlaceCastlingRook(Square oldSq, Square newSq);
    void DropCastlingRights(Square oldSq);
    bool LacksMatingMaterial() const;
    bool ComputerToMove() const;
    TChessThread::BoardState EngineView() const;

    BoardArray board_{};
    bool whiteToMove_ = true;
    int currentMove_ = 1;
    CastleSet castlingAllowed_ = CastleSet::All();
    Square enPassant_ = Square::None;
    MoveHistory history_;
    char promotionPiece_ = 'q';

    bool computerPlaysWhite_ = false;
    bool computerPlaysBlack_ = false;
    int searchDepth_ = 1;
    TThreadPriority thinkingPriority_ = TThreadPriority::tpNormal;
    bool customEngine_ = false;
    bool enginePaused_ = false;
    bool gameEndGuard_ = false;

    bool animateMoves_ = true;
    int animationDelay_ = 0;
    Square dragOrigin_ = Square::None;
    Square dragTarget_ = Square::None;
    BoardPainter* painter_ = nullptr;

    threads::QueuedThreadHost queue_;
    threads::ThreadHost* host_ = &queue_;
    bool inEngineDone_ = false;
    // Last, so that it is destroyed first, while everything it may call still exists.
    std::unique_ptr<TChessThread> engine_;
};

} // namespace velm::chess
