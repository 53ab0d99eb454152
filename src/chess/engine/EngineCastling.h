#pragma once
// The castling table in engine squares (a8 = 0), and what follows from it: the rights mask
// of each square, and the castling move by the king's destination.

#include "chess/engine/Castling.h"
#include "chess/engine/EngineBits.h"
#include "chess/engine/EngineTables.h"

#include <array>
#include <cstdint>

namespace velm::chess::engine {

constexpr int EngineSquare(Square s) {
    return ToIndex(s) - 1;
}

struct EngineCastlingMove {
    int right; // the right's bit in EngineBoard::castle
    int kingFrom, kingTo, rookFrom, rookTo;
    std::uint64_t mustBeEmpty;
    // Besides the king's own square, which the test for check covers.
    int crossed, destination;
};

constexpr std::array<EngineCastlingMove, 4> MakeEngineCastlingMoves() {
    std::array<EngineCastlingMove, 4> moves{};
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const CastlingMove& m = CastlingMoves[i];
        std::uint64_t empty = 0;
        for (Square s : m.mustBeEmpty) {
            if (s != Square::None) {
                empty |= Bit(EngineSquare(s));
            }
        }
        moves[i] = {CastleSet{m.right}.Bits(),     EngineSquare(m.kingFrom),
                    EngineSquare(m.kingTo),        EngineSquare(m.rookFrom),
                    EngineSquare(m.rookTo),        empty,
                    EngineSquare(m.mustBeSafe[1]), EngineSquare(m.mustBeSafe[2])};
    }
    return moves;
}
inline constexpr std::array<EngineCastlingMove, 4> EngineCastlingMoves = MakeEngineCastlingMoves();

// The castling move whose king lands on the square, -1 for other squares.
constexpr std::array<int, 64> MakeCastlingByKingTo() {
    std::array<int, 64> index{};
    index.fill(-1);
    for (std::size_t i = 0; i < EngineCastlingMoves.size(); ++i) {
        index[EngineCastlingMoves[i].kingTo] = static_cast<int>(i);
    }
    return index;
}
inline constexpr std::array<int, 64> CastlingByKingTo = MakeCastlingByKingTo();

// The rights that survive a move from or to each square.
constexpr SquareTable MakeCastleMask() {
    SquareTable mask{};
    for (int s = 0; s < 64; ++s) {
        mask[s] = 15 & ~RightsLostAt(ToSquare(s + 1)).Bits();
    }
    return mask;
}
inline constexpr SquareTable CastleMask = MakeCastleMask();

} // namespace velm::chess::engine
