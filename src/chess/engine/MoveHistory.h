#pragma once
// The positions of the game, two entries per move number: White's turn, then Black's turn.

#include "chess/engine/CastleSet.h"
#include "chess/engine/Square.h"

#include <cstddef>
#include <string>
#include <vector>

namespace velm::chess {

struct MoveInfo {
    std::string Position; // empty until the entry is first written
    CastleSet Castling;
    Square OldSq = Square::None; // the move played from this position
    Square NewSq = Square::None;
    Square EnPassant = Square::None;
};

// Grows with the game, so a long game never loses entries or runs out of room.
class MoveHistory {
public:
    // Writes the entry of a position a move is played from.
    void WriteDeparture(int moveNumber, bool whiteToMove, const MoveInfo& info);
    // Writes the entry of a position a move led into; its OldSq and NewSq keep what they held.
    void WriteArrival(int moveNumber, bool whiteToMove, const std::string& position,
                      CastleSet castling, Square enPassant);

    // Null for an entry the game has not reached.
    const MoveInfo* Find(int moveNumber, bool whiteToMove) const;

    // True when the position of that entry occurs at least twice in the entries before it.
    // Only the 64 characters count; an entry not yet written is never a repetition.
    bool IsThreefold(int moveNumber, bool whiteToMove) const;

    void Clear() { entries_.clear(); }
    std::size_t Size() const { return entries_.size(); }

private:
    MoveInfo& Slot(int moveNumber, bool whiteToMove);
    static std::size_t IndexOf(int moveNumber, bool whiteToMove);

    std::vector<MoveInfo> entries_;
};

} // namespace velm::chess
