#pragma once
// The four castling moves: where king and rook stand and where they go, the right each
// needs, and the squares that must be empty and must not be attacked. The board's rules,
// its rook placement and rights bookkeeping, and the engine all read this one table.

#include "chess/engine/CastleSet.h"
#include "chess/engine/Square.h"

#include <array>

namespace velm::chess {

struct CastlingMove {
    CanStillCastle right;
    bool white;
    Square kingFrom, kingTo;
    Square rookFrom, rookTo;
    std::array<Square, 3> mustBeEmpty; // None where fewer than three
    // The king's square, the square it crosses and its destination, in that order.
    std::array<Square, 3> mustBeSafe;
};

// In the order of the rights' bits: White's king side, White's queen side, then Black's.
inline constexpr std::array<CastlingMove, 4> CastlingMoves = {{
    {CanStillCastle::WhiteKingSide,
     true,
     Square::E1,
     Square::G1,
     Square::H1,
     Square::F1,
     {Square::F1, Square::G1, Square::None},
     {Square::E1, Square::F1, Square::G1}},
    {CanStillCastle::WhiteQueenSide,
     true,
     Square::E1,
     Square::C1,
     Square::A1,
     Square::D1,
     {Square::B1, Square::C1, Square::D1},
     {Square::E1, Square::D1, Square::C1}},
    {CanStillCastle::BlackKingSide,
     false,
     Square::E8,
     Square::G8,
     Square::H8,
     Square::F8,
     {Square::F8, Square::G8, Square::None},
     {Square::E8, Square::F8, Square::G8}},
    {CanStillCastle::BlackQueenSide,
     false,
     Square::E8,
     Square::C8,
     Square::A8,
     Square::D8,
     {Square::B8, Square::C8, Square::D8},
     {Square::E8, Square::D8, Square::C8}},
}};

constexpr bool CastlingMovesFollowRightBits() {
    for (std::size_t i = 0; i < CastlingMoves.size(); ++i) {
        if (CastleSet{CastlingMoves[i].right}.Bits() != (1u << i)) {
            return false;
        }
    }
    return true;
}
static_assert(CastlingMovesFollowRightBits());

// The rights a move from or to this square gives up for good: those whose king or rook
// starts there.
constexpr CastleSet RightsLostAt(Square s) {
    CastleSet lost;
    for (const CastlingMove& m : CastlingMoves) {
        if (m.kingFrom == s || m.rookFrom == s) {
            lost.Include(m.right);
        }
    }
    return lost;
}

} // namespace velm::chess
