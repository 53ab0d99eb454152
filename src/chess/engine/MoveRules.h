#pragma once
// The move rules, as pure functions of the board array and the game state around it.

#include "chess/engine/CastleSet.h"
#include "chess/engine/Position.h"
#include "chess/engine/Square.h"

namespace velm::chess {

struct RulesState {
    const BoardArray& board;
    bool whiteToMove;
    CastleSet castling;
    Square enPassant;
};

// Is that king attacked once the one piece on oldSq stands on newSq? Nothing else moves: a
// pawn taken en passant and a castling rook stay put. oldSq = newSq tests the board as it
// is, and so does a square off the board. A board without a white king answers false; one
// without a black king answers true (a side without a king counts as attacked).
bool WhiteKingAttacked(const BoardArray& board, Square oldSq, Square newSq);
bool BlackKingAttacked(const BoardArray& board, Square oldSq, Square newSq);

// The square of the pawn a pawn move to newSq takes en passant, or 0 when it takes none:
// mover is the letter of the moving pawn, and the victim must be the other side's pawn
// beside the square the move lands on.
int EnPassantVictim(const BoardArray& board, char mover, Square newSq, Square enPassant);

// Every condition of a legal move except the repetition rule, which needs the game history.
// The mover's king is judged on the board as the move leaves it, a pawn taken en passant
// included.
bool MoveFollowsRules(const RulesState& state, Square oldSq, Square newSq);

} // namespace velm::chess
