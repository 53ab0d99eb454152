#pragma once
// Move-path counting on the engine board: every sequence of moves DoMove accepts.

#include "chess/engine/EngineBoard.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velm::chess::engine {

std::uint64_t Perft(EngineBoard& board, int depth);

// The count below each legal first move, in generation order, as ("e2e4", count); a
// promotion's name ends in its piece letter ("a7a8q").
std::vector<std::pair<std::string, std::uint64_t>> PerftDivide(EngineBoard& board, int depth);

std::string MoveName(EngineMove move);

} // namespace velm::chess::engine
