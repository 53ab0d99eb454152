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

// Every condition of a legal move except the repetition rule, which needs the game history.
bool MoveFollowsRules(const RulesState& state, Square oldSq, Square newSq);

} // namespace velm::chess
