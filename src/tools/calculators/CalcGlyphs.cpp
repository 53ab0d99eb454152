/*
 * Draws one keypad glyph as strokes of a 2-pixel, square-capped pen in the given colour, on a
 * transparent pixmap of kCalcGlyphSize logical pixels. The panel calls it once for each glyph
 * button, with that button's text colour and the widget's device pixel ratio.
 */
#include "tools/calculators/CalcGlyphs.h"

#include <QPainter>
#include <QPen>

namespace velm::tools {

QPixmap calcGlyph(CalcGlyph glyph, const QColor& colour, qreal devicePixelRatio) {
    // The backing store is scaled by the ratio, and the ratio is then set on the pixmap. At a
    // ratio of 2 it holds 28 x 26 device pixels but still lays out as 14 x 13, so every coordinate
    // below stays in logical units.
    QPixmap pixmap(kCalcGlyphSize * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    switch (glyph) {
    case CalcGlyph::Cross:
        painter.drawLine(QPointF(3, 2.5), QPointF(11, 10.5));
        painter.drawLine(QPointF(11, 2.5), QPointF(3, 10.5));
        break;
    case CalcGlyph::Check:
        // The tick is one polyline rather than two lines, so the miter join gives its corner a
        // sharp point.
        painter.drawPolyline(QPolygonF({QPointF(2, 6.5), QPointF(5.5, 10), QPointF(12, 2.5)}));
        break;
    case CalcGlyph::PlusMinus:
        painter.drawLine(QPointF(7, 1), QPointF(7, 8));
        painter.drawLine(QPointF(3.5, 4.5), QPointF(10.5, 4.5));
        painter.drawLine(QPointF(3.5, 11), QPointF(10.5, 11));
        break;
    case CalcGlyph::Multiply:
        painter.drawLine(QPointF(4, 3.5), QPointF(10, 9.5));
        painter.drawLine(QPointF(10, 3.5), QPointF(4, 9.5));
        break;
    case CalcGlyph::Minus:
        painter.drawLine(QPointF(3, 6.5), QPointF(11, 6.5));
        break;
    case CalcGlyph::Plus:
        painter.drawLine(QPointF(7, 2.5), QPointF(7, 10.5));
        painter.drawLine(QPointF(3, 6.5), QPointF(11, 6.5));
        break;
    }
    return pixmap;
}

} // namespace velm::tools
