#pragma once
// Small square and bitboard helpers the engine's files share. Engine squares run 0..63 from
// a8 to h1; bit s of a square set is engine square s.

#include "chess/engine/EngineTables.h"

#include <bit>
#include <cstdint>

namespace velm::chess::engine {

constexpr int File(int s) {
    return s & 7;
}

constexpr std::uint64_t Bit(int s) {
    return std::uint64_t{1} << s;
}

// The square one mailbox step away, or -1 off the board.
constexpr int Step(int s, int offset) {
    return Mailbox[Mailbox64[s] + offset];
}

// A pawn's step forward: White moves towards rank 8, the low squares.
inline constexpr int PawnForward[2] = {-8, 8};

// Calls f(square) for each set bit, lowest square first.
template <class F> inline void ForEachSquare(std::uint64_t bits, F f) {
    while (bits != 0) {
        f(std::countr_zero(bits));
        bits &= bits - 1;
    }
}

} // namespace velm::chess::engine
