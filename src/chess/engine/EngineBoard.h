#pragma once
// The engine's own position: colour and piece arrays on a 10x12 mailbox, pseudo-legal move
// generation with ordering scores, make/unmake with the legality test, attack detection, and
// the piece-square evaluation. Fixed arrays only: nothing allocates while searching.
//
// One file per concept: the position and make/unmake (EngineBoard.cpp), move generation
// (EngineMoveGeneration.cpp), attack tests (EngineAttacks.cpp) and evaluation
// (EngineEvaluation.cpp).

#include "chess/engine/CastleSet.h"
#include "chess/engine/EngineMove.h"
#include "chess/engine/EngineTables.h"
#include "chess/engine/Square.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace velm::chess::engine {

inline constexpr int MaxPly = 64;
inline constexpr int MoveListSize = 4096;

class EngineBoard {
public:
    EngineBoard();

    // squares: the board's 64 letters a8..h1; enPassant as the board keeps it (None or 1..64).
    void LoadPosition(std::string_view squares, bool whiteToMove, CastleSet castling,
                      Square enPassant);

    void Generate();
    void GenerateCaptures();
    bool DoMove(EngineMove move);
    void UndoMove();
    bool InCheck(int c) const;
    bool Attacked(int square, int by) const;

    void PrepareTables();
    int Evaluate() const;

    // --- State, public for the search and for tests to read; only the operations above
    // change it, since the bitboards and sums below follow every change. ---
    std::array<int, 64> colour{};
    std::array<int, 64> piece{};
    int side = White;
    int xside = Black;
    int castle = 0;
    int ep = -1;
    int ply = 0;

    std::array<ScoredMove, MoveListSize> moves{};
    std::array<int, MaxPly + 1> firstMove{};
    std::array<int, MaxPly> lastMove{};
    std::array<std::array<int, 64>, 64> history{};
    std::array<std::array<std::array<int, 64>, 6>, 2> pcsq{};

private:
    struct UndoEntry {
        EngineMove move;
        int capture = NoPiece;
        int castle = 0;
        int ep = -1;
        int cornerColour = NoColour; // castling only: what stood on the rook's corner
        int cornerPiece = NoPiece;
        std::array<int, 2> material{};
    };

    void AddMove(int from, int to, int flags);
    void AddPieceMove(int from, int to, int flags);
    void AddPromotions(int from, int to, int flags);
    void Append(EngineMove move, int score);
    // Pawn moves are written once for both colours.
    template <int C> void AddPawnMove(int from, int to, int flags);
    template <int C> void GeneratePawnMoves(int s, bool capturesOnly);
    template <int C> void GenerateEnPassant();
    void GeneratePawnMoves(int s, bool capturesOnly);
    void GenerateEnPassant();
    void GenerateCastling();
    void AddSlidingCaptures(int s, int p);

    // The pawn-structure terms of both sides: they depend on the pawns alone (and the tables,
    // fixed for a search), so they are kept per pawn placement.
    struct PawnStructure {
        std::uint64_t white = ~std::uint64_t{0};
        std::uint64_t black = ~std::uint64_t{0};
        std::array<int, 2> score{};
        std::array<unsigned, 2> files{}; // bit f: the colour has a pawn on file f
    };
    const PawnStructure& PawnTerms() const;
    PawnStructure ComputePawnTerms() const;
    void PrepareKingTables(int c);
    int KingSquare(int c) const;

    void CountKings();
    // Rebuilds the bitboards, piece-square sums and king squares from the arrays.
    void Recount();
    // With Material, they also keep the piece-square sums; unmaking restores those whole.
    template <bool Material = true> void Put(int s, int c, int p);
    template <bool Material = true> void Remove(int s);
    // Moves the piece on `from` to the empty square `to`, where it arrives as `arriving`.
    template <bool Material = true> void Shift(int from, int to, int arriving);

    std::array<UndoEntry, MaxPly> undo_{};
    // Where each side's king stands, kept while the side has exactly one; positions typed
    // into the board may hold none or several, and then the squares are searched.
    std::array<int, 2> kingCount_{};
    std::array<int, 2> kingSquare_{};
    // Per colour: the squares of its pieces, and of its pieces of each type (bit s is engine
    // square s), and the sum of pcsq over its pieces. Generation walks the first in square
    // order; attack tests and evaluation read the others instead of visiting the squares.
    std::array<std::uint64_t, 2> occupied_{};
    std::array<std::array<std::uint64_t, 6>, 2> pieces_{};
    std::array<int, 2> material_{};
    // No placement has pawns on every square, so the initial keys never match.
    mutable std::array<PawnStructure, 1 << 14> pawnCache_{};
};

} // namespace velm::chess::engine
