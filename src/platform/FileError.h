#pragma once

#include <stdexcept>
#include <string>

namespace velm::platform {

// Reading or writing a file failed; the text says what failed and names the file, as the
// user named it ("Cannot create file <name>").
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace velm::platform
