#pragma once
// What the board needs from its view while a move is carried out. The view implements it;
// the board draws only through it, so the rules stay free of any toolkit.

#include "chess/engine/Square.h"

namespace velm::chess {

class BoardPainter {
public:
    virtual ~BoardPainter() = default;

    // Full repaint after a new game or a new position. The view raises OnPaint itself.
    virtual void Paint() = 0;
    // Background of one square; any piece on it is painted over.
    virtual void DrawSquare(Square square) = 0;
    virtual void DrawPiece(Square square, char letter) = 0;
    virtual void DrawBoardLines() = 0;
    // Slides the piece still standing on `from` in the board array to `to`.
    virtual void AnimateMove(Square from, Square to, int delay) = 0;
};

} // namespace velm::chess
