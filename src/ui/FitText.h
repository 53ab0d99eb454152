#pragma once

class QAbstractButton;

namespace velm::ui {

// Makes a button's caption fit its fixed width: where the desktop's font is wider than the
// layout allows, the font shrinks a pixel at a time (down to a legible minimum) instead of
// the caption being cut off.
void fitCaption(QAbstractButton* button);

} // namespace velm::ui
