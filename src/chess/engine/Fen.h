#pragma once
// Reads the first four fields of a FEN record (placement, side, castling, en passant) into
// what the board and the engine take: 64 square letters a8..h1 and the three settings.

#include "chess/engine/CastleSet.h"
#include "chess/engine/Square.h"

#include <optional>
#include <string>
#include <string_view>

namespace velm::chess {

struct FenPosition {
    std::string squares; // 64 letters, a space for an empty square
    bool whiteToMove = true;
    CastleSet castling;
    Square enPassant = Square::None;
};

// Nothing for a record that is malformed in any of the four fields.
std::optional<FenPosition> ParseFen(std::string_view fen);

} // namespace velm::chess
