#include "chess/view/ChessBoardView.h"

#include <QPainter>
#include <QTimer>

// A first shape of the view: properties and the canvas. Drawing, dragging and sliding follow.

namespace velm::chess {

TChessBoardView::TChessBoardView(QWidget* parent)
    : QWidget(parent), board_(std::make_unique<TChessBoard>()) {
    resize(368, 368);
    lineStyle_ = QPen(Qt::black, 1, Qt::SolidLine);
    coordFont_ = QFont("Arial");
    coordFont_.setPointSize(7);
    pollTimer_ = new QTimer(this);
    board_->SetPainter(this);
}

TChessBoardView::~TChessBoardView() {
    board_->SetPainter(nullptr);
}

void TChessBoardView::SetSizeOfSquare(int value) {
    sizeOfSquare_ = value;
    resize(value * 8 + 2 * sizeOfBorder_, height());
}
void TChessBoardView::SetSizeOfBorder(int value) {
    sizeOfBorder_ = value;
    resize(sizeOfSquare_ * 8 + 2 * value, height());
}
void TChessBoardView::SetBorderColor(TColor value) {
    borderColor_ = value;
    Paint();
}
void TChessBoardView::SetBorderBitmap(const QPixmap& value) {
    borderBitmap_ = value;
    Paint();
}
void TChessBoardView::SetSquareColorLight(TColor value) {
    squareColorLight_ = value;
    Paint();
}
void TChessBoardView::SetSquareColorDark(TColor value) {
    squareColorDark_ = value;
    Paint();
}
void TChessBoardView::SetSquareLight(const QPixmap& value) {
    squareLight_ = value;
    Paint();
}
void TChessBoardView::SetSquareDark(const QPixmap& value) {
    squareDark_ = value;
    Paint();
}
void TChessBoardView::SetBoardLines(bool value) {
    boardLines_ = value;
    Paint();
}
void TChessBoardView::SetLineStyle(const QPen& value) {
    lineStyle_ = value;
    Paint();
}
void TChessBoardView::SetDisplayCoords(TCoordSet value) {
    displayCoords_ = value;
    Paint();
}
void TChessBoardView::SetCoordFont(const QFont& value) {
    coordFont_ = value;
    Paint();
}
void TChessBoardView::SetCoordColor(TColor value) {
    coordColor_ = value;
    Paint();
}
void TChessBoardView::SetCustomPieceSet(const QPixmap& value) {
    customPieceSet_ = value;
    Paint();
}
void TChessBoardView::SetWhiteOnTop(bool value) {
    whiteOnTop_ = value;
    Paint();
}
void TChessBoardView::SetResizeMinSize(int value) {
    resizeMinSize_ = std::min(value, resizeMaxSize_);
}
void TChessBoardView::SetResizeMaxSize(int value) {
    resizeMaxSize_ = std::max(value, resizeMinSize_);
}

Square TChessBoardView::SquareAtPoint(int, int) const {
    return Square::None;
}
QPoint TChessBoardView::SquareOrigin(Square) const {
    return {};
}
int TChessBoardView::IsLightSquare(Square square) {
    const int s = ToIndex(square);
    return (s & 1) ^ (((s - 1) / 8) & 1);
}
int TChessBoardView::PieceImageIndex(char) const {
    return -1;
}
void TChessBoardView::BuildPieceImages() {
}
bool TChessBoardView::IsBitmapUsable(const QPixmap& bitmap) {
    return !bitmap.isNull() && bitmap.width() > 0 && bitmap.height() > 0;
}
bool TChessBoardView::IsPieceSetUsable(const QPixmap& bitmap) {
    return IsBitmapUsable(bitmap) && bitmap.width() * 2 == bitmap.height() * 3;
}

void TChessBoardView::Paint() {
    update();
}
void TChessBoardView::DrawBorder() {
}
void TChessBoardView::DrawSquares() {
}
void TChessBoardView::DrawPieces() {
}
void TChessBoardView::DrawSquare(Square) {
}
void TChessBoardView::DrawPiece(Square, char) {
}
void TChessBoardView::DrawBoardLines() {
}
void TChessBoardView::AnimateMove(Square, Square, int) {
}
const QImage& TChessBoardView::Canvas() const {
    return canvas_;
}

void TChessBoardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_);
}

} // namespace velm::chess
