// The mouse: dragging pieces (pressed, then dragging once the pointer has moved 5 pixels,
// then dropped or cancelled by a left-button release) and the resize grip in the corner.

#include "chess/view/ChessBoardView.h"

#include "chess/engine/Piece.h"

#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>

namespace velm::chess {

namespace {

constexpr int DragThreshold = 5;
constexpr int GripSize = 10;

bool IsSizingCursor(Qt::CursorShape shape) {
    return shape == Qt::SizeVerCursor || shape == Qt::SizeFDiagCursor || shape == Qt::SizeHorCursor;
}

} // namespace

void TChessBoardView::mousePressEvent(QMouseEvent* event) {
    if (closing_) {
        return;
    }
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && resizable_ && InResizeGrip(point)) {
        resizing_ = true;
        return;
    }
    if (dragPhase_ != DragPhase::Idle) {
        return;
    }
    // Any button begins a drag; whose piece it is and whether the engine thinks is judged
    // at the drop.
    const Square square = SquareAtPoint(point.x(), point.y());
    if (!IsOnBoard(square) || board_->PieceAt(square) == Empty) {
        return;
    }
    dragSource_ = square;
    pressPoint_ = point;
    dragPhase_ = DragPhase::Pressed;
    // A modal window opening or the window losing activation ends the drag.
    watchedWindow_ = window();
    watchedWindow_->installEventFilter(this);
}

void TChessBoardView::mouseMoveEvent(QMouseEvent* event) {
    if (closing_) {
        return;
    }
    const QPoint point = event->position().toPoint();
    if (dragPhase_ == DragPhase::Pressed) {
        const QPoint moved = point - pressPoint_;
        if (std::abs(moved.x()) < DragThreshold && std::abs(moved.y()) < DragThreshold) {
            return;
        }
        dragPhase_ = DragPhase::Dragging;
        cursorBeforeDrag_ = cursor();
    }
    if (dragPhase_ == DragPhase::Dragging) {
        DragOver(point);
        return;
    }
    TrackResizeGrip(point, event->buttons());
}

void TChessBoardView::mouseReleaseEvent(QMouseEvent* event) {
    if (closing_) {
        return;
    }
    resizing_ = false;
    // Only the left button ends a drag, whichever began it.
    if (event->button() != Qt::LeftButton || dragPhase_ == DragPhase::Idle) {
        return;
    }
    const QPoint point = event->position().toPoint();
    if (dragPhase_ == DragPhase::Pressed) {
        CancelDrag();
    } else if (DragOver(point)) {
        DropDrag(point);
    } else {
        CancelDrag();
    }
}

void TChessBoardView::hideEvent(QHideEvent* event) {
    resizing_ = false;
    if (!closing_ && dragPhase_ != DragPhase::Idle) {
        CancelDrag();
    }
    QWidget::hideEvent(event);
}

bool TChessBoardView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && dragPhase_ != DragPhase::Idle &&
        (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowDeactivate)) {
        CancelDrag();
    }
    return QWidget::eventFilter(watched, event);
}

bool TChessBoardView::DragOver(QPoint point) {
    if (!overlayShown_) {
        // Lift the piece off its square; the board still holds it there until the drop.
        DrawSquare(dragSource_);
        DrawBoardLines();
        const QImage* image = PieceImage(board_->PieceAt(dragSource_));
        overlayImage_ = image != nullptr ? *image : QImage();
    }
    const int half = sizeOfSquare_ / 2;
    MoveOverlay(point - QPoint(half, half), false);
    const Square target = SquareAtPoint(point.x(), point.y());
    const bool accepted =
        !board_->Thinking() && (target == dragSource_ || board_->IsLegalMove(dragSource_, target));
    setCursor(accepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    return accepted;
}

void TChessBoardView::DropDrag(QPoint point) {
    const Square source = dragSource_;
    EndDrag();
    const Square target = SquareAtPoint(point.x(), point.y());
    if (target == source) {
        DrawPiece(source, board_->PieceAt(source));
        return;
    }
    // The board does not slide a move over exactly these squares: it is where it was dropped.
    board_->SetDragOrigin(source);
    board_->SetDragTarget(target);
    if (!board_->MakeMove(source, target)) {
        // The engine's own move came first while the board stopped it: the lifted piece
        // goes back.
        DrawPiece(source, board_->PieceAt(source));
    }
}

void TChessBoardView::CancelDrag() {
    const Square source = dragSource_;
    EndDrag();
    DrawPiece(source, board_->PieceAt(source));
    if (board_->OnIllegalMove) {
        TOneSquareEvent handler = board_->OnIllegalMove;
        handler(*board_, source);
    }
}

void TChessBoardView::EndDrag() {
    if (dragPhase_ == DragPhase::Dragging) {
        setCursor(cursorBeforeDrag_);
    }
    dragPhase_ = DragPhase::Idle;
    HideOverlay();
    if (watchedWindow_ != nullptr) {
        watchedWindow_->removeEventFilter(this);
        watchedWindow_ = nullptr;
    }
}

bool TChessBoardView::InResizeGrip(QPoint point) const {
    return point.x() >= width() - GripSize && point.x() <= width() &&
           point.y() >= height() - GripSize && point.y() <= height();
}

void TChessBoardView::TrackResizeGrip(QPoint point, Qt::MouseButtons buttons) {
    if (!IsSizingCursor(cursor().shape())) {
        savedCursor_ = cursor();
    }
    if (resizable_ && InResizeGrip(point)) {
        setCursor(Qt::SizeFDiagCursor);
        if ((buttons & Qt::LeftButton) != 0) {
            resizing_ = true;
        }
    } else if (resizable_ && !resizing_) {
        setCursor(savedCursor_);
    }
    if (resizable_ && resizing_) {
        const int size =
            std::min(std::max(std::max(point.x(), point.y()), resizeMinSize_), resizeMaxSize_);
        // Only the width: the next paint makes the board square again.
        if (size != width()) {
            resize(size, height());
        }
    }
}

} // namespace velm::chess
