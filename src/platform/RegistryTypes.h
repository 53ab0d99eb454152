#pragma once
// Vocabulary of the settings registry: roots, value types and the errors a store can raise.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace velm::platform {

// The predefined roots, in the order the settings component enumerates them.
enum class RegRoot {
    ClassesRoot,
    CurrentUser,
    LocalMachine,
    Users,
    PerformanceData,
    CurrentConfig,
    DynData,
};

// Value types keep the numbers Windows gives them, so stored data stays meaningful.
enum class RegType : std::uint32_t {
    None = 0,
    Sz = 1,
    ExpandSz = 2,
    Binary = 3,
    Dword = 4,
};

struct RegValue {
    RegType type = RegType::None;
    std::string data; // the bytes exactly as written
};

// A registry database exists but cannot be used (damaged, of another program, unreadable).
// The text names the file so the user knows what to repair; the file itself is never touched.
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace velm::platform
