#pragma once
// Handler types of the board's events. The sender is always the board itself.

#include "chess/engine/Square.h"

#include <functional>

namespace velm::chess {

class TChessBoard;

using TNotifyEvent = std::function<void(TChessBoard& sender)>;
using TMoveEvent = std::function<void(TChessBoard& sender, Square oldSq, Square newSq)>;
using TCaptureEvent =
    std::function<void(TChessBoard& sender, Square oldSq, Square newSq, char capturedPiece)>;
// newPiece refers to the board's PromotionPiece; assigning a letter chooses the piece for
// this and every later promotion.
using TPromotionEvent =
    std::function<void(TChessBoard& sender, Square oldSq, Square newSq, char& newPiece)>;
using TOneSquareEvent = std::function<void(TChessBoard& sender, Square square)>;
// A custom engine answers the computer's move by assigning both squares.
using TThinkEvent = std::function<void(TChessBoard& sender, Square& oldSq, Square& newSq)>;

} // namespace velm::chess
