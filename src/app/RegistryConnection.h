#pragma once
// A connection to one registry root with one current key, which every open replaces.
// Key names starting with "\" are absolute (from the root); others are relative to the
// current key, or to the root while no key is open. The connection also holds how long its
// operations wait for another program that holds the store.

#include "platform/Registry.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velm::app {

class ERegistryException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "Failed to set data for '<name>'", followed by the store's reason when it gave one.
ERegistryException failedToSetData(const std::string& name, std::string_view reason = {});

class RegistryConnection {
public:
    explicit RegistryConnection(platform::Registry& registry,
                                platform::RegRoot root = platform::RegRoot::CurrentUser);

    platform::RegRoot rootKey() const { return root_; }
    // Changing the root closes the current key.
    void setRootKey(platform::RegRoot root);

    // How long the following operations wait for another program that holds the store.
    void setBusyWait(std::chrono::milliseconds wait) { busyWait_ = wait; }

    // Opens the key and makes it current; with canCreate missing keys are created.
    // False (current key unchanged) when the key is missing or cannot be created.
    bool openKey(const std::string& key, bool canCreate);
    bool keyExists(const std::string& key);
    void closeKey();
    bool hasCurrentKey() const { return open_; }

    // Reads a REG_SZ or REG_EXPAND_SZ value (unexpanded) of the current key, cut at its
    // first zero character; a missing value reads as empty text.
    std::string readString(const std::string& name);
    // Writes `text` as REG_SZ without a terminating zero; a refusal raises "Failed to set
    // data for '<name>'" with the store's reason.
    void writeString(const std::string& name, const std::string& text);

private:
    platform::KeyPath resolve(const std::string& key) const;

    platform::Registry& registry_;
    platform::RegRoot root_;
    platform::KeyPath current_;
    bool open_ = false;
    std::chrono::milliseconds busyWait_ = platform::kUserBusyWait;
};

} // namespace velm::app
