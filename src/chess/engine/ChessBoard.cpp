#include "chess/engine/ChessBoard.h"

#include "chess/engine/Piece.h"

#include <algorithm>

namespace velm::chess {

TChessBoard::TChessBoard() {
    ResetBoard();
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
    searchDepth_ = std::clamp(value, 1, 8);
}

void TChessBoard::SetThinkingPriority(TThreadPriority value) {
    // The engine thread, once there is one, takes the new priority at once.
    thinkingPriority_ = value;
}

bool TChessBoard::Thinking() const {
    return false;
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

void TChessBoard::StopThinking() {
    enginePaused_ = true;
}

void TChessBoard::StartThinking() {
}

} // namespace velm::chess
