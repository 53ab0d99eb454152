#pragma once
// Board squares: one byte, rank 8 first, each rank from file a to file h.

#include <cstdint>

namespace velm::chess {

// None is "no square": an empty en-passant square or a point off the board.
enum class Square : std::uint8_t {
    None = 0,
    // clang-format off
    A8, B8, C8, D8, E8, F8, G8, H8,
    A7, B7, C7, D7, E7, F7, G7, H7,
    A6, B6, C6, D6, E6, F6, G6, H6,
    A5, B5, C5, D5, E5, F5, G5, H5,
    A4, B4, C4, D4, E4, F4, G4, H4,
    A3, B3, C3, D3, E3, F3, G3, H3,
    A2, B2, C2, D2, E2, F2, G2, H2,
    A1, B1, C1, D1, E1, F1, G1, H1,
    // clang-format on
};

inline constexpr int SquareCount = 64;

constexpr int ToIndex(Square s) {
    return static_cast<int>(s);
}
constexpr Square ToSquare(int index) {
    return static_cast<Square>(index);
}
constexpr bool IsOnBoard(int index) {
    return index >= 1 && index <= SquareCount;
}
constexpr bool IsOnBoard(Square s) {
    return IsOnBoard(ToIndex(s));
}

// File 1 is file a, rank 1 is White's back rank.
constexpr int FileOf(int s) {
    return ((s - 1) % 8) + 1;
}
constexpr int RankOf(int s) {
    return 8 - ((s - 1) / 8);
}

// The square at file f and rank r, or 0 (None) when either lies off the board.
constexpr int SquareAt(int f, int r) {
    if (f < 1 || f > 8 || r < 1 || r > 8) {
        return 0;
    }
    return (8 - r) * 8 + f;
}

} // namespace velm::chess
