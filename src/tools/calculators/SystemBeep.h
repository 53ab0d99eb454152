#pragma once
// The default system beep of the calculators, through a seam so that tests can count beeps
// instead of hearing them.

#include <functional>

namespace velm::tools {

void systemBeep();

// While set, beeps go to the hook instead of the desktop.
void setBeepHook(std::function<void()> hook);

} // namespace velm::tools
