/*
 * Decides whether a move is legal on a BoardArray whose squares are indexed 1..64, where SquareAt
 * of a 1-based file and rank gives 0 off the board. MoveFollowsRules checks who owns the pieces on
 * both squares, then applies the moving piece's pattern through PieceRuleAllows. Finally it tests
 * its own king on a copy of the board with the piece moved. Attacks are found by looking outward
 * from the king: pawn squares first, then knight jumps, then the first piece along each diagonal
 * and line.
 */
#include "chess/engine/MoveRules.h"

#include "chess/engine/Castling.h"
#include "chess/engine/Piece.h"

#include <cstdlib>

namespace velm::chess {

namespace {

struct Direction {
    int df;
    int dr;
};

constexpr Direction Diagonals[] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr Direction Lines[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr Direction KnightJumps[] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                     {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};

// The letters that attack one king, and the rank step from the king to an attacking pawn.
struct Enemy {
    // pawnRankStep is the rank offset from the king to a pawn that attacks it. Black pawns capture
    // toward rank 1, so one attacking the white king stands one rank higher (+1).
    char pawn, knight, bishop, rook, queen, king;
    int pawnRankStep;
};

constexpr Enemy BlackPieces{'p', 'n', 'b', 'r', 'q', 'k', 1};
constexpr Enemy WhitePieces{'P', 'N', 'B', 'R', 'Q', 'K', -1};

bool SliderAttacks(const BoardArray& b, int f, int r, const Direction (&dirs)[4], char slider,
                   const Enemy& enemy) {
    for (const Direction& d : dirs) {
        for (int i = 1; i <= 7; ++i) {
            const int sq = SquareAt(f + i * d.df, r + i * d.dr);
            if (sq == 0) {
                break;
            }
            const char c = b[sq];
            if (c == Empty) {
                continue;
            }
            // Only the first piece met along a ray counts. A king counts only when adjacent, and
            // since both diagonals and lines are scanned, this covers all eight of its neighbours.
            if (c == slider || c == enemy.queen || (c == enemy.king && i == 1)) {
                return true;
            }
            break;
        }
    }
    return false;
}

bool IsAttacked(const BoardArray& b, int k, const Enemy& enemy) {
    const int f = FileOf(k);
    const int r = RankOf(k);
    for (int df : {-1, 1}) {
        // For a white king on e4 (f = 5, r = 4), this looks for 'p' on d5 and f5.
        const int sq = SquareAt(f + df, r + enemy.pawnRankStep);
        if (sq != 0 && b[sq] == enemy.pawn) {
            return true;
        }
    }
    for (const Direction& d : KnightJumps) {
        const int sq = SquareAt(f + d.df, r + d.dr);
        if (sq != 0 && b[sq] == enemy.knight) {
            return true;
        }
    }
    return SliderAttacks(b, f, r, Diagonals, enemy.bishop, enemy) ||
           SliderAttacks(b, f, r, Lines, enemy.rook, enemy);
}

// The board with only the piece on oldSq moved to newSq.
BoardArray WithPieceMoved(const BoardArray& board, Square oldSq, Square newSq) {
    BoardArray copy = board;
    if (IsOnBoard(oldSq) && IsOnBoard(newSq) && oldSq != newSq) {
        const int from = ToIndex(oldSq);
        const char letter = copy[from];
        copy[from] = Empty;
        // Whatever stood on newSq is overwritten, which is how a normal capture leaves the judged
        // board.
        copy[ToIndex(newSq)] = letter;
    }
    return copy;
}

int FindFirst(const BoardArray& b, char letter) {
    for (int s = 1; s <= SquareCount; ++s) {
        if (b[s] == letter) {
            return s;
        }
    }
    // 0 is never a board square, because the scan starts at 1.
    return 0;
}

bool SliderReaches(const BoardArray& b, int oldSq, int newSq, PieceColor mover,
                   const Direction (&dirs)[4]) {
    const int f = FileOf(oldSq);
    const int r = RankOf(oldSq);
    for (const Direction& d : dirs) {
        for (int i = 1; i <= 7; ++i) {
            const int sq = SquareAt(f + i * d.df, r + i * d.dr);
            // The target is matched before the blocking test, so a slider can land on the first
            // piece it meets if that piece is not its own.
            if (sq == newSq && ColorOf(b[sq]) != mover) {
                return true;
            }
            if (sq != 0 && b[sq] != Empty) {
                break;
            }
        }
    }
    return false;
}

bool PawnRuleAllows(const RulesState& st, int oldSq, int newSq, bool white) {
    const BoardArray& b = st.board;
    const int forward = white ? 1 : -1;
    const int df = std::abs(FileOf(newSq) - FileOf(oldSq));
    const int rankStep = RankOf(newSq) - RankOf(oldSq);
    if (rankStep == forward && df == 0) {
        return b[newSq] == Empty;
    }
    if (rankStep == forward && df == 1) {
        const PieceColor victim = white ? PieceColor::Black : PieceColor::White;
        // The diagonal step needs an enemy piece on the target, unless the target is the en
        // passant square, which is empty.
        return ColorOf(b[newSq]) == victim || newSq == ToIndex(st.enPassant);
    }
    const int homeRank = white ? 2 : 7;
    // The double step needs both the target and the square between to be empty. Their indices lie
    // two ranks apart, so their average is the square in between.
    return df == 0 && RankOf(oldSq) == homeRank && RankOf(newSq) == homeRank + 2 * forward &&
           b[newSq] == Empty && b[(oldSq + newSq) / 2] == Empty;
}

bool CastlingAllows(const RulesState& st, int oldSq, int newSq) {
    for (const CastlingMove& m : CastlingMoves) {
        if (ToIndex(m.kingFrom) != oldSq || ToIndex(m.kingTo) != newSq) {
            continue;
        }
        const char rook = m.white ? 'R' : 'r';
        // The right must still be held and the mover's rook must still stand on its start square.
        if (!st.castling.Contains(m.right) || st.board[ToIndex(m.rookFrom)] != rook) {
            return false;
        }
        for (Square s : m.mustBeEmpty) {
            // Square::None entries in mustBeEmpty are skipped.
            if (s != Square::None && st.board[ToIndex(s)] != Empty) {
                return false;
            }
        }
        for (Square s : m.mustBeSafe) {
            // Each square in mustBeSafe is tested with the king moved onto it from kingFrom.
            const bool attacked = m.white ? WhiteKingAttacked(st.board, m.kingFrom, s)
                                          : BlackKingAttacked(st.board, m.kingFrom, s);
            if (attacked) {
                return false;
            }
        }
        return true;
    }
    // A two-file king move with no matching CastlingMoves entry is refused.
    return false;
}

bool KingRuleAllows(const RulesState& st, int oldSq, int newSq) {
    const int df = std::abs(FileOf(newSq) - FileOf(oldSq));
    const int dr = std::abs(RankOf(newSq) - RankOf(oldSq));
    // df = dr = 0 never reaches here, because MoveFollowsRules refuses a target that holds the
    // mover's own piece.
    return (df <= 1 && dr <= 1) || CastlingAllows(st, oldSq, newSq);
}

bool PieceRuleAllows(const RulesState& st, int oldSq, int newSq, PieceColor mover) {
    const BoardArray& b = st.board;
    switch (ToUpper(b[oldSq])) {
    case 'P':
        return PawnRuleAllows(st, oldSq, newSq, mover == PieceColor::White);
    case 'N': {
        const int df = std::abs(FileOf(newSq) - FileOf(oldSq));
        const int dr = std::abs(RankOf(newSq) - RankOf(oldSq));
        return (df == 1 && dr == 2) || (df == 2 && dr == 1);
    }
    case 'B':
        return SliderReaches(b, oldSq, newSq, mover, Diagonals);
    case 'R':
        return SliderReaches(b, oldSq, newSq, mover, Lines);
    case 'Q':
        return SliderReaches(b, oldSq, newSq, mover, Diagonals) ||
               SliderReaches(b, oldSq, newSq, mover, Lines);
    case 'K':
        return KingRuleAllows(st, oldSq, newSq);
    default:
        return false;
    }
}

} // namespace

bool WhiteKingAttacked(const BoardArray& board, Square oldSq, Square newSq) {
    const BoardArray b = WithPieceMoved(board, oldSq, newSq);
    const int king = FindFirst(b, 'K');
    return king != 0 && IsAttacked(b, king, BlackPieces);
}

bool BlackKingAttacked(const BoardArray& board, Square oldSq, Square newSq) {
    const BoardArray b = WithPieceMoved(board, oldSq, newSq);
    const int king = FindFirst(b, 'k');
    // This uses || where the white version uses &&, so a board with no black king reports true.
    return king == 0 || IsAttacked(b, king, WhitePieces);
}

int EnPassantVictim(const BoardArray& board, char mover, Square newSq, Square enPassant) {
    if (!IsOnBoard(newSq) || newSq != enPassant) {
        return 0;
    }
    const int to = ToIndex(newSq);
    // A white pawn landing on rank 6 takes the black pawn on rank 5 of the same file. For example,
    // a move to d6 with enPassant = d6 takes from SquareAt(4, 5), d5, only if it holds 'p'.
    if (mover == 'P' && RankOf(to) == 6) {
        const int victim = SquareAt(FileOf(to), 5);
        return board[victim] == 'p' ? victim : 0;
    }
    if (mover == 'p' && RankOf(to) == 3) {
        const int victim = SquareAt(FileOf(to), 4);
        return board[victim] == 'P' ? victim : 0;
    }
    return 0;
}

bool MoveFollowsRules(const RulesState& st, Square oldSq, Square newSq) {
    if (!IsOnBoard(oldSq) || !IsOnBoard(newSq)) {
        return false;
    }
    const int from = ToIndex(oldSq);
    const int to = ToIndex(newSq);
    const PieceColor mover = st.whiteToMove ? PieceColor::White : PieceColor::Black;
    // The target may be empty or hold an enemy piece, but never one of the mover's own.
    if (ColorOf(st.board[from]) != mover || ColorOf(st.board[to]) == mover) {
        return false;
    }
    if (!PieceRuleAllows(st, from, to, mover)) {
        return false;
    }
    // A pawn taken en passant leaves its square too: it may have been the one piece that
    // shielded the king, or the one giving check.
    const int victim = EnPassantVictim(st.board, st.board[from], newSq, st.enPassant);
    BoardArray withoutVictim;
    // The board is copied only for an en passant capture; every other move is judged on st.board
    // directly.
    const BoardArray* judged = &st.board;
    if (victim != 0) {
        withoutVictim = st.board;
        withoutVictim[victim] = Empty;
        judged = &withoutVictim;
    }
    return mover == PieceColor::White ? !WhiteKingAttacked(*judged, oldSq, newSq)
                                      : !BlackKingAttacked(*judged, oldSq, newSq);
}

} // namespace velm::chess
