// The view's life, properties, geometry, piece images and full paints. Drawing single parts
// is in ChessBoardViewDrawing.cpp, the mouse in ChessBoardViewMouse.cpp, slides in
// ChessBoardViewSlide.cpp.

#include "chess/view/ChessBoardView.h"

#include "chess/engine/Piece.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <string_view>

namespace velm::chess {

namespace {

constexpr std::string_view PieceLetters = "PNBRQKpnbrqk";
constexpr int PollPeriodMs = 500;

// Mask cells: dark pixels belong to the piece, light ones let the square show through. A
// hard edge keeps drawing a piece twice on the same spot the same as drawing it once.
QImage MaskedCell(const QImage& set, QPoint image, QPoint mask, int cell) {
    QImage piece(cell, cell, QImage::Format_ARGB32);
    for (int y = 0; y < cell; ++y) {
        for (int x = 0; x < cell; ++x) {
            const QRgb colour = set.pixel(image.x() + x, image.y() + y);
            const bool opaque = qGray(set.pixel(mask.x() + x, mask.y() + y)) < 128;
            piece.setPixel(x, y, opaque ? (colour | 0xFF000000u) : 0u);
        }
    }
    return piece.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

TChessBoardView::TChessBoardView(QWidget* parent)
    : QWidget(parent), board_(std::make_unique<TChessBoard>()) {
    resize(368, 368);
    // The corner grip changes the cursor while the pointer merely passes over it.
    setMouseTracking(true);
    lineStyle_ = QPen(Qt::black, 1, Qt::SolidLine);
    coordFont_ = QFont("Arial");
    coordFont_.setPointSize(7);
    // A missing resource leaves the set empty: the board is drawn without pieces.
    builtinPieceSet_ = QPixmap(QStringLiteral(":/chess/pieces.png"));
    for (auto& row : pieceImageTable_) {
        row.fill(-1);
    }
    pollTimer_ = new QTimer(this);
    connect(pollTimer_, &QTimer::timeout, this, [this] { board_->PollCustomEngine(); });
    // The engine is still parked, as the host may only change then.
    board_->SetEngineHost(engineHost_);
    board_->SetPainter(this);
}

TChessBoardView::~TChessBoardView() {
    // Ending the engine runs the event loop; nothing of the view may react meanwhile.
    closing_ = true;
    pollTimer_->stop();
    if (watchedWindow_ != nullptr) {
        watchedWindow_->removeEventFilter(this);
    }
    board_->SetPainter(nullptr);
    board_.reset();
}

void TChessBoardView::SetSizeOfSquare(int value) {
    sizeOfSquare_ = value;
    resize(value * 8 + 2 * sizeOfBorder_, height());
    canvasStale_ = true;
    update();
}
void TChessBoardView::SetSizeOfBorder(int value) {
    sizeOfBorder_ = value;
    resize(sizeOfSquare_ * 8 + 2 * value, height());
    canvasStale_ = true;
    update();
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
    if (!value.isNull() && !IsPieceSetUsable(value)) {
        return;
    }
    customPieceSet_ = value;
    BuildPieceImages();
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

QPoint TChessBoardView::ScreenCell(Square square) const {
    const int s = ToIndex(square) - 1;
    const int column = s % 8;
    const int row = s / 8;
    return whiteOnTop_ ? QPoint(7 - column, 7 - row) : QPoint(column, row);
}

Square TChessBoardView::SquareAtPoint(int x, int y) const {
    const int span = 8 * sizeOfSquare_;
    const int dx = x - sizeOfBorder_;
    const int dy = y - sizeOfBorder_;
    if (dx < 0 || dx >= span || dy < 0 || dy >= span) {
        return Square::None;
    }
    int column = std::min(dx / sizeOfSquare_, 7);
    int row = std::min(dy / sizeOfSquare_, 7);
    if (whiteOnTop_) {
        column = 7 - column;
        row = 7 - row;
    }
    return ToSquare(row * 8 + column + 1);
}

QPoint TChessBoardView::SquareOrigin(Square square) const {
    const QPoint cell = ScreenCell(square);
    return {cell.x() * sizeOfSquare_ + sizeOfBorder_, cell.y() * sizeOfSquare_ + sizeOfBorder_};
}

QRect TChessBoardView::SquareRect(Square square) const {
    return {SquareOrigin(square), QSize(sizeOfSquare_, sizeOfSquare_)};
}

QPoint TChessBoardView::PieceTopLeft(Square square) const {
    // Pieces smaller than the squares are centred, truncating toward zero.
    const int d = static_cast<int>((sizeOfSquare_ - pieceCell_) * 0.5);
    return SquareOrigin(square) + QPoint(d, d);
}

int TChessBoardView::IsLightSquare(Square square) {
    const int s = ToIndex(square);
    return (s & 1) ^ (((s - 1) / 8) & 1);
}

int TChessBoardView::PieceImageIndex(char letter) const {
    const std::size_t k = PieceLetters.find(letter);
    if (k == std::string_view::npos) {
        return -1;
    }
    return pieceImageTable_[k / 6][k % 6];
}

const QImage* TChessBoardView::PieceImage(char letter) const {
    const int index = PieceImageIndex(letter);
    if (index < 0 || index >= static_cast<int>(pieceImages_.size())) {
        return nullptr;
    }
    return &pieceImages_[static_cast<std::size_t>(index)];
}

void TChessBoardView::BuildPieceImages() {
    const QPixmap& active = IsPieceSetUsable(customPieceSet_) ? customPieceSet_ : builtinPieceSet_;
    pieceCell_ = active.height() / 4;
    pieceImages_.clear();
    for (auto& row : pieceImageTable_) {
        row.fill(-1);
    }
    if (pieceCell_ <= 0) {
        return;
    }
    const QImage set = active.toImage().convertToFormat(QImage::Format_ARGB32);
    const int cell = pieceCell_;
    for (int colour = 0; colour < 2; ++colour) {
        for (int kind = 0; kind < 6; ++kind) {
            pieceImageTable_[colour][kind] = static_cast<int>(pieceImages_.size());
            pieceImages_.push_back(MaskedCell(set, QPoint(kind * cell, 2 * colour * cell),
                                              QPoint(kind * cell, (2 * colour + 1) * cell), cell));
        }
    }
}

bool TChessBoardView::IsBitmapUsable(const QPixmap& bitmap) {
    return !bitmap.isNull() && bitmap.width() > 0 && bitmap.height() > 0;
}
bool TChessBoardView::IsPieceSetUsable(const QPixmap& bitmap) {
    return IsBitmapUsable(bitmap) && bitmap.width() * 2 == bitmap.height() * 3;
}

void TChessBoardView::Paint() {
    // Until the view is shown (while its window is still being built) nothing is drawn and
    // the engine does not start; the first paint after showing draws everything.
    if (!isVisible()) {
        canvasStale_ = true;
        return;
    }
    PaintBoard();
    update();
}

void TChessBoardView::PaintBoard() {
    if (board_->OnPaint) {
        TNotifyEvent handler = board_->OnPaint;
        handler(*board_);
    }
    if (!paintedOnce_) {
        BuildPieceImages();
    }
    // Square, at the nearest smaller multiple of 8 plus the border.
    const int mean = (width() + height()) / 2;
    sizeOfSquare_ = (mean - 2 * sizeOfBorder_) / 8;
    const int side = sizeOfSquare_ * 8 + 2 * sizeOfBorder_;
    resize(side, side);
    if (PrepareCanvas()) {
        QPainter painter(&canvas_);
        DrawBorderOn(painter);
        DrawSquaresOn(painter);
        for (int s = 1; s <= SquareCount; ++s) {
            DrawPieceOn(painter, ToSquare(s), board_->PieceAt(ToSquare(s)));
        }
    }
    canvasStale_ = false;
    if (!paintedOnce_) {
        paintedOnce_ = true;
        board_->StartThinking();
        pollTimer_->start(PollPeriodMs);
    }
}

bool TChessBoardView::PrepareCanvas() {
    if (width() <= 0 || height() <= 0) {
        canvas_ = QImage();
        return false;
    }
    if (canvas_.size() != size()) {
        canvas_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        canvas_.fill(Qt::transparent);
        // Point sizes of the coordinate font mean what they mean on the screen.
        canvas_.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
        canvas_.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    }
    return true;
}

const QImage& TChessBoardView::Canvas() const {
    return canvas_;
}

void TChessBoardView::paintEvent(QPaintEvent* event) {
    if (closing_) {
        return;
    }
    // Draw* keep the canvas up to date; only a first paint, a change made while hidden or a
    // new size needs everything again.
    if (!paintedOnce_ || canvasStale_ || canvas_.size() != size()) {
        PaintBoard();
    }
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(0, 0, canvas_);
    if (overlayShown_ && !overlayImage_.isNull()) {
        painter.drawImage(overlayPos_, overlayImage_);
    }
}

} // namespace velm::chess
