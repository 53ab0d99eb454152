#pragma once
// Square sets derived from the mailbox tables, so that attack tests and capture lines can
// be answered a whole line at a time. Bit s is engine square s.

#include "chess/engine/EngineBits.h"
#include "chess/engine/EngineTables.h"

#include <array>
#include <cstdint>

namespace velm::chess::engine {

using SquareSets = std::array<std::uint64_t, 64>;

namespace detail {

constexpr SquareSets StepSets(int type) {
    SquareSets sets{};
    for (int s = 0; s < 64; ++s) {
        for (int d = 0; d < OffsetCount[type]; ++d) {
            const int t = Step(s, Offsets[type][d]);
            if (t != -1) {
                sets[s] |= std::uint64_t{1} << t;
            }
        }
    }
    return sets;
}

// The squares a pawn of colour c must stand on to attack each square.
constexpr std::array<SquareSets, 2> MakePawnAttackers() {
    std::array<SquareSets, 2> sets{};
    for (int c = White; c <= Black; ++c) {
        for (int s = 0; s < 64; ++s) {
            const int left = s + PawnForward[c] - 1;
            const int right = s + PawnForward[c] + 1;
            if (File(s) > 0 && left >= 0 && left < 64) {
                sets[c][left] |= Bit(s);
            }
            if (File(s) < 7 && right >= 0 && right < 64) {
                sets[c][right] |= Bit(s);
            }
        }
    }
    return sets;
}

// Rays[d][s]: the squares from s outward along the king's direction d, s excluded.
constexpr std::array<SquareSets, 8> MakeRays() {
    std::array<SquareSets, 8> rays{};
    for (int d = 0; d < 8; ++d) {
        for (int s = 0; s < 64; ++s) {
            for (int t = Step(s, Offsets[King][d]); t != -1; t = Step(t, Offsets[King][d])) {
                rays[d][s] |= std::uint64_t{1} << t;
            }
        }
    }
    return rays;
}

} // namespace detail

inline constexpr SquareSets KnightSteps = detail::StepSets(Knight);
inline constexpr SquareSets KingSteps = detail::StepSets(King);
inline constexpr std::array<SquareSets, 2> PawnAttackers = detail::MakePawnAttackers();
inline constexpr std::array<SquareSets, 8> Rays = detail::MakeRays();

// The index into Rays of a mailbox offset along a line, -1 for a knight's offset.
constexpr int RayIndex(int offset) {
    for (int d = 0; d < 8; ++d) {
        if (Offsets[King][d] == offset) {
            return d;
        }
    }
    return -1;
}

// PieceRays[type][d]: the ray of the piece's d-th direction.
constexpr std::array<std::array<int, 8>, 6> MakePieceRays() {
    std::array<std::array<int, 8>, 6> rays{};
    for (int type = 0; type < 6; ++type) {
        for (int d = 0; d < 8; ++d) {
            rays[type][d] = RayIndex(Offsets[type][d]);
        }
    }
    return rays;
}
inline constexpr std::array<std::array<int, 8>, 6> PieceRays = MakePieceRays();

constexpr bool IsDiagonal(int ray) {
    const int offset = Offsets[King][ray];
    return offset == -11 || offset == -9 || offset == 9 || offset == 11;
}

// All squares a bishop or a rook on s would see on an empty board.
constexpr SquareSets MakeLines(bool diagonal) {
    SquareSets lines{};
    for (int ray = 0; ray < 8; ++ray) {
        if (IsDiagonal(ray) == diagonal) {
            for (int s = 0; s < 64; ++s) {
                lines[s] |= Rays[ray][s];
            }
        }
    }
    return lines;
}
inline constexpr SquareSets DiagonalLines = MakeLines(true);
inline constexpr SquareSets StraightLines = MakeLines(false);

// Lines towards higher squares meet their first piece at the lowest set bit.
constexpr bool RunsUp(int ray) {
    return Offsets[King][ray] > 0;
}

} // namespace velm::chess::engine
