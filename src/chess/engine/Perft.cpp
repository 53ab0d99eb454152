/*
 * Counts move paths on an EngineBoard. Perft recurses through every move DoMove accepts, undoing
 * each one afterwards. PerftDivide reports the count under each first move by name, and MoveName
 * turns an engine square into file and rank letters.
 */
#include "chess/engine/Perft.h"

namespace velm::chess::engine {

std::uint64_t Perft(EngineBoard& board, int depth) {
    if (depth == 0) {
        return 1;
    }
    board.Generate();
    // ply is read once, after Generate, because DoMove and UndoMove change it during the loop.
    const int ply = board.ply;
    std::uint64_t nodes = 0;
    for (int i = board.firstMove[ply]; i < board.lastMove[ply]; ++i) {
        if (!board.DoMove(board.moves[i].move)) {
            continue;
        }
        // At depth 1 each accepted move counts as one path without recursing.
        nodes += depth == 1 ? 1 : Perft(board, depth - 1);
        board.UndoMove();
    }
    return nodes;
}

std::string MoveName(EngineMove move) {
    auto square = [](int s) {
        // s = 0 gives "a8" and s = 63 gives "h1", since square 0 is a8 and ranks run downward.
        return std::string{static_cast<char>('a' + s % 8), static_cast<char>('8' - s / 8)};
    };
    std::string name = square(move.From()) + square(move.To());
    if ((move.Flags() & Promotion) != 0) {
        // Promote() indexes " nbrq", so 1 to 4 give n, b, r and q.
        name += " nbrq"[move.Promote()];
    }
    return name;
}

std::vector<std::pair<std::string, std::uint64_t>> PerftDivide(EngineBoard& board, int depth) {
    std::vector<std::pair<std::string, std::uint64_t>> counts;
    if (depth < 1) {
        return counts;
    }
    board.Generate();
    const int ply = board.ply;
    for (int i = board.firstMove[ply]; i < board.lastMove[ply]; ++i) {
        const EngineMove move = board.moves[i].move;
        if (!board.DoMove(move)) {
            continue;
        }
        counts.emplace_back(MoveName(move), Perft(board, depth - 1));
        board.UndoMove();
    }
    return counts;
}

} // namespace velm::chess::engine
