#pragma once
// Helpers shared by the chess board tests: square names, FEN set-up, and recorders that
// write events and drawing calls into one log, so their interleaving can be checked.

#include "chess/engine/BoardPainter.h"
#include "chess/engine/ChessBoard.h"
#include "chess/engine/Fen.h"
#include "chess/engine/Piece.h"

#include <gtest/gtest.h>

#include <source_location>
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

// The FEN record as the engine reads it; a malformed one fails the test at the caller's
// line and gives an empty board.
inline FenPosition ReadFen(std::string_view fen,
                           std::source_location where = std::source_location::current()) {
    if (auto position = ParseFen(fen)) {
        return *position;
    }
    ADD_FAILURE_AT(where.file_name(), where.line()) << "malformed FEN record: \"" << fen << "\"";
    FenPosition empty;
    empty.squares.assign(SquareCount, ' ');
    return empty;
}

// The 64 square letters of a FEN placement field alone.
inline std::string Squares(std::string_view placement,
                           std::source_location where = std::source_location::current()) {
    return ReadFen(std::string(placement) + " w - -", where).squares;
}

// A new game, then the FEN's squares, side to move, castling rights and en-passant square.
inline void LoadFen(TChessBoard& board, std::string_view fen,
                    std::source_location where = std::source_location::current()) {
    const FenPosition position = ReadFen(fen, where);
    board.NewGame();
    board.SetPosition(position.squares);
    board.SetWhiteToMove(position.whiteToMove);
    board.SetCastlingAllowed(position.castling);
    board.SetEnPassant(position.enPassant);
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
