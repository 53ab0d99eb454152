#pragma once
// Where a font is wider than a fixed layout allows, text shrinks a pixel at a time, down to
// 10 pixels, which stay easily read, instead of being cut off or running under its neighbour.

class QAbstractButton;
class QFont;
class QLabel;
class QString;

namespace velm::ui {

// The smallest pixel height text is shrunk to.
inline constexpr int kSmallestReadablePixelSize = 10;

// `font`, or the largest smaller size of it at which `text` is at most `room` pixels wide;
// kSmallestReadablePixelSize when even that is too wide.
QFont fontFitting(const QFont& font, const QString& text, int room);

// Fits a button's caption into the space its style gives the caption, at the button's fixed
// size. False, with a warning, when the caption does not fit even at the smallest size.
bool fitCaption(QAbstractButton* button);

// Fits a label's text into room pixels, then sizes the label to it.
void fitWidth(QLabel* label, int room);

} // namespace velm::ui
