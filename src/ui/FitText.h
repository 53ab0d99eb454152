#pragma once
// Where the desktop's font is wider than a fixed layout allows, text shrinks a pixel at a
// time (down to a legible minimum) instead of being cut off or running under its neighbour.

class QAbstractButton;
class QFont;
class QLabel;
class QString;

namespace velm::ui {

QFont fontFitting(const QFont& font, const QString& text, int room);

// Fits a button's caption to the button's fixed width.
void fitCaption(QAbstractButton* button);

// Fits a label's text into room pixels, then sizes the label to it.
void fitWidth(QLabel* label, int room);

} // namespace velm::ui
