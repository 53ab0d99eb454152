// EngineBoard: whether a square is attacked, and whether a side's king is.

#include "chess/engine/EngineAttackTables.h"
#include "chess/engine/EngineBits.h"
#include "chess/engine/EngineBoard.h"

namespace velm::chess::engine {

int EngineBoard::KingSquare(int c) const {
    if (kingCount_[c] == 1) {
        return kingSquare_[c];
    }
    for (int s = 0; s < 64; ++s) {
        if (piece[s] == King && colour[s] == c) {
            return s;
        }
    }
    return -1;
}

bool EngineBoard::InCheck(int c) const {
    const int k = KingSquare(c);
    return k != -1 && Attacked(k, 1 - c);
}

bool EngineBoard::Attacked(int square, int by) const {
    // Looks outward from the square: whatever reaches it along a line reaches it back.
    const auto& own = pieces_[by];
    if ((PawnAttackers[by][square] & own[Pawn]) != 0 || (KnightSteps[square] & own[Knight]) != 0 ||
        (KingSteps[square] & own[King]) != 0) {
        return true;
    }
    const std::uint64_t diagonal = own[Bishop] | own[Queen];
    const std::uint64_t straight = own[Rook] | own[Queen];
    // Most squares have no slider of that colour on any of their lines at all.
    if ((DiagonalLines[square] & diagonal) == 0 && (StraightLines[square] & straight) == 0) {
        return false;
    }
    const std::uint64_t occupied = occupied_[White] | occupied_[Black];
    for (int ray = 0; ray < 8; ++ray) {
        const std::uint64_t sliders = IsDiagonal(ray) ? diagonal : straight;
        const std::uint64_t line = Rays[ray][square];
        if ((line & sliders) == 0) {
            continue;
        }
        const std::uint64_t blockers = line & occupied;
        const int first =
            RunsUp(ray) ? std::countr_zero(blockers) : 63 - std::countl_zero(blockers);
        if ((sliders & Bit(first)) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace velm::chess::engine
