// Sliding a move across the board, one pixel per step, and the piece image drawn over the
// canvas that slides and drags share.

#include "chess/view/ChessBoardView.h"

#include <chrono>
#include <cstdlib>

namespace velm::chess {

namespace {

// The points from `from` to `to` along one axis, both included.
template <typename MakePoint> void Walk(int from, int to, std::vector<QPoint>& path, MakePoint at) {
    const int step = from <= to ? 1 : -1;
    for (int v = from;; v += step) {
        path.push_back(at(v));
        if (v == to) {
            break;
        }
    }
}

} // namespace

std::vector<QPoint> TChessBoardView::slidePath(QPoint from, QPoint to, bool knight) {
    std::vector<QPoint> path;
    if (knight) {
        // Sideways, then up or down; each leg has both its ends.
        Walk(from.x(), to.x(), path, [&](int x) { return QPoint(x, from.y()); });
        Walk(from.y(), to.y(), path, [&](int y) { return QPoint(to.x(), y); });
        return path;
    }
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    if (dx == 0 && dy == 0) {
        return path;
    }
    if (std::abs(dx) >= std::abs(dy)) {
        const double perStep = static_cast<double>(dy) / std::abs(dx);
        double y = from.y();
        Walk(from.x(), to.x(), path, [&](int x) {
            const QPoint point(x, static_cast<int>(y));
            y += perStep;
            return point;
        });
    } else {
        const double perStep = static_cast<double>(dx) / std::abs(dy);
        double x = from.x();
        Walk(from.y(), to.y(), path, [&](int y) {
            const QPoint point(static_cast<int>(x), y);
            x += perStep;
            return point;
        });
    }
    return path;
}

void TChessBoardView::AnimateMove(Square from, Square to, int delay) {
    // A piece the user is dragging stays the one image shown; no slide then.
    if (!overlayShown_) {
        const char letter = board_->PieceAt(from);
        const QImage* image = PieceImage(letter);
        overlayImage_ = image != nullptr ? *image : QImage();
        const QPoint start = SquareOrigin(from);
        const std::vector<QPoint> path =
            slidePath(start, SquareOrigin(to), letter == 'n' || letter == 'N');
        // The emptied square goes on screen before the piece leaves it.
        repaint();
        MoveOverlay(start, true);
        for (const QPoint& point : path) {
            const auto began = std::chrono::steady_clock::now();
            MoveOverlay(point, true);
            // No messages are handled during a slide: the move is being carried out.
            if (delay > 0) {
                while (std::chrono::steady_clock::now() - began <=
                       std::chrono::milliseconds(delay)) {
                }
            }
        }
    }
    // Also ends a dragged image; the next pointer move shows it again.
    HideOverlay();
}

void TChessBoardView::MoveOverlay(QPoint topLeft, bool now) {
    QRegion changed;
    if (overlayShown_) {
        changed += QRect(overlayPos_, overlayImage_.size());
    }
    overlayPos_ = topLeft;
    overlayShown_ = true;
    changed += QRect(overlayPos_, overlayImage_.size());
    if (now) {
        repaint(changed);
    } else {
        update(changed);
    }
}

void TChessBoardView::HideOverlay() {
    if (!overlayShown_) {
        return;
    }
    overlayShown_ = false;
    update(QRect(overlayPos_, overlayImage_.size()));
}

} // namespace velm::chess
