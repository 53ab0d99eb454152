// EngineBoard: pseudo-legal move generation with the ordering scores the search sorts by.
// Moves come in square order of the moving pieces, each piece's directions in table order.

#include "chess/engine/EngineAttackTables.h"
#include "chess/engine/EngineBits.h"
#include "chess/engine/EngineBoard.h"
#include "chess/engine/EngineCastling.h"

namespace velm::chess::engine {

namespace {

constexpr int CaptureScore(int victim, int mover) {
    return 1000000 + 10 * victim - mover;
}

// Where each colour's pawns stand before and after their moves, in engine squares.
template <int C> struct PawnRanks {
    static constexpr int Forward = PawnForward[C];
    static constexpr int Enemy = 1 - C;
    static constexpr bool Last(int s) { return C == White ? s <= 7 : s >= 56; }
    // The rank from which the next step promotes.
    static constexpr bool BeforeLast(int s) { return C == White ? s <= 15 : s >= 48; }
    static constexpr bool Home(int s) { return C == White ? s >= 48 : s <= 15; }
};

} // namespace

void EngineBoard::Append(EngineMove move, int score) {
    int& last = lastMove[ply];
    // Positions typed into the board can hold far more pieces than a game; moves past the
    // list's end are dropped rather than written outside it.
    if (last < MoveListSize) {
        moves[last] = {move, score};
        ++last;
    }
}

void EngineBoard::AddMove(int from, int to, int flags) {
    if ((flags & PawnMove) == 0) {
        AddPieceMove(from, to, flags);
    } else if (side == White) {
        AddPawnMove<White>(from, to, flags);
    } else {
        AddPawnMove<Black>(from, to, flags);
    }
}

inline void EngineBoard::AddPieceMove(int from, int to, int flags) {
    // A piece other than a pawn never promotes.
    const int score =
        (flags & Capture) != 0 ? CaptureScore(piece[to], piece[from]) : history[from][to];
    Append(EngineMove::Make(from, to, 0, flags), score);
}

template <int C> inline void EngineBoard::AddPawnMove(int from, int to, int flags) {
    if (PawnRanks<C>::Last(to)) {
        AddPromotions(from, to, flags);
        return;
    }
    AddPieceMove(from, to, flags);
}

void EngineBoard::AddPromotions(int from, int to, int flags) {
    for (int type = Knight; type <= Queen; ++type) {
        Append(EngineMove::Make(from, to, type, flags | Promotion), 1000000 + 10 * type);
    }
}

template <int C> void EngineBoard::GeneratePawnMoves(int s, bool capturesOnly) {
    using Ranks = PawnRanks<C>;
    // A pawn typed onto its last rank has nowhere to go.
    if (Ranks::Last(s)) {
        return;
    }
    const int ahead = s + Ranks::Forward;
    if (File(s) > 0 && colour[ahead - 1] == Ranks::Enemy) {
        AddPawnMove<C>(s, ahead - 1, Capture | PawnMove);
    }
    if (File(s) < 7 && colour[ahead + 1] == Ranks::Enemy) {
        AddPawnMove<C>(s, ahead + 1, Capture | PawnMove);
    }
    if (capturesOnly) {
        // Promotions belong to the capture search too.
        if (Ranks::BeforeLast(s) && colour[ahead] == NoColour) {
            AddPawnMove<C>(s, ahead, PawnMove);
        }
        return;
    }
    if (colour[ahead] == NoColour) {
        AddPawnMove<C>(s, ahead, PawnMove);
        if (Ranks::Home(s) && colour[ahead + Ranks::Forward] == NoColour) {
            AddPawnMove<C>(s, ahead + Ranks::Forward, PawnMove | DoubleStep);
        }
    }
}

void EngineBoard::GeneratePawnMoves(int s, bool capturesOnly) {
    if (side == White) {
        GeneratePawnMoves<White>(s, capturesOnly);
    } else {
        GeneratePawnMoves<Black>(s, capturesOnly);
    }
}

template <int C> void EngineBoard::GenerateEnPassant() {
    // The capturing pawns stand beside the square the victim skipped, one step behind it.
    const int behind = ep - PawnForward[C];
    constexpr int flags = Capture | EnPassantCapture | PawnMove;
    if (File(ep) > 0 && behind - 1 >= 0 && behind - 1 < 64 && colour[behind - 1] == C &&
        piece[behind - 1] == Pawn) {
        AddPawnMove<C>(behind - 1, ep, flags);
    }
    if (File(ep) < 7 && behind + 1 >= 0 && behind + 1 < 64 && colour[behind + 1] == C &&
        piece[behind + 1] == Pawn) {
        AddPawnMove<C>(behind + 1, ep, flags);
    }
}

void EngineBoard::GenerateEnPassant() {
    if (ep == -1) {
        return;
    }
    if (side == White) {
        GenerateEnPassant<White>();
    } else {
        GenerateEnPassant<Black>();
    }
}

void EngineBoard::GenerateCastling() {
    // A right alone is not enough: the board keeps it when the rook is taken on its corner,
    // and castling with whatever stands there would be refused by the board's rules, which
    // judge every move the engine plays. DoMove tests the empty squares and the checks.
    for (int i = 2 * side; i < 2 * side + 2; ++i) {
        const EngineCastlingMove& m = EngineCastlingMoves[i];
        if ((castle & m.right) != 0 && colour[m.kingFrom] == side && piece[m.kingFrom] == King &&
            colour[m.rookFrom] == side && piece[m.rookFrom] == Rook) {
            AddMove(m.kingFrom, m.kingTo, Castling);
        }
    }
}

void EngineBoard::Generate() {
    lastMove[ply] = firstMove[ply];
    ForEachSquare(occupied_[side], [this](int s) {
        const int p = piece[s];
        if (p == Pawn) {
            GeneratePawnMoves(s, false);
            return;
        }
        for (int d = 0; d < OffsetCount[p]; ++d) {
            const int offset = Offsets[p][d];
            // Walks the mailbox itself: one lookup per step instead of two.
            for (int cell = Mailbox64[s] + offset; Mailbox[cell] != -1; cell += offset) {
                const int t = Mailbox[cell];
                if (colour[t] != NoColour) {
                    if (colour[t] == xside) {
                        AddPieceMove(s, t, Capture);
                    }
                    break;
                }
                AddPieceMove(s, t, 0);
                if (!Slide[p]) {
                    break;
                }
            }
        }
    });
    GenerateCastling();
    GenerateEnPassant();
    firstMove[ply + 1] = lastMove[ply];
}

void EngineBoard::AddSlidingCaptures(int s, int p) {
    // The first piece along each line, in the piece's direction order.
    const std::uint64_t occupied = occupied_[White] | occupied_[Black];
    for (int d = 0; d < OffsetCount[p]; ++d) {
        const int ray = PieceRays[p][d];
        const std::uint64_t blockers = Rays[ray][s] & occupied;
        if (blockers == 0) {
            continue;
        }
        const int t = RunsUp(ray) ? std::countr_zero(blockers) : 63 - std::countl_zero(blockers);
        if (colour[t] == xside) {
            AddPieceMove(s, t, Capture);
        }
    }
}

void EngineBoard::GenerateCaptures() {
    lastMove[ply] = firstMove[ply];
    ForEachSquare(occupied_[side], [this](int s) {
        const int p = piece[s];
        if (p == Pawn) {
            GeneratePawnMoves(s, true);
            return;
        }
        if (Slide[p]) {
            AddSlidingCaptures(s, p);
            return;
        }
        for (int d = 0; d < OffsetCount[p]; ++d) {
            const int t = Step(s, Offsets[p][d]);
            if (t != -1 && colour[t] == xside) {
                AddPieceMove(s, t, Capture);
            }
        }
    });
    GenerateEnPassant();
    firstMove[ply + 1] = lastMove[ply];
}

} // namespace velm::chess::engine
