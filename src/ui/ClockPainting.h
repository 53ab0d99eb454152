#pragma once
// Drawing the clock's analog face with QPainter from the geometry of the clock's core. Kept
// apart from the control so that the face can be drawn into an image and compared.

#include "ui/clock/AnalogFace.h"

#include <QColor>

class QPainter;

namespace velm::ui {

struct AnalogColours {
    QColor background;      // Color
    QColor font;            // the font colour: hands, small markers
    QColor dots;            // DotsColor: fill of large hour markers
    QColor buttonHighlight; // light edges; minute dots
    QColor buttonShadow;    // minute dots
    QColor windowFrame;     // dark edges of the hour markers
    bool ctl3D = true;
};

// The whole face at `time`: background, markers, the hour and minute hands and, with
// `showSeconds`, the second hand (inverted, as invertSecondHand draws it).
void paintAnalogFace(QPainter& painter, const clock::AnalogGeometry& geometry,
                     const clock::ClockPointTable& points, const AnalogColours& colours,
                     const clock::ClockTime& time, bool showSeconds);

// The hour and minute hands at `time` in `colour` (the background colour removes them).
void drawHands(QPainter& painter, const clock::AnalogGeometry& geometry,
               const clock::ClockPointTable& points, const clock::ClockTime& time,
               const QColor& colour);

// Inverts the pixels of the second hand: drawing it twice leaves the face as it was. Needs a
// painter on a QImage (raster operations).
void invertSecondHand(QPainter& painter, const clock::AnalogGeometry& geometry,
                      const clock::ClockPointTable& points, int second);

} // namespace velm::ui
