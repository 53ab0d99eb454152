#pragma once
// The chess board on screen: draws the game of its TChessBoard (position, rules, engine) with
// a border ring, coordinates, grid lines, square colours or tiled bitmaps and masked piece
// images, lets the user drag pieces, slides the computer's moves, and can be resized with a
// grip in its bottom-right corner. Everything is drawn at once into the view's canvas, which
// paintEvent shows; the board's events are those of Board().

#include "chess/engine/BoardPainter.h"
#include "chess/engine/ChessBoard.h"
#include "ui/QtThreadHost.h"

#include <QCursor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QTimer;

namespace velm::chess {

// Colours as the board stores them: 00BBGGRR, red in the low byte.
using TColor = std::uint32_t;
// The "none" colour: a square filled with it shows what lies behind the board.
inline constexpr TColor clNone = 0x1FFFFFFF;

// Border sides that carry coordinates: rank digits West and East, file letters North and
// South.
enum TCoord : unsigned { West = 1, North = 2, East = 4, South = 8 };
using TCoordSet = unsigned;

class TChessBoardView : public QWidget, public BoardPainter {
    Q_OBJECT
public:
    explicit TChessBoardView(QWidget* parent = nullptr);
    ~TChessBoardView() override;

    // The game: position, rules, engine and events.
    TChessBoard& Board() { return *board_; }
    const TChessBoard& Board() const { return *board_; }

    // --- Display properties. Setters repaint at once, except the sizes, the animation and
    // the resize settings. ---
    int SizeOfSquare() const { return sizeOfSquare_; }
    void SetSizeOfSquare(int value);
    int SizeOfBorder() const { return sizeOfBorder_; }
    void SetSizeOfBorder(int value);
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor value);
    const QPixmap& BorderBitmap() const { return borderBitmap_; }
    void SetBorderBitmap(const QPixmap& value);
    TColor SquareColorLight() const { return squareColorLight_; }
    void SetSquareColorLight(TColor value);
    TColor SquareColorDark() const { return squareColorDark_; }
    void SetSquareColorDark(TColor value);
    const QPixmap& SquareLight() const { return squareLight_; }
    void SetSquareLight(const QPixmap& value);
    const QPixmap& SquareDark() const { return squareDark_; }
    void SetSquareDark(const QPixmap& value);
    bool BoardLines() const { return boardLines_; }
    void SetBoardLines(bool value);
    const QPen& LineStyle() const { return lineStyle_; }
    void SetLineStyle(const QPen& value);
    TCoordSet DisplayCoords() const { return displayCoords_; }
    void SetDisplayCoords(TCoordSet value);
    const QFont& CoordFont() const { return coordFont_; }
    void SetCoordFont(const QFont& value);
    TColor CoordColor() const { return coordColor_; }
    void SetCoordColor(TColor value);
    const QPixmap& CustomPieceSet() const { return customPieceSet_; }
    // A bitmap that is not usable as a piece set is ignored; an empty one returns to the
    // built-in set.
    void SetCustomPieceSet(const QPixmap& value);
    bool WhiteOnTop() const { return whiteOnTop_; }
    void SetWhiteOnTop(bool value);
    bool AnimateMoves() const { return board_->AnimateMoves(); }
    void SetAnimateMoves(bool value) { board_->SetAnimateMoves(value); }
    int AnimationDelay() const { return board_->AnimationDelay(); }
    void SetAnimationDelay(int value) { board_->SetAnimationDelay(value); }
    bool Resizable() const { return resizable_; }
    void SetResizable(bool value) { resizable_ = value; }
    int ResizeMinSize() const { return resizeMinSize_; }
    void SetResizeMinSize(int value);
    int ResizeMaxSize() const { return resizeMaxSize_; }
    void SetResizeMaxSize(int value);

    // --- Geometry. ---
    Square SquareAtPoint(int x, int y) const;
    QPoint SquareOrigin(Square square) const;
    static int IsLightSquare(Square square);
    int PieceImageIndex(char letter) const;
    void BuildPieceImages();
    static bool IsBitmapUsable(const QPixmap& bitmap);
    static bool IsPieceSetUsable(const QPixmap& bitmap);

    // --- Drawing, into the canvas at once. ---
    void Paint() override;
    void DrawBorder();
    void DrawSquares();
    void DrawPieces();
    void DrawSquare(Square square) override;
    void DrawPiece(Square square, char letter) override;
    void DrawBoardLines() override;
    void AnimateMove(Square from, Square to, int delay) override;

    // The points a slide shows the piece at, one pixel apart, in order. A knight goes
    // sideways first, then up or down; any other piece goes straight, stepping along the
    // longer axis and carrying the other coordinate as a real number truncated toward zero.
    static std::vector<QPoint> slidePath(QPoint from, QPoint to, bool knight);

    // What has been drawn so far, for tests and screenshots.
    const QImage& Canvas() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class DragPhase { Idle, Pressed, Dragging };

    // The whole board into the canvas; the first time also starts the engine.
    void PaintBoard();
    // The canvas matches the widget's size; false while there is nothing to draw on.
    bool PrepareCanvas();
    void DrawBorderOn(QPainter& painter);
    void DrawSquaresOn(QPainter& painter);
    void DrawPieceOn(QPainter& painter, Square square, char letter);
    void DrawGridOn(QPainter& painter, const QColor& color);
    // Fills the painter's clip with the bitmap, tiled from the top-left corner, or the colour.
    void FillArea(QPainter& painter, const QPixmap& bitmap, TColor color);
    QPoint ScreenCell(Square square) const;
    QRect SquareRect(Square square) const;
    QPoint PieceTopLeft(Square square) const;
    const QImage* PieceImage(char letter) const;

    // Shows the moving piece (dragged or sliding) at a new place and repaints both places.
    void MoveOverlay(QPoint topLeft, bool now);
    void HideOverlay();

    // Returns whether a drop at the point would be accepted.
    bool DragOver(QPoint point);
    void DropDrag(QPoint point);
    void CancelDrag();
    void EndDrag();
    void TrackResizeGrip(QPoint point, Qt::MouseButtons buttons);
    bool InResizeGrip(QPoint point) const;

    // The engine's hand-offs arrive through this object, apart from the widget, so that the
    // board can still be served while the view is being destroyed.
    QObject engineContext_;
    ui::QtThreadHost engineHost_{&engineContext_};
    std::unique_ptr<TChessBoard> board_;
    int sizeOfSquare_ = 40;
    int sizeOfBorder_ = 24;
    TColor borderColor_ = 0;
    QPixmap borderBitmap_;
    TColor squareColorLight_ = 0xC0C0C0;
    TColor squareColorDark_ = 0x808080;
    QPixmap squareLight_, squareDark_;
    bool boardLines_ = false;
    QPen lineStyle_;
    TCoordSet displayCoords_ = 0;
    QFont coordFont_;
    TColor coordColor_ = 0xFFFFFF;
    QPixmap customPieceSet_;
    bool whiteOnTop_ = false;
    bool resizable_ = false;
    int resizeMinSize_ = 100;
    int resizeMaxSize_ = 1000;
    QImage canvas_;
    // A property changed while the view was hidden: the next paint draws everything.
    bool canvasStale_ = true;
    bool paintedOnce_ = false;
    bool closing_ = false;
    QTimer* pollTimer_ = nullptr;

    QPixmap builtinPieceSet_;
    int pieceCell_ = 0;
    std::vector<QImage> pieceImages_;
    // Rows white and black; entries pawn, knight, bishop, rook, queen, king into pieceImages_.
    std::array<std::array<int, 7>, 2> pieceImageTable_{};

    // The piece being dragged or slid, drawn over the canvas.
    QImage overlayImage_;
    QPoint overlayPos_;
    bool overlayShown_ = false;

    DragPhase dragPhase_ = DragPhase::Idle;
    Square dragSource_ = Square::None;
    QPoint pressPoint_;
    QCursor cursorBeforeDrag_;
    QObject* watchedWindow_ = nullptr;

    bool resizing_ = false;
    QCursor savedCursor_;
};

} // namespace velm::chess
