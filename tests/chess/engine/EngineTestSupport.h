#pragma once
// Engine boards set up from FEN records, and moves found by their names.

#include "ChessTestSupport.h"
#include "chess/engine/EngineSearch.h"
#include "chess/engine/Perft.h"

#include <gtest/gtest.h>

#include <memory>
#include <source_location>
#include <string>
#include <string_view>

namespace velm::chess::test {

// Engine boards carry a 4096-entry move list: kept on the heap.
template <class Board = engine::EngineSearch>
std::unique_ptr<Board> EngineFromFen(std::string_view fen,
                                     std::source_location where = std::source_location::current()) {
    auto board = std::make_unique<Board>();
    const FenPosition position = ReadFen(fen, where);
    board->LoadPosition(position.squares, position.whiteToMove, position.castling,
                        position.enPassant);
    return board;
}

// The generated move with this name ("e2e4", "a7a8q") at the current ply, if any.
inline const engine::ScoredMove* FindMove(const engine::EngineBoard& board, std::string_view name) {
    for (int i = board.firstMove[board.ply]; i < board.lastMove[board.ply]; ++i) {
        if (engine::MoveName(board.moves[i].move) == name) {
            return &board.moves[i];
        }
    }
    return nullptr;
}

// The whole position, for checking that make and unmake leave nothing behind.
inline std::string Snapshot(const engine::EngineBoard& b) {
    std::string s;
    for (int i = 0; i < 64; ++i) {
        s += static_cast<char>('0' + b.colour[i]);
        s += static_cast<char>('0' + b.piece[i]);
    }
    return s + "/" + std::to_string(b.side) + std::to_string(b.xside) + "/" +
           std::to_string(b.castle) + "/" + std::to_string(b.ep) + "/" + std::to_string(b.ply);
}

} // namespace velm::chess::test
