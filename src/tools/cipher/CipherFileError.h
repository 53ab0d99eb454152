#pragma once

#include "platform/FileError.h"

namespace velm::tools::cipher {

// A file the cipher reads or writes failed; the text names the file.
using CipherFileError = platform::FileError;

} // namespace velm::tools::cipher
