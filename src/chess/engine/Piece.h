#pragma once
// Piece letters: "PNBRQK" are White, "pnbrqk" Black, a space is an empty square.

#include <string_view>

namespace velm::chess {

enum class PieceColor { None, White, Black };

// Decided by character range, so the placeholder bytes of the board array have no colour.
constexpr PieceColor ColorOf(char c) {
    if (c >= 'b' && c <= 'r') {
        return PieceColor::Black;
    }
    if (c >= 'B' && c <= 'R') {
        return PieceColor::White;
    }
    return PieceColor::None;
}

constexpr char Empty = ' ';

constexpr char ToUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

inline constexpr std::string_view StartPosition =
    "rnbqkbnrpppppppp                                PPPPPPPPRNBQKBNR";

static_assert(StartPosition.size() == 64);

} // namespace velm::chess
