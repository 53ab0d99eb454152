#pragma once
// The archiver component as a window holds it: created with the window as its owner, its
// messages shown in a message box over the window, and the hourglass and the event loop kept
// going while it converts an archive.

#include "tools/archive/Archiver.h"

#include <memory>

class QWidget;

namespace velm::tools {

std::unique_ptr<TArchiver> makeWindowArchiver(QWidget* window);

} // namespace velm::tools
