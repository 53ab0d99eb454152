#pragma once
#include <string>

namespace velm::platform {

// Opens a file, folder or web address with the desktop's default application, the way the
// shell's "open" verb does. Relative file names resolve against the current folder; a file
// that does not exist opens nothing. The outcome is not reported.
void shellOpen(const std::string& target);

} // namespace velm::platform
