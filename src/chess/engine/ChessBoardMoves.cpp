// TChessBoard: judging moves and playing them, with the events of each move in a fixed order.

#include "chess/engine/ChessBoard.h"

#include "chess/engine/Castling.h"
#include "chess/engine/MoveRules.h"
#include "chess/engine/Piece.h"

#include <utility>

namespace velm::chess {

namespace {

// A handler may reassign its own event while it runs, so it is called through a copy.
template <typename Event, typename... Args> void Raise(const Event& event, Args&&... args) {
    if (event) {
        Event handler = event;
        handler(std::forward<Args>(args)...);
    }
}

RulesState StateOf(const TChessBoard& board) {
    return RulesState{board.Board(), board.WhiteToMove(), board.CastlingAllowed(),
                      board.EnPassant()};
}

int MaterialValue(char upper) {
    switch (upper) {
    case 'R':
    case 'Q':
    case 'P':
        return 5;
    case 'B':
        return 3;
    case 'N':
        return 2;
    default:
        return 0;
    }
}

bool IsPromotionLetter(char upper) {
    return upper == 'Q' || upper == 'R' || upper == 'B' || upper == 'N';
}

} // namespace

bool TChessBoard::IsLegalMove(Square oldSq, Square newSq) const {
    // Every test is free of side effects, so the cheap board tests go before the walk over
    // History without changing the answer.
    return MoveFollowsRules(StateOf(*this), oldSq, newSq) && !IsThreefoldRepetition();
}

bool TChessBoard::WhiteKingAttacked(Square oldSq, Square newSq) const {
    return velm::chess::WhiteKingAttacked(board_, oldSq, newSq);
}

bool TChessBoard::BlackKingAttacked(Square oldSq, Square newSq) const {
    return velm::chess::BlackKingAttacked(board_, oldSq, newSq);
}

bool TChessBoard::HasLegalMove() const {
    if (IsThreefoldRepetition()) {
        return false;
    }
    const RulesState state = StateOf(*this);
    const PieceColor mover = whiteToMove_ ? PieceColor::White : PieceColor::Black;
    for (int from = 1; from <= SquareCount; ++from) {
        if (ColorOf(board_[from]) != mover) {
            continue;
        }
        for (int to = 1; to <= SquareCount; ++to) {
            if (MoveFollowsRules(state, ToSquare(from), ToSquare(to))) {
                return true;
            }
        }
    }
    return false;
}

bool TChessBoard::IsThreefoldRepetition() const {
    return history_.IsThreefold(currentMove_, whiteToMove_);
}

bool TChessBoard::MakeMove(Square oldSq, Square newSq) {
    StopThinking();
    const bool played = ApplyMove(oldSq, newSq);
    enginePaused_ = false;
    StartThinking();
    return played;
}

bool TChessBoard::ApplyMove(Square oldSq, Square newSq) {
    gameEndGuard_ = false;
    if (!IsLegalMove(oldSq, newSq)) {
        return false;
    }
    const Square enPassantBefore = enPassant_;
    history_.WriteDeparture(currentMove_, whiteToMove_,
                            MoveInfo{Position(), castlingAllowed_, oldSq, newSq, enPassant_});

    const int from = ToIndex(oldSq);
    const int to = ToIndex(newSq);
    if (painter_ != nullptr) {
        painter_->DrawSquare(oldSq);
        painter_->DrawBoardLines();
        // A move the user has just dragged is already where the user dropped it.
        if (animateMoves_ && !(oldSq == dragOrigin_ && newSq == dragTarget_)) {
            painter_->AnimateMove(oldSq, newSq, animationDelay_);
        }
    }
    const char captured = board_[to];
    board_[to] = board_[from];
    board_[from] = Empty;
    RedrawSquare(to);

    if (!whiteToMove_) {
        ++currentMove_;
    }
    whiteToMove_ = !whiteToMove_;
    Raise(OnLegalMove, *this, oldSq, newSq);
    if (captured != Empty) {
        Raise(OnCapture, *this, oldSq, newSq, captured);
    }

    if ((board_[to] == 'P' || board_[to] == 'p') && (RankOf(to) == 8 || RankOf(to) == 1)) {
        Promote(oldSq, newSq);
    }
    TakeEnPassantVictim(oldSq, newSq, enPassantBefore);

    const char moved = board_[to];
    if ((moved == 'P' && RankOf(from) == 2 && RankOf(to) == 4) ||
        (moved == 'p' && RankOf(from) == 7 && RankOf(to) == 5)) {
        enPassant_ = ToSquare((from + to) / 2);
    } else {
        enPassant_ = Square::None;
    }
    PlaceCastlingRook(oldSq, newSq);
    DropCastlingRights(oldSq);

    // Judged on the board as the move has left it, so that a castling rook or the square a
    // pawn taken en passant has left can give check, and mate.
    const bool check = WhiteKingAttacked(newSq, newSq) || BlackKingAttacked(newSq, newSq);

    const bool moves = HasLegalMove();
    bool drawn = false;
    if (check) {
        Raise(OnCheck, *this, oldSq, newSq);
        if (!moves && OnMate) {
            gameEndGuard_ = true;
            Raise(OnMate, *this, oldSq, newSq);
        }
    } else if (!moves) {
        Raise(OnStaleMate, *this, oldSq, newSq);
        drawn = true;
    }
    if (LacksMatingMaterial()) {
        Raise(OnNoMatingMaterial, *this);
        drawn = true;
    }
    history_.WriteArrival(currentMove_, whiteToMove_, Position(), castlingAllowed_, enPassant_);
    if (IsThreefoldRepetition()) {
        Raise(OnThreefoldPosition, *this);
        drawn = true;
    }
    if (drawn && OnDraw) {
        gameEndGuard_ = true;
        Raise(OnDraw, *this);
    }
    Raise(OnPaint, *this);
    // An engine waiting for its turn looks again.
    engine_->Wake();
    return true;
}

void TChessBoard::RedrawSquare(int square) {
    if (painter_ == nullptr) {
        return;
    }
    painter_->DrawSquare(ToSquare(square));
    painter_->DrawBoardLines();
    if (board_[square] != Empty) {
        painter_->DrawPiece(ToSquare(square), board_[square]);
    }
}

void TChessBoard::Promote(Square oldSq, Square newSq) {
    Raise(OnPromotion, *this, oldSq, newSq, promotionPiece_);
    // A handler may leave any byte; only a queen, rook, bishop or knight may land on the
    // board, so anything else promotes to a queen.
    char upper = ToUpper(promotionPiece_);
    if (!IsPromotionLetter(upper)) {
        upper = 'Q';
    }
    const int to = ToIndex(newSq);
    board_[to] = RankOf(to) == 8 ? upper : static_cast<char>(upper + 32);
    RedrawSquare(to);
}

void TChessBoard::TakeEnPassantVictim(Square oldSq, Square newSq, Square enPassantBefore) {
    // The victim must be the opponent's pawn: an en-passant square left over from an earlier
    // position written by hand must not take an unrelated piece (or nothing) off the board.
    const int victim = EnPassantVictim(board_, board_[ToIndex(newSq)], newSq, enPassantBefore);
    if (victim == 0) {
        return;
    }
    Raise(OnCapture, *this, oldSq, newSq, board_[victim]);
    board_[victim] = Empty;
    RedrawSquare(victim);
}

void TChessBoard::PlaceCastlingRook(Square oldSq, Square newSq) {
    for (const CastlingMove& m : CastlingMoves) {
        const char king = m.white ? 'K' : 'k';
        if (board_[ToIndex(newSq)] != king || oldSq != m.kingFrom || newSq != m.kingTo) {
            continue;
        }
        board_[ToIndex(m.rookTo)] = m.white ? 'R' : 'r';
        board_[ToIndex(m.rookFrom)] = Empty;
        RedrawSquare(ToIndex(m.rookTo));
        RedrawSquare(ToIndex(m.rookFrom));
        Raise(OnCastle, *this, oldSq, newSq);
        return;
    }
}

void TChessBoard::DropCastlingRights(Square oldSq) {
    // Only the square a piece leaves counts; a captured rook leaves its right in place,
    // and castling then fails because the rook square is not a rook.
    castlingAllowed_ = CastleSet::FromBits(castlingAllowed_.Bits() & ~RightsLostAt(oldSq).Bits());
}

bool TChessBoard::LacksMatingMaterial() const {
    int white = 0;
    int black = 0;
    for (int s = 1; s <= SquareCount; ++s) {
        const char c = board_[s];
        if (c >= 'A' && c <= 'Z') {
            white += MaterialValue(c);
        } else if (c >= 'a' && c <= 'z') {
            black += MaterialValue(ToUpper(c));
        }
    }
    return white < 5 && black < 5;
}

} // namespace velm::chess
