#include "chess/engine/EngineBoard.h"

#include "chess/engine/EngineAttackTables.h"

#include <bit>

namespace velm::chess::engine {

namespace {

constexpr int File(int s) {
    return s & 7;
}
constexpr int Step(int s, int offset) {
    return Mailbox[Mailbox64[s] + offset];
}

constexpr int CaptureScore(int victim, int mover) {
    return 1000000 + 10 * victim - mover;
}

constexpr std::uint64_t Bit(int s) {
    return std::uint64_t{1} << s;
}

// Calls f(square) for each set bit, lowest square first.
template <class F> void ForEachSquare(std::uint64_t bits, F f) {
    while (bits != 0) {
        f(std::countr_zero(bits));
        bits &= bits - 1;
    }
}

} // namespace

EngineBoard::EngineBoard() {
    colour.fill(NoColour);
    piece.fill(NoPiece);
}

void EngineBoard::LoadPosition(std::string_view squares, bool whiteToMove, CastleSet castling,
                               Square enPassant) {
    for (int s = 0; s < 64; ++s) {
        const char c = s < static_cast<int>(squares.size()) ? squares[s] : ' ';
        int type = NoPiece;
        switch (c | 0x20) {
        case 'p':
            type = Pawn;
            break;
        case 'n':
            type = Knight;
            break;
        case 'b':
            type = Bishop;
            break;
        case 'r':
            type = Rook;
            break;
        case 'q':
            type = Queen;
            break;
        case 'k':
            type = King;
            break;
        default:
            break;
        }
        // A letter that names no piece is an empty square: a coloured square without a type
        // would be indexed as a piece by the generator.
        if (type == NoPiece) {
            colour[s] = NoColour;
        } else {
            colour[s] = (c >= 'B' && c <= 'R') ? White : Black;
        }
        piece[s] = type;
    }
    side = whiteToMove ? White : Black;
    xside = 1 - side;
    castle = castling.Bits() & 15;
    // Only a square a double step can skip; anything else would send the en-passant
    // victim off the board.
    const int e = ToIndex(enPassant) - 1;
    ep = ((e >= 16 && e <= 23) || (e >= 40 && e <= 47)) ? e : -1;
    ply = 0;
    firstMove[0] = 0;
    Recount();
}

void EngineBoard::Recount() {
    occupied_ = {0, 0};
    pieces_ = {};
    material_ = {0, 0};
    for (int s = 0; s < 64; ++s) {
        const int c = colour[s];
        if (c == NoColour) {
            continue;
        }
        occupied_[c] |= Bit(s);
        pieces_[c][piece[s]] |= Bit(s);
        material_[c] += pcsq[c][piece[s]][s];
    }
    CountKings();
}

template <bool Material> inline void EngineBoard::Put(int s, int c, int p) {
    colour[s] = c;
    piece[s] = p;
    occupied_[c] |= Bit(s);
    pieces_[c][p] |= Bit(s);
    if constexpr (Material) {
        material_[c] += pcsq[c][p][s];
    }
}

template <bool Material> inline void EngineBoard::Shift(int from, int to, int arriving) {
    const int c = colour[from];
    const int leaving = piece[from];
    occupied_[c] ^= Bit(from) | Bit(to);
    if (leaving == arriving) {
        pieces_[c][leaving] ^= Bit(from) | Bit(to);
    } else {
        pieces_[c][leaving] &= ~Bit(from);
        pieces_[c][arriving] |= Bit(to);
    }
    if constexpr (Material) {
        material_[c] += pcsq[c][arriving][to] - pcsq[c][leaving][from];
    }
    colour[to] = c;
    piece[to] = arriving;
    colour[from] = NoColour;
    piece[from] = NoPiece;
}

template <bool Material> inline void EngineBoard::Remove(int s) {
    const int c = colour[s];
    if (c == NoColour) {
        return;
    }
    occupied_[c] &= ~Bit(s);
    pieces_[c][piece[s]] &= ~Bit(s);
    if constexpr (Material) {
        material_[c] -= pcsq[c][piece[s]][s];
    }
    colour[s] = NoColour;
    piece[s] = NoPiece;
}

void EngineBoard::CountKings() {
    kingCount_ = {0, 0};
    kingSquare_ = {-1, -1};
    for (int s = 63; s >= 0; --s) {
        if (piece[s] == King) {
            ++kingCount_[colour[s]];
            kingSquare_[colour[s]] = s;
        }
    }
}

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
    if ((flags & PawnMove) != 0 && (side == White ? to <= 7 : to >= 56)) {
        AddPromotions(from, to, flags);
        return;
    }
    const int score =
        (flags & Capture) != 0 ? CaptureScore(piece[to], piece[from]) : history[from][to];
    Append(EngineMove::Make(from, to, 0, flags), score);
}

inline void EngineBoard::AddPieceMove(int from, int to, int flags) {
    // AddMove for a piece other than a pawn, which never promotes.
    const int score = flags == Capture ? CaptureScore(piece[to], piece[from]) : history[from][to];
    Append(EngineMove::Make(from, to, 0, flags), score);
}

void EngineBoard::AddPromotions(int from, int to, int flags) {
    for (int type = Knight; type <= Queen; ++type) {
        Append(EngineMove::Make(from, to, type, flags | Promotion), 1000000 + 10 * type);
    }
}

void EngineBoard::GeneratePawnMoves(int s, bool capturesOnly) {
    if (side == White) {
        // A pawn typed onto its last rank has nowhere to go.
        if (s < 8) {
            return;
        }
        if (File(s) > 0 && colour[s - 9] == Black) {
            AddMove(s, s - 9, Capture | PawnMove);
        }
        if (File(s) < 7 && colour[s - 7] == Black) {
            AddMove(s, s - 7, Capture | PawnMove);
        }
        if (capturesOnly) {
            if (s <= 15 && colour[s - 8] == NoColour) {
                AddMove(s, s - 8, PawnMove);
            }
            return;
        }
        if (colour[s - 8] == NoColour) {
            AddMove(s, s - 8, PawnMove);
            if (s >= 48 && colour[s - 16] == NoColour) {
                AddMove(s, s - 16, PawnMove | DoubleStep);
            }
        }
    } else {
        if (s >= 56) {
            return;
        }
        if (File(s) > 0 && colour[s + 7] == White) {
            AddMove(s, s + 7, Capture | PawnMove);
        }
        if (File(s) < 7 && colour[s + 9] == White) {
            AddMove(s, s + 9, Capture | PawnMove);
        }
        if (capturesOnly) {
            if (s >= 48 && colour[s + 8] == NoColour) {
                AddMove(s, s + 8, PawnMove);
            }
            return;
        }
        if (colour[s + 8] == NoColour) {
            AddMove(s, s + 8, PawnMove);
            if (s <= 15 && colour[s + 16] == NoColour) {
                AddMove(s, s + 16, PawnMove | DoubleStep);
            }
        }
    }
}

void EngineBoard::GenerateEnPassant() {
    if (ep == -1) {
        return;
    }
    constexpr int flags = Capture | EnPassantCapture | PawnMove;
    if (side == White) {
        if (File(ep) > 0 && ep + 7 < 64 && colour[ep + 7] == White && piece[ep + 7] == Pawn) {
            AddMove(ep + 7, ep, flags);
        }
        if (File(ep) < 7 && ep + 9 < 64 && colour[ep + 9] == White && piece[ep + 9] == Pawn) {
            AddMove(ep + 9, ep, flags);
        }
    } else {
        if (File(ep) > 0 && ep - 9 >= 0 && colour[ep - 9] == Black && piece[ep - 9] == Pawn) {
            AddMove(ep - 9, ep, flags);
        }
        if (File(ep) < 7 && ep - 7 >= 0 && colour[ep - 7] == Black && piece[ep - 7] == Pawn) {
            AddMove(ep - 7, ep, flags);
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
    if (side == White) {
        if ((castle & 1) != 0) {
            AddMove(60, 62, Castling);
        }
        if ((castle & 2) != 0) {
            AddMove(60, 58, Castling);
        }
    } else {
        if ((castle & 4) != 0) {
            AddMove(4, 6, Castling);
        }
        if ((castle & 8) != 0) {
            AddMove(4, 2, Castling);
        }
    }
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

int EngineBoard::KingSquare(int c) const {
    if (kingCount_[c] == 1) {
        return kingSquare_[c];
    }
    for (int s = 0; s < 64; ++s) {
        if (piece[s] == King && colour[s] == c) {
            return s;
        }
    }
    return -1;
}

bool EngineBoard::InCheck(int c) const {
    const int k = KingSquare(c);
    return k != -1 && Attacked(k, 1 - c);
}

bool EngineBoard::Attacked(int square, int by) const {
    // Looks outward from the square: whatever reaches it along a line reaches it back.
    const auto& own = pieces_[by];
    if ((PawnAttackers[by][square] & own[Pawn]) != 0 || (KnightSteps[square] & own[Knight]) != 0 ||
        (KingSteps[square] & own[King]) != 0) {
        return true;
    }
    const std::uint64_t diagonal = own[Bishop] | own[Queen];
    const std::uint64_t straight = own[Rook] | own[Queen];
    // Most squares have no slider of that colour on any of their lines at all.
    if ((DiagonalLines[square] & diagonal) == 0 && (StraightLines[square] & straight) == 0) {
        return false;
    }
    const std::uint64_t occupied = occupied_[White] | occupied_[Black];
    for (int ray = 0; ray < 8; ++ray) {
        const std::uint64_t sliders = IsDiagonal(ray) ? diagonal : straight;
        const std::uint64_t line = Rays[ray][square];
        if ((line & sliders) == 0) {
            continue;
        }
        const std::uint64_t blockers = line & occupied;
        const int first =
            RunsUp(ray) ? std::countr_zero(blockers) : 63 - std::countl_zero(blockers);
        if ((sliders & Bit(first)) != 0) {
            return true;
        }
    }
    return false;
}

namespace {

// The rook's corner and its square beside the king, by the king's destination.
struct CastlingRook {
    int from;
    int to;
};

constexpr CastlingRook RookOf(int kingTo) {
    switch (kingTo) {
    case 62:
        return {63, 61};
    case 58:
        return {56, 59};
    case 6:
        return {7, 5};
    default:
        return {0, 3};
    }
}

} // namespace

bool EngineBoard::DoMove(EngineMove move) {
    const int from = move.From();
    const int to = move.To();
    const int flags = move.Flags();
    // Written in place: the slot is only taken once ply moves past it.
    UndoEntry& entry = undo_[ply];
    entry.move = move;
    entry.capture = piece[to];
    entry.castle = castle;
    entry.ep = ep;
    entry.material = material_;

    if ((flags & Castling) != 0) {
        // Castling comes from the rights alone; without the king on its square it would
        // "move" an empty square and leave a piece without a type.
        if (piece[from] != King || colour[from] != side) {
            return false;
        }
        if (InCheck(side)) {
            return false;
        }
        bool free = false;
        switch (to) {
        case 62:
            free = colour[61] == NoColour && colour[62] == NoColour && !Attacked(61, xside) &&
                   !Attacked(62, xside);
            break;
        case 58:
            free = colour[57] == NoColour && colour[58] == NoColour && colour[59] == NoColour &&
                   !Attacked(58, xside) && !Attacked(59, xside);
            break;
        case 6:
            free = colour[5] == NoColour && colour[6] == NoColour && !Attacked(5, xside) &&
                   !Attacked(6, xside);
            break;
        case 2:
            free = colour[1] == NoColour && colour[2] == NoColour && colour[3] == NoColour &&
                   !Attacked(2, xside) && !Attacked(3, xside);
            break;
        default:
            break;
        }
        if (!free) {
            return false;
        }
        // The corner is not required to hold a rook; keep what stood there so that undoing
        // the move gives back exactly the position it started from.
        const CastlingRook rook = RookOf(to);
        entry.cornerColour = colour[rook.from];
        entry.cornerPiece = piece[rook.from];
        Remove(rook.from);
        Put(rook.to, side, Rook);
    }

    ++ply;
    castle &= CastleMask[from] & CastleMask[to];
    ep = (flags & DoubleStep) != 0 ? (side == White ? to + 8 : to - 8) : -1;
    const int mover = piece[from];
    if (mover == King) {
        kingSquare_[side] = to;
    }
    Remove(to);
    Shift(from, to, (flags & Promotion) != 0 ? move.Promote() : mover);
    if ((flags & EnPassantCapture) != 0) {
        Remove(side == White ? to + 8 : to - 8);
    }
    if (entry.capture == King && --kingCount_[xside] == 1) {
        CountKings();
    }
    side ^= 1;
    xside ^= 1;
    if (InCheck(xside)) {
        UndoMove();
        return false;
    }
    return true;
}

void EngineBoard::UndoMove() {
    side ^= 1;
    xside ^= 1;
    --ply;
    const UndoEntry& entry = undo_[ply];
    castle = entry.castle;
    ep = entry.ep;
    material_ = entry.material;
    const EngineMove move = entry.move;
    const int from = move.From();
    const int to = move.To();
    const int flags = move.Flags();
    const int mover = (flags & Promotion) != 0 ? Pawn : piece[to];
    Shift<false>(to, from, mover);
    if (mover == King) {
        kingSquare_[side] = from;
    }
    if (entry.capture != NoPiece) {
        Put<false>(to, xside, entry.capture);
        if (entry.capture == King && ++kingCount_[xside] == 1) {
            kingSquare_[xside] = to;
        }
    }
    if ((flags & Castling) != 0) {
        const CastlingRook rook = RookOf(to);
        Remove<false>(rook.to);
        if (entry.cornerColour != NoColour) {
            Put<false>(rook.from, entry.cornerColour, entry.cornerPiece);
        }
    }
    if ((flags & EnPassantCapture) != 0) {
        Put<false>(side == White ? to + 8 : to - 8, xside, Pawn);
    }
}

void EngineBoard::PrepareKingTables(int c) {
    const int o = 1 - c;
    // The tables are written from White's side; Black reads them mirrored.
    auto at = [c](int s) {
        return c == White ? s : FlipTable[s];
    };
    int material = 0;
    for (int s = 0; s < 64; ++s) {
        if (colour[s] == o && piece[s] >= Knight && piece[s] <= Queen) {
            material += PieceValue[piece[s]];
        }
    }
    if (material > 1400) {
        for (int s = 0; s < 64; ++s) {
            pcsq[c][King][s] = KingMiddleTable[at(s)];
        }
        const int k = KingSquare(c);
        if (k != -1 && File(k) >= 5) {
            for (int s = 0; s < 64; ++s) {
                pcsq[c][Pawn][s] += KingSideShield[at(s)];
            }
        } else if (k != -1 && File(k) <= 2) {
            for (int s = 0; s < 64; ++s) {
                pcsq[c][Pawn][s] += QueenSideShield[at(s)];
            }
        }
    } else {
        for (int s = 0; s < 64; ++s) {
            pcsq[c][King][s] = KingEndTable[at(s)];
        }
    }
}

void EngineBoard::PrepareTables() {
    pcsq = {};
    for (int s = 0; s < 64; ++s) {
        const int f = FlipTable[s];
        pcsq[White][Pawn][s] = 100 + PawnTable[s];
        pcsq[White][Knight][s] = 300 + MinorTable[s];
        pcsq[White][Bishop][s] = 300 + MinorTable[s];
        pcsq[White][Rook][s] = 500;
        pcsq[White][Queen][s] = 900;
        pcsq[Black][Pawn][s] = 100 + PawnTable[f];
        pcsq[Black][Knight][s] = 300 + MinorTable[f];
        pcsq[Black][Bishop][s] = 300 + MinorTable[f];
        pcsq[Black][Rook][s] = 500;
        pcsq[Black][Queen][s] = 900;
    }
    PrepareKingTables(White);
    PrepareKingTables(Black);
    Recount();
    // The passed-pawn terms read the tables just rebuilt.
    pawnCache_.fill(PawnStructure{});
}

EngineBoard::PawnStructure EngineBoard::ComputePawnTerms() const {
    PawnStructure terms;
    terms.white = pieces_[White][Pawn];
    terms.black = pieces_[Black][Pawn];
    // Pawns per file, with an always-empty file beyond each edge.
    int pawns[2][10] = {};
    for (int c = White; c <= Black; ++c) {
        ForEachSquare(pieces_[c][Pawn], [&](int s) {
            ++pawns[c][File(s) + 1];
            terms.files[c] |= 1u << File(s);
        });
    }
    for (int c = White; c <= Black; ++c) {
        const int o = 1 - c;
        ForEachSquare(pieces_[c][Pawn], [&](int s) {
            const int f = File(s) + 1;
            if (pawns[c][f] > 1) {
                terms.score[c] -= 5;
            }
            if (pawns[c][f - 1] == 0 && pawns[c][f + 1] == 0) {
                terms.score[c] -= 20;
                if (pawns[o][f] == 0) {
                    terms.score[c] -= 10;
                }
            }
            if (pawns[o][f - 1] == 0 && pawns[o][f] == 0 && pawns[o][f + 1] == 0) {
                terms.score[c] += 2 * pcsq[c][Pawn][s];
            }
        });
    }
    return terms;
}

const EngineBoard::PawnStructure& EngineBoard::PawnTerms() const {
    const std::uint64_t white = pieces_[White][Pawn];
    const std::uint64_t black = pieces_[Black][Pawn];
    const std::uint64_t hash = (white * 0x9E3779B97F4A7C15u) ^ (black * 0xC2B2AE3D27D4EB4Fu);
    PawnStructure& entry = pawnCache_[hash >> (64 - 14)];
    if (entry.white != white || entry.black != black) {
        entry = ComputePawnTerms();
    }
    return entry;
}

int EngineBoard::Evaluate() const {
    const PawnStructure& pawnTerms = PawnTerms();
    int score[2] = {material_[White] + pawnTerms.score[White],
                    material_[Black] + pawnTerms.score[Black]};
    for (int c = White; c <= Black; ++c) {
        const unsigned own = pawnTerms.files[c];
        const unsigned other = pawnTerms.files[1 - c];
        ForEachSquare(pieces_[c][Rook], [&](int s) {
            const unsigned file = 1u << File(s);
            if ((own & file) == 0) {
                score[c] += 10;
                if ((other & file) == 0) {
                    score[c] += 5;
                }
            }
        });
    }
    return score[side] - score[xside];
}

} // namespace velm::chess::engine
