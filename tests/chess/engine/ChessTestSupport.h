#pragma once
// Helpers shared by the chess board tests: square names, FEN set-up, and recorders that
// write events and drawing calls into one log, so their interleaving can be checked.

#include "chess/engine/BoardPainter.h"
#include "chess/engine/ChessBoard.h"
#include "chess/engine/Piece.h"

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace velm::chess::test {

inline Square Sq(std::string_view name) {
    return ToSquare(SquareAt(name[0] - 'a' + 1, name[1] - '0'));
}

inline std::string Name(Square s) {
    if (!IsOnBoard(s)) {
        return "--";
    }
    const int i = ToIndex(s);
    return {static_cast<char>('a' + FileOf(i) - 1), static_cast<char>('0' + RankOf(i))};
}

struct FenSetup {
    std::string position; // 64 characters, a8 first
    bool whiteToMove = true;
    CastleSet castling;
    Square enPassant = Square::None;
};

inline FenSetup ParseFen(std::string_view fen) {
    std::istringstream in{std::string(fen)};
    std::string placement, side, castling, ep;
    in >> placement >> side >> castling >> ep;
    FenSetup setup;
    for (char c : placement) {
        if (c >= '1' && c <= '8') {
            setup.position.append(static_cast<std::size_t>(c - '0'), ' ');
        } else if (c != '/') {
            setup.position.push_back(c);
        }
    }
    setup.whiteToMove = side != "b";
    for (char c : castling) {
        switch (c) {
        case 'K':
            setup.castling.Include(CanStillCastle::WhiteKingSide);
            break;
        case 'Q':
            setup.castling.Include(CanStillCastle::WhiteQueenSide);
            break;
        case 'k':
            setup.castling.Include(CanStillCastle::BlackKingSide);
            break;
        case 'q':
            setup.castling.Include(CanStillCastle::BlackQueenSide);
            break;
        default:
            break;
        }
    }
    if (ep.size() == 2) {
        setup.enPassant = Sq(ep);
    }
    return setup;
}

// A new game, then the FEN's squares, side to move, castling rights and en-passant square.
inline void LoadFen(TChessBoard& board, std::string_view fen) {
    const FenSetup setup = ParseFen(fen);
    board.NewGame();
    board.SetPosition(setup.position);
    board.SetWhiteToMove(setup.whiteToMove);
    board.SetCastlingAllowed(setup.castling);
    board.SetEnPassant(setup.enPassant);
}

// Plays moves written as "e2e4"; stops at the first one refused.
inline bool Play(TChessBoard& board, const std::vector<std::string>& moves) {
    for (const std::string& m : moves) {
        if (!board.ApplyMove(Sq(m.substr(0, 2)), Sq(m.substr(2, 2)))) {
            return false;
        }
    }
    return true;
}

using Log = std::vector<std::string>;

// Attaches a handler to every event of the board.
inline void RecordEvents(TChessBoard& board, Log& log) {
    auto move = [&log](const char* what) {
        return [&log, what](TChessBoard&, Square a, Square b) {
            log.push_back(std::string(what) + " " + Name(a) + Name(b));
        };
    };
    auto notify = [&log](const char* what) {
        return [&log, what](TChessBoard&) {
            log.push_back(what);
        };
    };
    board.OnLegalMove = move("LegalMove");
    board.OnCheck = move("Check");
    board.OnMate = move("Mate");
    board.OnStaleMate = move("StaleMate");
    board.OnCastle = move("Castle");
    board.OnCalculationFailed = move("CalculationFailed");
    board.OnPaint = notify("Paint");
    board.OnDraw = notify("Draw");
    board.OnNoMatingMaterial = notify("NoMatingMaterial");
    board.OnThreefoldPosition = notify("ThreefoldPosition");
    board.OnCalculateMove = [&log](TChessBoard&, Square&, Square&) {
        log.push_back("CalculateMove");
    };
    board.OnCapture = [&log](TChessBoard&, Square a, Square b, char piece) {
        log.push_back("Capture " + Name(a) + Name(b) + " " + piece);
    };
    board.OnIllegalMove = [&log](TChessBoard&, Square s) {
        log.push_back("IllegalMove " + Name(s));
    };
    board.OnPromotion = [&log](TChessBoard&, Square a, Square b, char&) {
        log.push_back("Promotion " + Name(a) + Name(b));
    };
}

class RecordingPainter : public BoardPainter {
public:
    explicit RecordingPainter(Log& log) : log_(log) {}
    void Paint() override { log_.push_back("draw:Paint"); }
    void DrawSquare(Square s) override { log_.push_back("draw:Square " + Name(s)); }
    void DrawPiece(Square s, char letter) override {
        log_.push_back("draw:Piece " + Name(s) + " " + letter);
    }
    void DrawBoardLines() override { log_.push_back("draw:Lines"); }
    void AnimateMove(Square from, Square to, int delay) override {
        log_.push_back("draw:Animate " + Name(from) + Name(to) + " " + std::to_string(delay));
    }

private:
    Log& log_;
};

} // namespace velm::chess::test
