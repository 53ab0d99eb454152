#pragma once

class QWidget;

namespace velm::tools {

// Gives a dialog a help button in its title bar; it opens the suite's help page.
void addHelpButton(QWidget* window);

} // namespace velm::tools
