// Time the engine needs to search a position to a fixed depth, from a fresh engine as a new
// game would have it. Run by scripts/bench, which compares each figure with its budget.

#include "chess/engine/EngineSearch.h"
#include "chess/engine/Fen.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

struct NamedPosition {
    const char* name;
    const char* fen;
};

constexpr std::array<NamedPosition, 3> Positions = {{
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    {"queens-gambit", "r1bq1rk1/pppnbppp/4pn2/3p2B1/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 3 7"},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"},
}};

void SearchToDepth(benchmark::State& state) {
    const NamedPosition& position = Positions[static_cast<std::size_t>(state.range(0))];
    const int depth = static_cast<int>(state.range(1));
    const auto fen = velm::chess::ParseFen(position.fen);
    for (auto _ : state) {
        auto engine = std::make_unique<velm::chess::engine::EngineSearch>();
        engine->Think({fen->squares, fen->whiteToMove, fen->castling, fen->enPassant, depth});
        benchmark::DoNotOptimize(engine->BestMove());
    }
    state.SetLabel(position.name);
}

} // namespace

BENCHMARK(SearchToDepth)
    ->ArgsProduct({{0, 1, 2}, {6, 8}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
