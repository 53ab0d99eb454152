/*
 * Stores one MoveInfo per half-move in a growing vector. IndexOf maps (move number, side) to a
 * slot, and Slot grows the vector on a write. Find and IsThreefold only read, and they treat slots
 * not yet written, or move numbers below 1, as absent.
 */
#include "chess/engine/MoveHistory.h"

namespace velm::chess {

std::size_t MoveHistory::IndexOf(int moveNumber, bool whiteToMove) {
    // Move 1 White maps to 0, move 1 Black to 1, and move 3 Black to (3 - 1) * 2 + 1 = 5. A move
    // number below 1 would wrap around, so every public caller rejects it first.
    return (static_cast<std::size_t>(moveNumber) - 1) * 2 + (whiteToMove ? 0 : 1);
}

MoveInfo& MoveHistory::Slot(int moveNumber, bool whiteToMove) {
    const std::size_t index = IndexOf(moveNumber, whiteToMove);
    if (index >= entries_.size()) {
        // Writing a later slot also creates every skipped slot with an empty Position, which never
        // counts as a repetition.
        entries_.resize(index + 1);
    }
    return entries_[index];
}

void MoveHistory::WriteDeparture(int moveNumber, bool whiteToMove, const MoveInfo& info) {
    if (moveNumber >= 1) {
        Slot(moveNumber, whiteToMove) = info;
    }
}

void MoveHistory::WriteArrival(int moveNumber, bool whiteToMove, const std::string& position,
                               CastleSet castling, Square enPassant) {
    if (moveNumber < 1) {
        return;
    }
    MoveInfo& entry = Slot(moveNumber, whiteToMove);
    entry.Position = position;
    entry.Castling = castling;
    entry.EnPassant = enPassant;
}

const MoveInfo* MoveHistory::Find(int moveNumber, bool whiteToMove) const {
    if (moveNumber < 1) {
        return nullptr;
    }
    const std::size_t index = IndexOf(moveNumber, whiteToMove);
    return index < entries_.size() ? &entries_[index] : nullptr;
}

bool MoveHistory::IsThreefold(int moveNumber, bool whiteToMove) const {
    const MoveInfo* current = Find(moveNumber, whiteToMove);
    if (current == nullptr || current->Position.empty()) {
        return false;
    }
    const std::size_t index = IndexOf(moveNumber, whiteToMove);
    int count = 0;
    // Only entries before this one are compared. Two earlier matches plus the current entry make
    // three occurrences, and the scan stops at the second match.
    for (std::size_t i = 0; i < index; ++i) {
        if (entries_[i].Position == current->Position && ++count >= 2) {
            return true;
        }
    }
    return false;
}

} // namespace velm::chess
