#pragma once
// Opening a file to read it whole: a folder of that name counts as no file. Plain POSIX.

#include <string>

namespace velm::platform {

// A read-only descriptor (close-on-exec) on the file `name`, or -1 when there is no such file,
// it cannot be read, or it is a folder.
int openFileForReading(const std::string& name);

} // namespace velm::platform
