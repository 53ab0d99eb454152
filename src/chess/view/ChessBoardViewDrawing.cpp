// Drawing the parts of the board into the canvas: border ring with coordinates and frame,
// squares, grid lines and pieces. Each public Draw* shows its change at the next paint.

#include "chess/view/ChessBoardView.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QRegion>

namespace velm::chess {

namespace {

// 00BBGGRR. A value with anything in the top byte (the "none" colour, system colours) is
// no RGB colour and fills with transparent pixels, so that what lies behind the board shows.
QColor ToQColor(TColor colour) {
    if ((colour & 0xFF000000u) != 0) {
        return Qt::transparent;
    }
    return {static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
            static_cast<int>((colour >> 16) & 0xFF)};
}

// Text placed by its top-left corner, as the coordinate layout measures it.
void DrawTextAt(QPainter& painter, const QFontMetrics& metrics, int x, int y, const QString& text) {
    painter.drawText(x, y + metrics.ascent(), text);
}

} // namespace

void TChessBoardView::FillArea(QPainter& painter, const QPixmap& bitmap, TColor colour) {
    // From the control's corner, so that a texture runs on from one square to the next.
    const QRect whole(0, 0, width(), height());
    if (IsBitmapUsable(bitmap)) {
        painter.drawTiledPixmap(whole, bitmap);
    } else {
        painter.fillRect(whole, ToQColor(colour));
    }
}

void TChessBoardView::DrawBorderOn(QPainter& painter) {
    const int b = sizeOfBorder_;
    const int s = sizeOfSquare_;
    const int w = width();
    const int h = height();
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setClipRegion(QRegion(0, 0, w, h).subtracted(QRegion(b, b, w - 2 * b, h - 2 * b)));
    FillArea(painter, borderBitmap_, borderColor_);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    if (displayCoords_ != 0) {
        painter.setFont(coordFont_);
        painter.setPen(ToQColor(coordColor_));
        const QFontMetrics metrics(coordFont_, &canvas_);
        const int f =
            coordFont_.pointSize() > 0 ? coordFont_.pointSize() : QFontInfo(coordFont_).pointSize();
        const int a = (b - f) / 2 + 1;
        const int o = (s - f) / 2;
        const int t = metrics.height() / 4;
        const char* letters = whiteOnTop_ ? "HGFEDCBA" : "ABCDEFGH";
        for (int i = 0; i < 8; ++i) {
            const QString rank = QString::number(whiteOnTop_ ? i + 1 : 8 - i);
            const QString file = QString(QChar(letters[i]));
            if ((displayCoords_ & West) != 0) {
                DrawTextAt(painter, metrics, a, i * s + b + o, rank);
            }
            if ((displayCoords_ & East) != 0) {
                DrawTextAt(painter, metrics, w - b + a, i * s + b + o, rank);
            }
            if ((displayCoords_ & North) != 0) {
                DrawTextAt(painter, metrics, i * s + b + o, a - t, file);
            }
            if ((displayCoords_ & South) != 0) {
                DrawTextAt(painter, metrics, i * s + b + o, h - b + a - t, file);
            }
        }
    }

    // The control is square, so its width serves for both coordinates.
    painter.setPen(lineStyle_);
    painter.setBrush(Qt::NoBrush);
    const QPoint outer[] = {{0, 0}, {w - 1, 0}, {w - 1, w - 1}, {0, w - 1}, {0, 0}};
    const QPoint inner[] = {
        {b - 1, b - 1}, {w - b, b - 1}, {w - b, w - b}, {b - 1, w - b}, {b - 1, b - 1}};
    painter.drawPolyline(outer, 5);
    painter.drawPolyline(inner, 5);
    painter.restore();
}

void TChessBoardView::DrawSquaresOn(QPainter& painter) {
    const int b = sizeOfBorder_;
    const int s = sizeOfSquare_;
    const QRegion inner(b, b, width() - 2 * b, height() - 2 * b);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Pass 0 paints the dark squares, pass 1 the light ones, each with the other kind
    // clipped away. a8 and h1 are both light, so the pattern holds either way round.
    for (int pass = 0; pass < 2; ++pass) {
        QRegion open = inner;
        for (int row = 0; row < 8; ++row) {
            for (int j = 0; j < 4; ++j) {
                const int column = 2 * j + ((row & 1) ^ pass);
                open -= QRegion(b + column * s, b + row * s, s, s);
            }
        }
        painter.setClipRegion(open);
        if (pass == 0) {
            FillArea(painter, squareDark_, squareColorDark_);
        } else {
            FillArea(painter, squareLight_, squareColorLight_);
        }
    }
    painter.setClipRegion(inner);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    DrawGridOn(painter, lineStyle_.color());
    painter.restore();
}

void TChessBoardView::DrawGridOn(QPainter& painter, const QColor& colour) {
    if (!boardLines_) {
        return;
    }
    const int b = sizeOfBorder_;
    const int s = sizeOfSquare_;
    painter.save();
    painter.setPen(QPen(colour, 1, Qt::SolidLine));
    // Each line stops one pixel short of its end point, on the inner frame.
    for (int i = 1; i <= 7; ++i) {
        const int at = b + i * s;
        painter.drawLine(at, b, at, height() - b - 1);
        painter.drawLine(b, at, width() - b - 1, at);
    }
    painter.restore();
}

void TChessBoardView::DrawPieceOn(QPainter& painter, Square square, char letter) {
    const QImage* image = PieceImage(letter);
    if (image == nullptr) {
        return;
    }
    painter.drawImage(PieceTopLeft(square), *image);
}

void TChessBoardView::DrawBorder() {
    if (canvas_.isNull()) {
        return;
    }
    QPainter painter(&canvas_);
    DrawBorderOn(painter);
    update();
}

void TChessBoardView::DrawSquares() {
    if (canvas_.isNull()) {
        return;
    }
    QPainter painter(&canvas_);
    DrawSquaresOn(painter);
    update();
}

void TChessBoardView::DrawPieces() {
    if (canvas_.isNull()) {
        return;
    }
    QPainter painter(&canvas_);
    for (int s = 1; s <= SquareCount; ++s) {
        DrawPieceOn(painter, ToSquare(s), board_->PieceAt(ToSquare(s)));
    }
    update();
}

void TChessBoardView::DrawSquare(Square square) {
    if (canvas_.isNull()) {
        return;
    }
    const QRect rect = SquareRect(square);
    QPainter painter(&canvas_);
    painter.setClipRect(rect);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (IsLightSquare(square) != 0) {
        FillArea(painter, squareLight_, squareColorLight_);
    } else {
        FillArea(painter, squareDark_, squareColorDark_);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Black here; the DrawBoardLines that always follows draws them in the line colour.
    DrawGridOn(painter, Qt::black);
    update(rect);
}

void TChessBoardView::DrawPiece(Square square, char letter) {
    if (canvas_.isNull()) {
        return;
    }
    QPainter painter(&canvas_);
    DrawPieceOn(painter, square, letter);
    update(QRect(PieceTopLeft(square), QSize(pieceCell_, pieceCell_)));
}

void TChessBoardView::DrawBoardLines() {
    if (canvas_.isNull() || !boardLines_) {
        return;
    }
    QPainter painter(&canvas_);
    DrawGridOn(painter, lineStyle_.color());
    update();
}

} // namespace velm::chess
