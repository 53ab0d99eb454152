/*
 * Paints the analog face with QPainter from the clock core's geometry and point table:
 * paintAnalogFace fills the background, then the sixty markers, then the hour and minute hands,
 * and last the inverted second hand. Hands are drawn without antialiasing with a zero-width pen,
 * so drawHands in the background colour or a second invertSecondHand removes exactly what was
 * drawn.
 */
#include "ui/ClockPainting.h"

#include <QPainter>

namespace velm::ui {

namespace {

QPoint toQt(const clock::ClockPoint& p) {
    return {p.x, p.y};
}

QColor toQt(const clock::Rgb& c) {
    return {c.red, c.green, c.blue};
}

// A rectangle filled, with a one-pixel frame light at top and left and dark at bottom and
// right.
void frame3D(QPainter& painter, const QRect& rect, const QColor& light, const QColor& dark) {
    // Top and left go first, so the top-right and bottom-left corner pixels end dark.
    painter.fillRect(rect.left(), rect.top(), rect.width(), 1, light);
    painter.fillRect(rect.left(), rect.top(), 1, rect.height(), light);
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, dark);
    painter.fillRect(rect.right(), rect.top(), 1, rect.height(), dark);
}

void paintMarkers(QPainter& painter, const clock::AnalogGeometry& g,
                  const clock::ClockPointTable& points, const AnalogColours& colours) {
    const bool large = g.LargeMarkers();
    const std::optional<clock::Rgb> light =
        clock::MarkerLightColour({colours.dots.red(), colours.dots.green(), colours.dots.blue()});
    // With no light colour from MarkerLightColour the highlight colour lights the marker edges.
    const QColor lightColour = light ? toQt(*light) : colours.buttonHighlight;
    for (int i = 0; i < 60; ++i) {
        const QPoint p = toQt(clock::FacePoint(g, points, i));
        // Every fifth position is an hour marker; the others get dots only with large markers.
        if (i % 5 == 0) {
            const clock::ClockRect m = clock::HourMarker(g, points, i);
            const QRect rect(m.left, m.top, m.width, m.height);
            if (colours.ctl3D && large) {
                painter.fillRect(rect, colours.dots);
                frame3D(painter, rect, lightColour, colours.windowFrame);
            } else {
                painter.fillRect(rect, colours.font);
            }
        } else if (large) {
            if (colours.ctl3D) {
                // Shadow offset up and left, highlight at the point, then its top-left pixel in
                // the background colour: a dot with a shaded edge.
                painter.fillRect(p.x() - 1, p.y() - 1, 2, 2, colours.buttonShadow);
                painter.fillRect(p.x(), p.y(), 2, 2, colours.buttonHighlight);
                painter.fillRect(p.x(), p.y(), 1, 1, colours.background);
            } else {
                painter.fillRect(p.x(), p.y(), 1, 1, colours.font);
            }
        }
    }
}

void drawKite(QPainter& painter, const clock::HandKite& kite) {
    for (const auto& line : kite.Lines())
        painter.drawLine(toQt(line.from), toQt(line.to));
}

} // namespace

void paintAnalogFace(QPainter& painter, const clock::AnalogGeometry& g,
                     const clock::ClockPointTable& points, const AnalogColours& colours,
                     const clock::ClockTime& time, bool showSeconds) {
    const clock::ClockRect& face = g.face;
    painter.fillRect(face.left, face.top, face.width, face.height, colours.background);
    paintMarkers(painter, g, points, colours);
    drawHands(painter, g, points, time, colours.font);
    // The second hand goes last so that inverting it again leaves background, markers and hands
    // intact.
    if (showSeconds)
        invertSecondHand(painter, g, points, time.second);
}

void drawHands(QPainter& painter, const clock::AnalogGeometry& g,
               const clock::ClockPointTable& points, const clock::ClockTime& time,
               const QColor& colour) {
    // save and restore leave the caller's painter state as it was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colour, 0));
    drawKite(painter, clock::HourHand(g, points, time));
    drawKite(painter, clock::MinuteHand(g, points, time));
    painter.restore();
}

void invertSecondHand(QPainter& painter, const clock::AnalogGeometry& g,
                      const clock::ClockPointTable& points, int second) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // NotDestination inverts each covered pixel whatever the pen colour, so the black pen only
    // sets the width.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setPen(QPen(Qt::black, 0));
    const clock::HandLine hand = clock::SecondHand(g, points, second);
    painter.drawLine(toQt(hand.from), toQt(hand.to));
    painter.restore();
}

} // namespace velm::ui
