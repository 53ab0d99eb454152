// The board's move rules against an independent move generator: in seeded random games, the
// moves IsLegalMove accepts must be exactly the legal moves chess.js lists for every
// position reached, and exactly the moves the engine board lists and DoMove accepts, since
// the board refuses any other move the engine would play.

#include "ChessTestSupport.h"

#include "chess/engine/EngineBoard.h"
#include "chess/engine/MoveRules.h"
#include "chess/engine/Perft.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace velm::chess::test {
namespace {

// Each start point plays `games` random games. A game stops at the latest when its ply counter
// reaches maxPlies, after maxPlies moves have been applied and maxPlies + 1 positions recorded.
struct StartPoint {
    const char* name;
    const char* fen;
    int games;
    int maxPlies;
};

// The start position and the well-known perft test positions.
const StartPoint StartPoints[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 16, 200},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 8, 150},
    {"endgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 10, 150},
    {"promotions", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 8, 150},
    {"discovered", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 8, 150},
    {"middlegame", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 8,
     150},
};

using MoveSet = std::set<std::string>; // "e2e4": promotions are judged by from and to only

// One position a game reached: a label for failure messages, the FEN later sent to chess.js, and
// every from-to pair the board accepted there.
struct Reached {
    std::string where;
    std::string fen;
    MoveSet board;
};

// `positions` counts every recorded position. The checks, castlings, enPassants and promotions
// counters count positions in which such a move (or a check) occurred, not individual moves. The
// remaining counters count games by the reason they ended.
struct Tally {
    int positions = 0;
    int checks = 0, castlings = 0, enPassants = 0, promotions = 0;
    int mates = 0, stalemates = 0, repetitions = 0, noMaterial = 0, plyLimit = 0;
    int castlingDiffers = 0;
};

// The castling rights that can still be used: the right, the king and the rook at home.
CastleSet Usable(const TChessBoard& board, CastleSet rights) {
    struct Home {
        CanStillCastle right;
        Square king, rook;
        char k, r;
    };
    const Home homes[] = {
        {CanStillCastle::WhiteKingSide, Square::E1, Square::H1, 'K', 'R'},
        {CanStillCastle::WhiteQueenSide, Square::E1, Square::A1, 'K', 'R'},
        {CanStillCastle::BlackKingSide, Square::E8, Square::H8, 'k', 'r'},
        {CanStillCastle::BlackQueenSide, Square::E8, Square::A8, 'k', 'r'},
    };
    // For example, rights K and Q with the rook gone from h1 leave only Q usable. A right whose
    // king has left e1 or e8 is dropped in the same way.
    CastleSet usable;
    for (const Home& h : homes) {
        if (rights.Contains(h.right) && board.PieceAt(h.king) == h.k &&
            board.PieceAt(h.rook) == h.r) {
            usable.Include(h.right);
        }
    }
    return usable;
}

// Standard chess loses a right also when a rook is taken on its corner.
void UpdateStandardRights(CastleSet& rights, Square from, Square to) {
    // Both squares are checked. Moving a rook or king off its home square and capturing onto that
    // square both lose the right. A king move from e1 clears both white rights, and a capture
    // landing on h8 clears black's king side.
    for (Square s : {from, to}) {
        if (s == Square::A1 || s == Square::E1) {
            rights.Exclude(CanStillCastle::WhiteQueenSide);
        }
        if (s == Square::H1 || s == Square::E1) {
            rights.Exclude(CanStillCastle::WhiteKingSide);
        }
        if (s == Square::A8 || s == Square::E8) {
            rights.Exclude(CanStillCastle::BlackQueenSide);
        }
        if (s == Square::H8 || s == Square::E8) {
            rights.Exclude(CanStillCastle::BlackKingSide);
        }
    }
}

// Builds a FEN from Position(), which holds 64 characters with a space for each empty square. Each
// group of eight characters becomes one FEN rank, and runs of spaces become digits; for example "
// k   " becomes "4k3".
std::string Fen(const TChessBoard& board) {
    const std::string position = board.Position();
    std::string fen;
    for (int rank = 0; rank < 8; ++rank) {
        int gap = 0;
        for (int file = 0; file < 8; ++file) {
            const char c = position[static_cast<std::size_t>(rank * 8 + file)];
            if (c == ' ') {
                ++gap;
                continue;
            }
            if (gap > 0) {
                fen += std::to_string(gap);
                gap = 0;
            }
            fen += c;
        }
        if (gap > 0) {
            fen += std::to_string(gap);
        }
        fen += rank < 7 ? "/" : "";
    }
    fen += board.WhiteToMove() ? " w " : " b ";
    // Only rights that are still usable are written, so a right whose king or rook has left home
    // never reaches chess.js.
    const CastleSet rights = Usable(board, board.CastlingAllowed());
    std::string castling;
    castling += rights.Contains(CanStillCastle::WhiteKingSide) ? "K" : "";
    castling += rights.Contains(CanStillCastle::WhiteQueenSide) ? "Q" : "";
    castling += rights.Contains(CanStillCastle::BlackKingSide) ? "k" : "";
    castling += rights.Contains(CanStillCastle::BlackQueenSide) ? "q" : "";
    fen += castling.empty() ? "-" : castling;
    // The en passant square is written only where the side to move can use it. That means rank 6
    // when white is to move and rank 3 when black is; any other square, or one off the board,
    // gives "-". Both move counters are always written as "0 1".
    const Square ep = board.EnPassant();
    const int epRank = IsOnBoard(ep) ? RankOf(ToIndex(ep)) : 0;
    const bool epForMover = board.WhiteToMove() ? epRank == 6 : epRank == 3;
    fen += " " + (epForMover ? Name(ep) : std::string("-")) + " 0 1";
    return fen;
}

// Asks IsLegalMove about all 64 × 64 square pairs, 4096 calls per position. A promotion therefore
// appears once, as a from-to pair, with no piece letter.
MoveSet BoardMoves(const TChessBoard& board) {
    MoveSet moves;
    for (int from = 1; from <= 64; ++from) {
        for (int to = 1; to <= 64; ++to) {
            if (board.IsLegalMove(ToSquare(from), ToSquare(to))) {
                moves.insert(Name(ToSquare(from)) + Name(ToSquare(to)));
            }
        }
    }
    return moves;
}

// The engine board's moves in the board's position: listed by Generate, accepted by DoMove.
MoveSet EngineMoves(const TChessBoard& board) {
    auto engine = std::make_unique<engine::EngineBoard>();
    engine->LoadPosition(board.Position(), board.WhiteToMove(), board.CastlingAllowed(),
                         board.EnPassant());
    engine->Generate();
    MoveSet moves;
    for (int i = engine->firstMove[0]; i < engine->lastMove[0]; ++i) {
        const engine::EngineMove move = engine->moves[i].move;
        if (engine->DoMove(move)) {
            moves.insert(engine::MoveName(move).substr(0, 4));
            engine->UndoMove();
        }
    }
    return moves;
}

// A check is detected by passing the same square as from and to, which judges the board as it
// stands. A castling is a king move whose file letter changes by two. An en passant capture is a
// pawn move onto EnPassant(). A promotion is a pawn move whose to square lies on rank 8 or rank 1.
void Count(const TChessBoard& board, const MoveSet& moves, Tally& tally) {
    const bool white = board.WhiteToMove();
    if (white ? board.WhiteKingAttacked(Square::E1, Square::E1)
              : board.BlackKingAttacked(Square::E8, Square::E8)) {
        ++tally.checks;
    }
    bool castling = false, enPassant = false, promotion = false;
    for (const std::string& m : moves) {
        const Square from = Sq(m.substr(0, 2));
        const Square to = Sq(m.substr(2, 2));
        const char piece = board.PieceAt(from);
        castling |= (piece == 'K' || piece == 'k') && std::abs(m[0] - m[2]) == 2;
        enPassant |= (piece == 'P' || piece == 'p') && to == board.EnPassant();
        promotion |= (piece == 'P' || piece == 'p') && (m[3] == '8' || m[3] == '1');
    }
    tally.castlings += castling;
    tally.enPassants += enPassant;
    tally.promotions += promotion;
}

void PlayGame(const StartPoint& start, int game, std::vector<Reached>& reached, Tally& tally,
              int& engineMismatches) {
    // Mixing the game number with a hash of the start point's name gives each game its own move
    // sequence.
    std::mt19937 rng(static_cast<unsigned>(1009 * game + 7) ^ std::hash<std::string>{}(start.name));
    TChessBoard board;
    const char promotionLetters[] = {'q', 'r', 'b', 'n'};
    // Promotion pieces are drawn from the same generator, so the games reach promotions to all
    // four pieces.
    board.OnPromotion = [&](TChessBoard&, Square, Square, char& piece) {
        piece = promotionLetters[rng() % 4];
    };
    bool noMaterial = false;
    board.OnNoMatingMaterial = [&](TChessBoard&) {
        noMaterial = true;
    };
    LoadFen(board, start.fen);
    // standardRights follows the castling rights standard chess would keep. It is updated move by
    // move alongside the rights the board keeps itself.
    CastleSet standardRights = Usable(board, board.CastlingAllowed());

    for (int ply = 0;; ++ply) {
        // After a threefold repetition the board refuses every move, by design.
        if (board.IsThreefoldRepetition()) {
            ++tally.repetitions;
            return;
        }
        Reached r;
        r.where = std::string(start.name) + " game " + std::to_string(game) + " ply " +
                  std::to_string(ply);
        r.fen = Fen(board);
        r.board = BoardMoves(board);
        const MoveSet engineMoves = EngineMoves(board);
        // The counter is increased only when the two sets differ, because of the short-circuit
        // `&&`. Every mismatch is counted, but only the first ten are reported in detail.
        if (engineMoves != r.board && ++engineMismatches <= 10) {
            ADD_FAILURE() << r.where << " " << r.fen
                          << "\n  the board:" << ::testing::PrintToString(r.board)
                          << "\n  the engine:" << ::testing::PrintToString(engineMoves);
        }
        // Rights the board keeps after its rook was taken on the corner could be used by a
        // rook that comes back there; standard chess has lost them.
        const bool castlingDiffers =
            Usable(board, board.CastlingAllowed()) != Usable(board, standardRights);
        // The position where the rights first differ is still recorded and compared. Only the
        // moves after it could leave standard chess.
        Count(board, r.board, tally);
        reached.push_back(r);
        ++tally.positions;

        // Past that difference by design, the game would leave standard chess: end it here.
        if (castlingDiffers) {
            ++tally.castlingDiffers;
            return;
        }
        // An empty move list ends the game: mate if the side to move is in check, stalemate
        // otherwise.
        if (r.board.empty()) {
            const bool inCheck = board.WhiteToMove()
                                     ? board.WhiteKingAttacked(Square::E1, Square::E1)
                                     : board.BlackKingAttacked(Square::E8, Square::E8);
            ++(inCheck ? tally.mates : tally.stalemates);
            return;
        }
        if (noMaterial) {
            ++tally.noMaterial;
            return;
        }
        if (ply == start.maxPlies) {
            ++tally.plyLimit;
            return;
        }
        // The set is not empty here, so rng() % size picks an index within it. The set is ordered,
        // so the same index always picks the same move from the same set.
        auto it = r.board.begin();
        std::advance(it, static_cast<long>(rng() % r.board.size()));
        const Square from = Sq(it->substr(0, 2));
        const Square to = Sq(it->substr(2, 2));
        // The standard rights must be updated from the chosen squares before the move is applied.
        // A failed ASSERT_TRUE returns only from PlayGame, so the caller checks HasFatalFailure
        // afterwards.
        UpdateStandardRights(standardRights, from, to);
        ASSERT_TRUE(board.ApplyMove(from, to)) << r.where << " " << *it;
    }
}

// Runs the chess.js driver once over all positions; one output line per position.
std::vector<std::string> AskOracle(const std::vector<Reached>& reached) {
    // The input file name carries the process id, so that separate processes use separate files.
    const std::filesystem::path dir = VELM_CHESS_ORACLE_DIR;
    const std::filesystem::path input = std::filesystem::temp_directory_path() /
                                        ("velm_chess_oracle_" + std::to_string(getpid()) + ".fen");
    {
        // The inner scope closes the stream, so the file is complete before node reads it.
        std::ofstream out(input);
        for (const Reached& r : reached) {
            out << r.fen << '\n';
        }
    }
    const std::string command =
        "node '" + (dir / "legal_moves.mjs").string() + "' '" + input.string() + "'";
    std::vector<std::string> lines;
    // popen runs the command through the shell, which is why both paths are quoted. If the process
    // cannot be started, no lines are returned, and the caller's size check reports the failure.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::string text;
        char buffer[65536];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            text.append(buffer, n);
        }
        pclose(pipe);
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
    }
    std::filesystem::remove(input);
    return lines;
}

TEST(ChessOracle, LegalMovesMatchChessJsInRandomGames) {
    const std::filesystem::path dir = VELM_CHESS_ORACLE_DIR;
    // Without the installed chess.js package, the driver could not run, so the test stops here
    // with a message.
    ASSERT_TRUE(std::filesystem::exists(dir / "node_modules" / "chess.js" / "package.json"))
        << "the chess.js oracle is missing; scripts/deps installs it";

    std::vector<Reached> reached;
    Tally tally;
    int engineMismatches = 0;
    for (const StartPoint& start : StartPoints) {
        for (int game = 0; game < start.games; ++game) {
            PlayGame(start, game, reached, tally, engineMismatches);
            // Stops the test as soon as one game's ApplyMove assertion has failed, instead of
            // playing the remaining games.
            ASSERT_FALSE(HasFatalFailure());
        }
    }
    EXPECT_EQ(engineMismatches, 0) << "positions where the engine's moves are not the board's";
    // A floor of 2000 positions keeps games that end early from quietly shrinking the comparison.
    ASSERT_GE(tally.positions, 2000);

    const std::vector<std::string> answers = AskOracle(reached);
    // The driver must answer with exactly one line per FEN, in the same order as the input.
    ASSERT_EQ(answers.size(), reached.size()) << "node or the driver failed";
    int mismatches = 0;
    for (std::size_t i = 0; i < reached.size(); ++i) {
        std::istringstream words(answers[i]);
        std::string status;
        words >> status;
        // Each line starts with the status word "ok", followed by moves. The moves are cut to four
        // characters, which merges promotions just as the board's set does.
        ASSERT_EQ(status, "ok") << reached[i].where << " " << reached[i].fen << ": " << answers[i];
        MoveSet oracle;
        for (std::string m; words >> m;) {
            oracle.insert(m.substr(0, 4));
        }
        // Only the first ten differing positions are reported in detail. Each report lists the
        // moves found on one side but not the other.
        if (oracle != reached[i].board && ++mismatches <= 10) {
            std::string onlyOurs, onlyTheirs;
            for (const std::string& m : reached[i].board) {
                onlyOurs += oracle.count(m) ? "" : " " + m;
            }
            for (const std::string& m : oracle) {
                onlyTheirs += reached[i].board.count(m) ? "" : " " + m;
            }
            ADD_FAILURE() << reached[i].where << " " << reached[i].fen
                          << "\n  only the board:" << onlyOurs
                          << "\n  only chess.js:" << onlyTheirs;
        }
    }
    EXPECT_EQ(mismatches, 0);

    std::cout << "positions " << tally.positions << ", in check " << tally.checks
              << ", with castling " << tally.castlings << ", with en passant " << tally.enPassants
              << ", with promotion " << tally.promotions << "\nended by mate " << tally.mates
              << ", stalemate " << tally.stalemates << ", repetition " << tally.repetitions
              << ", no mating material " << tally.noMaterial << ", ply limit " << tally.plyLimit
              << ", castling-right difference " << tally.castlingDiffers << "\n";
    // The comparison must have seen every kind of special move.
    EXPECT_GT(tally.checks, 0);
    // A positive count here means at least one recorded position offered that kind of move.
    EXPECT_GT(tally.castlings, 0);
    EXPECT_GT(tally.enPassants, 0);
    EXPECT_GT(tally.promotions, 0);
}

} // namespace
} // namespace velm::chess::test
