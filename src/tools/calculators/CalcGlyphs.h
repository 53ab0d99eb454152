#pragma once
// The six 14 x 13 glyphs of the calculator keypad, drawn in the colour of the button's text.

#include <QColor>
#include <QPixmap>

namespace velm::tools {

enum class CalcGlyph { Cross, Check, PlusMinus, Multiply, Minus, Plus };

inline constexpr QSize kCalcGlyphSize{14, 13};

QPixmap calcGlyph(CalcGlyph glyph, const QColor& colour, qreal devicePixelRatio = 1.0);

} // namespace velm::tools
