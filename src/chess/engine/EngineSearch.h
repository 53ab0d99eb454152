#pragma once
// The engine's search: iterative deepening over alpha-beta with a check extension and a
// capture search, ordered by the previous principal variation, then captures and
// promotions, then quiet moves by history. Deterministic: the same position, depth and
// previous principal variation always give the same move.

#include "chess/engine/EngineBoard.h"

#include <atomic>

namespace velm::chess::engine {

inline constexpr int Infinity = 10000;

struct SearchRequest {
    std::string_view squares;
    bool whiteToMove = true;
    CastleSet castling;
    Square enPassant = Square::None;
    int depth = 1;
};

class EngineSearch : public EngineBoard {
public:
    // Runs every iteration up to the depth unless a stop is requested; the result is
    // pv[0][0].
    void Think(const SearchRequest& request);

    int Search(int alpha, int beta, int depth);
    int Quiesce(int alpha, int beta);
    void OrderPv();
    void PickBest(int i);

    EngineMove BestMove() const { return pv[0][0]; }

    // Set by another thread to abandon the search; read at every node of the main search.
    std::atomic<bool> StopRequested{false};

    std::array<std::array<EngineMove, MaxPly>, MaxPly> pv{};
    std::array<int, MaxPly> pvLength{};
    bool FollowPv = false;

private:
    // Near the end of the ply stacks or of the move list a node is scored as it stands, so
    // that no series of checks can run either past its end.
    bool AtBound() const;
    void RecordPv(EngineMove move);
};

} // namespace velm::chess::engine
