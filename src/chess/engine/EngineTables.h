/*
 * Constant tables for the engine: per-square scores in engine square order, and the geometry
 * needed to step pieces around the board. Mailbox64 turns a square 0..63 into an index on a 10x12
 * padded board, and Mailbox turns a padded index back into a square, or into -1 for padding.
 * Adding an Offsets step to a padded index and looking the result up in Mailbox therefore gives
 * the landing square or -1 off the board. Offsets, OffsetCount, Slide and PieceValue are all
 * indexed by PieceType.
 */
#pragma once
// The engine's constant tables. Engine squares run 0..63 from a8 to h1 (rank 8 first), so
// every table is written rank 8 first, files a to h.

#include <array>

namespace velm::chess::engine {

using SquareTable = std::array<int, 64>;

// These values index the six-entry arrays below, so NoPiece (6) lies one past their end.
enum PieceType : int {
    Pawn = 0,
    Knight = 1,
    Bishop = 2,
    Rook = 3,
    Queen = 4,
    King = 5,
    NoPiece = 6
};
// NoColour shares the value 6 with NoPiece.
enum Colour : int { White = 0, Black = 1, NoColour = 6 };

// clang-format off
inline constexpr SquareTable PawnTable = {
     0,  0,  0,   0,   0,  0,  0, 0,
     5, 10, 15,  20,  20, 15, 10, 5,
     4,  8, 12,  16,  16, 12,  8, 4,
     3,  6,  9,  12,  12,  9,  6, 3,
     2,  4,  6,   8,   8,  6,  4, 2,
     1,  2,  3,   4,   4,  3,  2, 1,
     0,  0,  0, -20, -20,  0,  0, 0,
     0,  0,  0,   0,   0,  0,  0, 0,
};

// Nonzero only on files f to h of ranks 4, 3 and 2, rising 5, 10, 20 toward rank 2.
inline constexpr SquareTable KingSideShield = {
    0, 0, 0, 0, 0,  0,  0,  0,
    0, 0, 0, 0, 0,  0,  0,  0,
    0, 0, 0, 0, 0,  0,  0,  0,
    0, 0, 0, 0, 0,  0,  0,  0,
    0, 0, 0, 0, 0,  5,  5,  5,
    0, 0, 0, 0, 0, 10, 10, 10,
    0, 0, 0, 0, 0, 20, 20, 20,
    0, 0, 0, 0, 0,  0,  0,  0,
};

// The same pattern as KingSideShield, placed on files a to c.
inline constexpr SquareTable QueenSideShield = {
     0,  0,  0, 0, 0, 0, 0, 0,
     0,  0,  0, 0, 0, 0, 0, 0,
     0,  0,  0, 0, 0, 0, 0, 0,
     0,  0,  0, 0, 0, 0, 0, 0,
     5,  5,  5, 0, 0, 0, 0, 0,
    10, 10, 10, 0, 0, 0, 0, 0,
    20, 20, 20, 0, 0, 0, 0, 0,
     0,  0,  0, 0, 0, 0, 0, 0,
};

// The centre four squares score 10 and the outer ring -10, with the whole first rank (the last
// row) at -20.
inline constexpr SquareTable MinorTable = {
    -10, -10, -10, -10, -10, -10, -10, -10,
    -10,   0,   0,   0,   0,   0,   0, -10,
    -10,   0,   5,   5,   5,   5,   0, -10,
    -10,   0,   5,  10,  10,   5,   0, -10,
    -10,   0,   5,  10,  10,   5,   0, -10,
    -10,   0,   5,   5,   5,   5,   0, -10,
    -10,   0,   0,   0,   0,   0,   0, -10,
    -20, -20, -20, -20, -20, -20, -20, -20,
};

// Ranks 8 to 3 all score -40 and rank 2 scores -20; on rank 1, c1 and g1 score highest at 10.
inline constexpr SquareTable KingMiddleTable = {
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -20, -20, -20, -20, -20, -20, -20, -20,
    -10,   0,  10, -20,   0, -20,  10,   0,
};

// Rises from -5 on the border to 10 on the centre four squares.
inline constexpr SquareTable KingEndTable = {
    -5, -5, -5, -5, -5, -5, -5, -5,
    -5,  0,  0,  0,  0,  0,  0, -5,
    -5,  0,  5,  5,  5,  5,  0, -5,
    -5,  0,  5, 10, 10,  5,  0, -5,
    -5,  0,  5, 10, 10,  5,  0, -5,
    -5,  0,  5,  5,  5,  5,  0, -5,
    -5,  0,  0,  0,  0,  0,  0, -5,
    -5, -5, -5, -5, -5, -5, -5, -5,
};

// Twelve rows of ten: two padding rows above and below the board and one padding column on each
// side, all -1, so even a knight's two-rank jump from an edge square lands on padding.
inline constexpr std::array<int, 120> Mailbox = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1,  0,  1,  2,  3,  4,  5,  6,  7, -1,
    -1,  8,  9, 10, 11, 12, 13, 14, 15, -1,
    -1, 16, 17, 18, 19, 20, 21, 22, 23, -1,
    -1, 24, 25, 26, 27, 28, 29, 30, 31, -1,
    -1, 32, 33, 34, 35, 36, 37, 38, 39, -1,
    -1, 40, 41, 42, 43, 44, 45, 46, 47, -1,
    -1, 48, 49, 50, 51, 52, 53, 54, 55, -1,
    -1, 56, 57, 58, 59, 60, 61, 62, 63, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
};

// The steps are padded indices, so ±1 is one file and ±10 is one rank; for example -21 is two
// ranks toward rank 8 and one file toward a. The pawn row is empty, and bishop and rook use only
// their first four entries, matching OffsetCount.
inline constexpr std::array<std::array<int, 8>, 6> Offsets = {{
    {0, 0, 0, 0, 0, 0, 0, 0},
    {-21, -19, -12, -8, 8, 12, 19, 21},
    {-11, -9, 9, 11, 0, 0, 0, 0},
    {-10, -1, 1, 10, 0, 0, 0, 0},
    {-11, -10, -9, -1, 1, 9, 10, 11},
    {-11, -10, -9, -1, 1, 9, 10, 11},
}};
// clang-format on

inline constexpr std::array<int, 6> OffsetCount = {0, 8, 4, 4, 8, 8};
// Only bishop, rook and queen repeat their step; knight and king take it once.
inline constexpr std::array<bool, 6> Slide = {false, false, true, true, true, false};
inline constexpr std::array<int, 6> PieceValue = {100, 300, 300, 500, 900, 10000};

// Keeps the file and mirrors the rank: s = 8 (a7) gives (7 - 1) * 8 + 0 = 48 (a2). Applying it
// twice returns the original square.
constexpr SquareTable MakeFlipTable() {
    SquareTable t{};
    for (int s = 0; s < 64; ++s) {
        t[s] = (7 - s / 8) * 8 + s % 8;
    }
    return t;
}
inline constexpr SquareTable FlipTable = MakeFlipTable();

// s = 0 (a8) gives 21, the first cell past two padding rows and one padding column; s = 63 (h1)
// gives 21 + 70 + 7 = 98.
constexpr SquareTable MakeMailbox64() {
    SquareTable t{};
    for (int s = 0; s < 64; ++s) {
        t[s] = 21 + 10 * (s / 8) + s % 8;
    }
    return t;
}
inline constexpr SquareTable Mailbox64 = MakeMailbox64();

// Proves at compile time that Mailbox undoes Mailbox64 on all 64 squares, so an edit to either
// table that breaks the round trip fails the build.
constexpr bool MailboxMatchesMailbox64() {
    for (int s = 0; s < 64; ++s) {
        if (Mailbox[Mailbox64[s]] != s) {
            return false;
        }
    }
    return true;
}
static_assert(MailboxMatchesMailbox64());

} // namespace velm::chess::engine
