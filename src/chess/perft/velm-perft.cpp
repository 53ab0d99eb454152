// velm-perft "<FEN>" <depth>: counts the move paths of the engine board below each first
// move, then the total, in the form stockfish's "go perft" prints them.

#include "chess/engine/EngineBoard.h"
#include "chess/engine/Fen.h"
#include "chess/engine/Perft.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: velm-perft \"<FEN>\" <depth>\n");
        return 2;
    }
    const auto fen = velm::chess::ParseFen(argv[1]);
    if (!fen) {
        std::fprintf(stderr, "velm-perft: not a FEN position: %s\n", argv[1]);
        return 2;
    }
    char* end = nullptr;
    const long depth = std::strtol(argv[2], &end, 10);
    if (*end != '\0' || depth < 1 || depth > 10) {
        std::fprintf(stderr, "velm-perft: the depth must be 1 to 10\n");
        return 2;
    }
    // The board holds a 4096-entry move list: too big for the stack of every platform.
    auto board = std::make_unique<velm::chess::engine::EngineBoard>();
    board->LoadPosition(fen->squares, fen->whiteToMove, fen->castling, fen->enPassant);
    const auto start = std::chrono::steady_clock::now();
    const auto counts = velm::chess::engine::PerftDivide(*board, static_cast<int>(depth));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    unsigned long long total = 0;
    for (const auto& [move, count] : counts) {
        std::printf("%s: %llu\n", move.c_str(), static_cast<unsigned long long>(count));
        total += count;
    }
    std::printf("\nNodes: %llu\n", total);
    std::fprintf(stderr, "time: %.6f s\n", seconds);
    return 0;
}
