#pragma once

class QAbstractButton;

namespace velm::tools {

// Clicks a button for a key the user typed: the action runs at once and the button stays
// drawn pressed for a moment, so the user sees which key was taken.
void clickVisibly(QAbstractButton* button);

} // namespace velm::tools
