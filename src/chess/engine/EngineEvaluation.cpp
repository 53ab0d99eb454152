// EngineBoard: the piece-square tables prepared for a search, and the evaluation read from
// them with the pawn-structure and rook-file terms.

#include "chess/engine/EngineBits.h"
#include "chess/engine/EngineBoard.h"

namespace velm::chess::engine {

namespace {

// The tables are written from White's side; Black reads them mirrored.
constexpr int TableSquare(int c, int s) {
    return c == White ? s : FlipTable[s];
}

} // namespace

// Chooses this colour's king table by how much the opponent has in knights to queens: above 1400,
// the middlegame table plus a shield bonus added onto this colour's pawn entries on the king's
// wing; otherwise, the endgame table. File 5 and above is the f-h wing and 2 and below is a-c. A
// king on d or e, or no king at all (-1), adds no shield.
void EngineBoard::PrepareKingTables(int c) {
    const int o = 1 - c;
    int material = 0;
    for (int s = 0; s < 64; ++s) {
        if (colour[s] == o && piece[s] >= Knight && piece[s] <= Queen) {
            material += PieceValue[piece[s]];
        }
    }
    if (material > 1400) {
        for (int s = 0; s < 64; ++s) {
            pcsq[c][King][s] = KingMiddleTable[TableSquare(c, s)];
        }
        const int k = KingSquare(c);
        if (k != -1 && File(k) >= 5) {
            for (int s = 0; s < 64; ++s) {
                pcsq[c][Pawn][s] += KingSideShield[TableSquare(c, s)];
            }
        } else if (k != -1 && File(k) <= 2) {
            for (int s = 0; s < 64; ++s) {
                pcsq[c][Pawn][s] += QueenSideShield[TableSquare(c, s)];
            }
        }
    } else {
        for (int s = 0; s < 64; ++s) {
            pcsq[c][King][s] = KingEndTable[TableSquare(c, s)];
        }
    }
}

// Rebuilds pcsq from zero: pawns, knights and bishops get their value plus a square bonus, rooks
// and queens their value alone. The king tables must come next because they add shields onto the
// pawn entries. Recount must come after that because material_ is a sum of pcsq entries and still
// holds the old ones.
void EngineBoard::PrepareTables() {
    pcsq = {};
    for (int c = White; c <= Black; ++c) {
        for (int s = 0; s < 64; ++s) {
            const int t = TableSquare(c, s);
            pcsq[c][Pawn][s] = PieceValue[Pawn] + PawnTable[t];
            pcsq[c][Knight][s] = PieceValue[Knight] + MinorTable[t];
            pcsq[c][Bishop][s] = PieceValue[Bishop] + MinorTable[t];
            pcsq[c][Rook][s] = PieceValue[Rook];
            pcsq[c][Queen][s] = PieceValue[Queen];
        }
    }
    PrepareKingTables(White);
    PrepareKingTables(Black);
    Recount();
    // The passed-pawn terms read the tables just rebuilt.
    pawnCache_.fill(PawnStructure{});
}

// Pawn counts are stored at file + 1, so a pawn on file a reads the empty pad on its left. Each
// pawn on a shared file costs 5, so a doubled pair costs 10. An isolated pawn costs 20, or 30 if
// no enemy pawn is on its file. A pawn with no enemy pawn on its own or a neighbouring file, on
// any rank, gains twice its pcsq entry.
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

// Both pawn sets are hashed, and the top 14 bits choose one of 16384 slots. A slot keeps the exact
// sets, so a collision only recomputes the terms and overwrites the slot. The returned reference
// holds until a later call reuses that slot.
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

// A rook on a file with none of its own pawns gains 10, or 15 when neither side has a pawn there.
// The total is seen from the side to move.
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
