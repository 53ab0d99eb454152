/*
 * Reads and writes the four user slots through TAMReg. The OpenStore guard keeps the store active
 * for exactly one pass. Setting names come from the 1-based slot number: slot 2 uses "User Defined
 * 2" and "User Defined 2 AppPath".
 */
#include "app/UserDefinedSlot.h"

#include "app/AMReg.h"

namespace velm::app {

namespace {

std::string nameSetting(int slot) {
    return "User Defined " + std::to_string(slot);
}

std::string commandSetting(int slot) {
    return nameSetting(slot) + " AppPath";
}

// Opens the store for one pass and closes it again, also when a value fails.
class OpenStore {
public:
    explicit OpenStore(TAMReg& settings) : settings_(settings) { settings_.setActive(true); }
    ~OpenStore() { settings_.setActive(false); }
    OpenStore(const OpenStore&) = delete;
    OpenStore& operator=(const OpenStore&) = delete;

private:
    TAMReg& settings_;
};

} // namespace

UserDefinedSlots readUserDefinedSlots(TAMReg& settings) {
    OpenStore open(settings);
    UserDefinedSlots stored;
    // n is the 1-based number used in the setting names, while the array index is n - 1.
    for (int n = 1; n <= kSlotCount; ++n) {
        stored[n - 1].name = settings.ReadString(nameSetting(n));
        stored[n - 1].command = settings.ReadString(commandSetting(n));
    }
    return stored;
}

void writeUserDefinedSlots(TAMReg& settings, const UserDefinedSlots& stored) {
    OpenStore open(settings);
    for (int n = 1; n <= kSlotCount; ++n) {
        // If a write throws, the slots before it stay written and the later ones untouched;
        // OpenStore still deactivates the store while the error unwinds.
        settings.WriteString(nameSetting(n), stored[n - 1].name);
        settings.WriteString(commandSetting(n), stored[n - 1].command);
    }
}

} // namespace velm::app
