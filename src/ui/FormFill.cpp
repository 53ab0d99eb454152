/*
 * Fills a parent-sized child widget with a repeated 12-pixel tile in one of three patterns. The
 * tile is drawn by Tile, kept in tile_ and rebuilt with a repaint by SetStyle. An event filter set
 * on the parent in the constructor keeps the widget the parent's size.
 */
#include "ui/FormFill.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace velm::ui {

namespace {

constexpr int kTileSize = 12;
const QColor kGround(0xE6, 0xE3, 0xD8);
const QColor kInk(0xD2, 0xCC, 0xBB);

} // namespace

FormFill::FormFill(QWidget* parent, FillStyle style)
    : QWidget(parent), style_(style), tile_(Tile(style)) {
    // Every paint covers its whole area with the opaque tile, so Qt need not clear the area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (parent != nullptr) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
    // Goes to the bottom of the siblings that already exist; siblings created later stack above it
    // anyway.
    lower();
}

void FormFill::SetStyle(FillStyle style) {
    style_ = style;
    tile_ = Tile(style);
    update();
}

QPixmap FormFill::Tile(FillStyle style) {
    QPixmap tile(kTileSize, kTileSize);
    tile.fill(kGround);
    QPainter painter(&tile);
    painter.setPen(QPen(kInk, 1));
    switch (style) {
    case FillStyle::DiagonalHatch:
        // One stroke from corner to corner; tiled, the strokes join into unbroken lines.
        painter.drawLine(0, kTileSize - 1, kTileSize - 1, 0);
        break;
    case FillStyle::Weave:
        // Two strokes across and two down, each half a tile (6 of 12 pixels) long, placed in
        // alternate quarters of the tile.
        painter.drawLine(0, 0, kTileSize / 2 - 1, 0);
        painter.drawLine(kTileSize / 2, kTileSize / 2, kTileSize - 1, kTileSize / 2);
        painter.drawLine(kTileSize / 2, 0, kTileSize / 2, kTileSize / 2 - 1);
        painter.drawLine(0, kTileSize / 2, 0, kTileSize - 1);
        break;
    case FillStyle::Dots:
        // Two points per tile, at (2,2) and (8,8), so that the tiled dots form a staggered grid.
        painter.drawPoint(2, 2);
        painter.drawPoint(kTileSize / 2 + 2, kTileSize / 2 + 2);
        break;
    }
    return tile;
}

bool FormFill::eventFilter(QObject* watched, QEvent* event) {
    // Only the parent's resizes move the fill; other events pass on unchanged.
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void FormFill::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Offset into the tile so that the pattern stays put whatever part is repainted.
    const QRect area = event->rect();
    // For an area starting at x = 30, the offset is 30 % 12 = 6, the same tile column a full
    // repaint from 0 would put there.
    painter.drawTiledPixmap(area, tile_, QPoint(area.x() % kTileSize, area.y() % kTileSize));
}

} // namespace velm::ui
