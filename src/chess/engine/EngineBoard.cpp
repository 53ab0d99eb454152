// EngineBoard: the position, its bitboards and sums, and making and unmaking moves.

#include "chess/engine/EngineBoard.h"

#include "chess/engine/EngineBits.h"
#include "chess/engine/EngineCastling.h"

namespace velm::chess::engine {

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
        const int index = CastlingByKingTo[to];
        if (index < 0) {
            return false;
        }
        const EngineCastlingMove& castling = EngineCastlingMoves[index];
        const std::uint64_t occupied = occupied_[White] | occupied_[Black];
        if (InCheck(side) || (occupied & castling.mustBeEmpty) != 0 ||
            Attacked(castling.crossed, xside) || Attacked(castling.destination, xside)) {
            return false;
        }
        // The corner is not required to hold a rook; keep what stood there so that undoing
        // the move gives back exactly the position it started from.
        entry.cornerColour = colour[castling.rookFrom];
        entry.cornerPiece = piece[castling.rookFrom];
        Remove(castling.rookFrom);
        Put(castling.rookTo, side, Rook);
    }

    ++ply;
    castle &= CastleMask[from] & CastleMask[to];
    ep = (flags & DoubleStep) != 0 ? to - PawnForward[side] : -1;
    const int mover = piece[from];
    if (mover == King) {
        kingSquare_[side] = to;
    }
    Remove(to);
    Shift(from, to, (flags & Promotion) != 0 ? move.Promote() : mover);
    if ((flags & EnPassantCapture) != 0) {
        Remove(to - PawnForward[side]);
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
        const EngineCastlingMove& castling = EngineCastlingMoves[CastlingByKingTo[to]];
        Remove<false>(castling.rookTo);
        if (entry.cornerColour != NoColour) {
            Put<false>(castling.rookFrom, entry.cornerColour, entry.cornerPiece);
        }
    }
    if ((flags & EnPassantCapture) != 0) {
        Put<false>(to - PawnForward[side], xside, Pawn);
    }
}

} // namespace velm::chess::engine
