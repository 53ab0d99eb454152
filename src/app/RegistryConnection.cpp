/*
 * Wraps platform::Registry with a current key: openKey resolves a path against it and moves it on
 * success, and readString and writeString act on that key. writeString turns a platform
 * RegistryError into an ERegistryException that names the value. Every call passes the same busy
 * wait.
 */
#include "app/RegistryConnection.h"

namespace velm::app {

using platform::KeyPath;
using platform::RegType;
using platform::RegValue;

ERegistryException failedToSetData(const std::string& name, std::string_view reason) {
    std::string message = "Failed to set data for '" + name + "'";
    // Name "Slot1" with reason "denied" gives Failed to set data for 'Slot1': denied; an empty
    // reason drops the colon part.
    if (!reason.empty())
        message.append(": ").append(reason);
    return ERegistryException(message);
}

RegistryConnection::RegistryConnection(platform::Registry& registry, platform::RegRoot root)
    : registry_(registry), root_(root) {
}

void RegistryConnection::setRootKey(platform::RegRoot root) {
    root_ = root;
    // The open path belongs to the old root, so it is dropped.
    closeKey();
}

KeyPath RegistryConnection::resolve(const std::string& key) const {
    KeyPath path;
    // With A\B open, "C" resolves to A\B\C; a leading backslash, or no open key, starts from the
    // root instead.
    if (open_ && !key.starts_with('\\'))
        path = current_;
    for (auto& name : platform::splitKeyPath(key))
        path.push_back(std::move(name));
    return path;
}

bool RegistryConnection::openKey(const std::string& key, bool canCreate) {
    KeyPath path = resolve(key);
    const bool ok = canCreate ? registry_.createKey(root_, path, busyWait_)
                              : registry_.keyExists(root_, path, busyWait_);
    // A failed open leaves the previous current key in place.
    if (ok) {
        current_ = std::move(path);
        open_ = true;
    }
    return ok;
}

bool RegistryConnection::keyExists(const std::string& key) {
    return registry_.keyExists(root_, resolve(key), busyWait_);
}

void RegistryConnection::closeKey() {
    current_.clear();
    open_ = false;
}

std::string RegistryConnection::readString(const std::string& name) {
    if (!open_)
        return {};
    // A database that cannot be read raises RegistryError naming the file, which says more
    // than "Failed to get data".
    auto value = registry_.queryValue(root_, current_, name, busyWait_);
    if (!value)
        return {};
    if (value->type != RegType::Sz && value->type != RegType::ExpandSz)
        throw ERegistryException("Invalid data type for '" + name + "'");
    std::string text = std::move(value->data);
    // Stored strings may carry a terminating zero: "abc\0" is returned as "abc".
    if (const auto zero = text.find('\0'); zero != std::string::npos)
        text.resize(zero);
    return text;
}

void RegistryConnection::writeString(const std::string& name, const std::string& text) {
    // Without an open key there is nowhere sound to write: never fall back to the root.
    if (!open_)
        throw failedToSetData(name);
    try {
        // A false result and a platform error both become failedToSetData, and the platform error
        // keeps its reason.
        if (!registry_.setValue(root_, current_, name, RegValue{RegType::Sz, text}, busyWait_))
            throw failedToSetData(name);
    } catch (const platform::RegistryError& e) {
        throw failedToSetData(name, e.reason());
    }
}

} // namespace velm::app
