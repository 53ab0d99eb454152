/*
 * Packs a move into one 32-bit word: Make shifts each field into its own byte and the accessors
 * mask it back out, so every field must fit 0..255. ScoredMove pairs a move with the ordering
 * score the search sorts by.
 */
#pragma once
// The engine's move word: from, to, promotion type and flags, one byte each, lowest first.

#include <cstdint>

namespace velm::chess::engine {

// Each flag is its own bit, so one move can carry several: a capturing promotion is Capture |
// PawnMove | Promotion = 1 + 16 + 32 = 49.
enum MoveFlag : int {
    Capture = 1,
    Castling = 2,
    EnPassantCapture = 4,
    DoubleStep = 8,
    PawnMove = 16,
    Promotion = 32,
};

struct EngineMove {
    std::uint32_t bits = 0;

    static constexpr EngineMove Make(int from, int to, int promote, int flags) {
        return {static_cast<std::uint32_t>(from) | static_cast<std::uint32_t>(to) << 8 |
                static_cast<std::uint32_t>(promote) << 16 |
                static_cast<std::uint32_t>(flags) << 24};
    }
    constexpr int From() const { return static_cast<int>(bits & 0xFF); }
    constexpr int To() const { return static_cast<int>((bits >> 8) & 0xFF); }
    constexpr int Promote() const { return static_cast<int>((bits >> 16) & 0xFF); }
    constexpr int Flags() const { return static_cast<int>(bits >> 24); }
    constexpr bool operator==(const EngineMove&) const = default;
};

struct ScoredMove {
    EngineMove move;
    std::int32_t score = 0;
};

} // namespace velm::chess::engine
