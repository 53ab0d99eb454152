/*
 * Think loads the position, prepares the tables and runs iterative deepening, calling Search once
 * per depth from 1. Search is fail-hard alpha-beta in negamax form and hands over to Quiesce at
 * depth 0 or near the list and ply limits. Both pick moves lazily with PickBest and record the
 * best line in the pv table. OrderPv pushes the previous iteration's line to the front for as long
 * as FollowPv holds.
 */
#include "chess/engine/EngineSearch.h"

#include <utility>

namespace velm::chess::engine {

namespace {

// Room one ply's moves can take: more than any position of a game generates.
constexpr int MovesPerPlyReserve = 256;

} // namespace

void EngineSearch::Think(const SearchRequest& request) {
    LoadPosition(request.squares, request.whiteToMove, request.castling, request.enPassant);
    firstMove[0] = 0;
    PrepareTables();
    history = {};
    FollowPv = true;
    for (int depth = 1; depth <= request.depth; ++depth) {
        if (StopRequested.load(std::memory_order_relaxed)) {
            continue;
        }
        FollowPv = true;
        Search(-Infinity, Infinity, depth);
    }
}

// Stops at ply 62, before ply + 1 runs past the per-ply arrays. It also stops once the list start
// passes 4096 - 256 = 3840.
bool EngineSearch::AtBound() const {
    return ply >= MaxPly - 2 || firstMove[ply] > MoveListSize - MovesPerPlyReserve;
}

// Row ply of the table holds the line starting at ply. The child call set pvLength[ply + 1] on
// entry, so the copy takes exactly the line that was just searched.
void EngineSearch::RecordPv(EngineMove move) {
    pv[ply][ply] = move;
    for (int j = ply + 1; j < pvLength[ply + 1]; ++j) {
        pv[ply][j] = pv[ply + 1][j];
    }
    pvLength[ply] = pvLength[ply + 1];
}

// A side in check gains one ply so it is not dropped into quiescence. A mate scores ply -
// Infinity, so a mate nearer the root scores worse for the mated side, and the winner prefers the
// shorter one. A move that raises alpha adds depth to history, which orders quiet moves.
int EngineSearch::Search(int alpha, int beta, int depth) {
    if (StopRequested.load(std::memory_order_relaxed)) {
        return 0;
    }
    if (depth == 0 || AtBound()) {
        return Quiesce(alpha, beta);
    }
    pvLength[ply] = ply;
    const bool checked = InCheck(side);
    if (checked) {
        ++depth;
    }
    Generate();
    if (FollowPv) {
        OrderPv();
    }
    bool legalMove = false;
    for (int i = firstMove[ply]; i < lastMove[ply]; ++i) {
        if (StopRequested.load(std::memory_order_relaxed)) {
            break;
        }
        PickBest(i);
        const EngineMove move = moves[i].move;
        // A move that leaves the mover's king in check has already been undone by DoMove.
        if (!DoMove(move)) {
            continue;
        }
        legalMove = true;
        const int x = -Search(-beta, -alpha, depth - 1);
        UndoMove();
        if (x > alpha) {
            history[move.From()][move.To()] += depth;
            if (x >= beta) {
                return beta;
            }
            alpha = x;
            RecordPv(move);
        }
    }
    if (!legalMove) {
        return checked ? ply - Infinity : 0;
    }
    return alpha;
}

// In check, standing pat is not allowed, so every move is generated and only a mate is scored.
// Otherwise the static score bounds alpha, and only captures and promotions are tried.
int EngineSearch::Quiesce(int alpha, int beta) {
    pvLength[ply] = ply;
    if (AtBound()) {
        return Evaluate();
    }
    const bool checked = InCheck(side);
    if (checked) {
        Generate();
    } else {
        const int x = Evaluate();
        if (x >= beta) {
            return beta;
        }
        if (x > alpha) {
            alpha = x;
        }
        GenerateCaptures();
    }
    if (FollowPv) {
        OrderPv();
    }
    bool legalMove = false;
    for (int i = firstMove[ply]; i < lastMove[ply]; ++i) {
        PickBest(i);
        const EngineMove move = moves[i].move;
        if (!DoMove(move)) {
            continue;
        }
        legalMove = true;
        const int x = -Quiesce(-beta, -alpha);
        UndoMove();
        if (x > alpha) {
            if (x >= beta) {
                return beta;
            }
            alpha = x;
            RecordPv(move);
        }
    }
    if (!legalMove && checked) {
        return ply - Infinity;
    }
    return alpha;
}

// Matches on from and to only. The bonus of 10,000,000 lifts the move above the capture scores of
// about 1,000,000. When nothing matches, FollowPv stays false and deeper plies stop looking at the
// line.
void EngineSearch::OrderPv() {
    FollowPv = false;
    const EngineMove expected = pv[0][ply];
    for (int i = firstMove[ply]; i < lastMove[ply]; ++i) {
        const EngineMove move = moves[i].move;
        if (move.From() == expected.From() && move.To() == expected.To()) {
            FollowPv = true;
            moves[i].score += 10000000;
            return;
        }
    }
}

// This is one selection-sort step, so the loop reaches the moves in falling score order without
// sorting the whole list.
void EngineSearch::PickBest(int i) {
    int best = i;
    int bestScore = moves[i].score;
    const int last = lastMove[ply];
    for (int j = i + 1; j < last; ++j) {
        // Strictly greater: the earliest of equal scores stays.
        if (moves[j].score > bestScore) {
            best = j;
            bestScore = moves[j].score;
        }
    }
    if (best != i) {
        std::swap(moves[i], moves[best]);
    }
}

} // namespace velm::chess::engine
