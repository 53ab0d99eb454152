#pragma once
// Vocabulary of the settings registry: roots, value types and the errors a store can raise.

#include <chrono>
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

// How long an operation waits for another program that holds a settings file. What the user
// asked for (a save) waits long enough for another copy's write to finish; what runs unasked
// at start-up gives up soon, so that the program does not sit on its splash.
inline constexpr std::chrono::milliseconds kUserBusyWait{10000};
inline constexpr std::chrono::milliseconds kStartupBusyWait{500};

// A settings file that cannot be used as asked. The text names the file and the cause in plain
// words; the file itself is never touched.
class RegistryError : public std::runtime_error {
public:
    enum class Kind {
        Damaged,  // not a database, another program's, or from a newer version
        InUse,    // another program holds it
        NoAccess, // this user may not read or write it, or it cannot be opened or created
        Failed,   // anything else: a full disk, an I/O error
    };

    // `reason` is a clause ("the settings file "…" is read-only") that can follow another
    // sentence; what() is that clause as a sentence of its own.
    RegistryError(Kind kind, std::string reason)
        : std::runtime_error(capitalised(reason)), kind_(kind), reason_(std::move(reason)) {}

    Kind kind() const { return kind_; }
    const std::string& reason() const { return reason_; }

private:
    static std::string capitalised(std::string text) {
        if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
            text[0] = static_cast<char>(text[0] - 'a' + 'A');
        return text;
    }

    Kind kind_;
    std::string reason_;
};

} // namespace velm::platform
