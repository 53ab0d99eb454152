#pragma once
// Helpers shared by the board view tests: a piece set painted for the test, colours read
// back from the canvas, and a shown view.

#include "chess/engine/Square.h"
#include "chess/view/ChessBoardView.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QColor>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

namespace velm::chess::test {

// Pieces of a test set: each a solid colour of its own, colour 0 White, 1 Black, kind 0 to 5
// in the order pawn, knight, bishop, rook, queen, king.
inline QColor PieceColour(int colour, int kind) {
    return colour == 0 ? QColor(200, 30 * kind, 0) : QColor(0, 30 * kind, 200);
}

// The see-through margin around each test piece, so that both the mask and where a piece is
// placed show on the canvas.
inline int PieceMargin(int cell) {
    return cell / 8;
}

// A piece set laid out as the view reads one: rows of pieces (0 White, 2 Black), each
// followed by its masks, black where the piece is opaque. Outside the piece the image cells
// are filled with a colour that must never show.
inline QPixmap TestPieceSet(int cell) {
    QImage set(6 * cell, 4 * cell, QImage::Format_RGB32);
    set.fill(Qt::magenta);
    QPainter painter(&set);
    const int margin = PieceMargin(cell);
    for (int colour = 0; colour < 2; ++colour) {
        for (int kind = 0; kind < 6; ++kind) {
            const QRect piece(kind * cell + margin, 2 * colour * cell + margin, cell - 2 * margin,
                              cell - 2 * margin);
            painter.fillRect(piece, PieceColour(colour, kind));
            painter.fillRect(QRect(kind * cell, (2 * colour + 1) * cell, cell, cell), Qt::white);
            painter.fillRect(piece.translated(0, cell), Qt::black);
        }
    }
    painter.end();
    return QPixmap::fromImage(set);
}

// 00BBGGRR as the canvas shows it.
inline QColor Shown(TColor colour) {
    return {static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
            static_cast<int>((colour >> 16) & 0xFF)};
}

inline QColor CanvasAt(const TChessBoardView& view, int x, int y) {
    return QColor::fromRgba(view.Canvas().pixel(x, y));
}
inline QColor CanvasAt(const TChessBoardView& view, QPoint point) {
    return CanvasAt(view, point.x(), point.y());
}

inline QPoint Centre(const TChessBoardView& view, Square square) {
    const int half = view.SizeOfSquare() / 2;
    return view.SquareOrigin(square) + QPoint(half, half);
}

// Shows the view and lets its first paint happen.
inline void ShowAndPaint(TChessBoardView& view) {
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    ASSERT_FALSE(view.Canvas().isNull());
}

// The pointer passing over the view with no button down.
inline void Hover(TChessBoardView& view, QPoint point) {
    QMouseEvent event(QEvent::MouseMove, point, view.mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

} // namespace velm::chess::test
