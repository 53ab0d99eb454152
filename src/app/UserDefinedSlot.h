#pragma once
// The four programs of the user's own: a display name and a command line each, kept in the
// settings store under "User Defined <n>" and "User Defined <n> AppPath".

#include <array>
#include <string>

namespace velm::app {

class TAMReg;

struct UserDefinedSlot {
    std::string name;
    std::string command;
};

inline constexpr int kSlotCount = 4;
using UserDefinedSlots = std::array<UserDefinedSlot, kSlotCount>;

// Reads name 1, command 1, ... name 4, command 4 in that order; absent settings read as
// empty. A store error stops at the failing value.
UserDefinedSlots readUserDefinedSlots(TAMReg& settings);

// Writes them in the same order, empty texts included.
void writeUserDefinedSlots(TAMReg& settings, const UserDefinedSlots& stored);

} // namespace velm::app
