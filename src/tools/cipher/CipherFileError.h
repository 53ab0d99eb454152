#pragma once

#include <stdexcept>
#include <string>

namespace velm::tools::cipher {

// A file the cipher reads or writes failed; the text names the file.
class CipherFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace velm::tools::cipher
