#include "app/RegistryConnection.h"

namespace velm::app {

using platform::KeyPath;
using platform::RegType;
using platform::RegValue;

RegistryConnection::RegistryConnection(platform::Registry& registry, platform::RegRoot root)
    : registry_(registry), root_(root) {
}

void RegistryConnection::setRootKey(platform::RegRoot root) {
    root_ = root;
    closeKey();
}

KeyPath RegistryConnection::resolve(const std::string& key) const {
    KeyPath path;
    if (open_ && !key.starts_with('\\'))
        path = current_;
    for (auto& name : platform::splitKeyPath(key))
        path.push_back(std::move(name));
    return path;
}

bool RegistryConnection::openKey(const std::string& key, bool canCreate) {
    KeyPath path = resolve(key);
    const bool ok = canCreate ? registry_.createKey(root_, path) : registry_.keyExists(root_, path);
    if (ok) {
        current_ = std::move(path);
        open_ = true;
    }
    return ok;
}

bool RegistryConnection::keyExists(const std::string& key) {
    return registry_.keyExists(root_, resolve(key));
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
    auto value = registry_.queryValue(root_, current_, name);
    if (!value)
        return {};
    if (value->type != RegType::Sz && value->type != RegType::ExpandSz)
        throw ERegistryException("Invalid data type for '" + name + "'");
    std::string text = std::move(value->data);
    if (const auto zero = text.find('\0'); zero != std::string::npos)
        text.resize(zero);
    return text;
}

void RegistryConnection::writeString(const std::string& name, const std::string& text) {
    // Without an open key there is nowhere sound to write: never fall back to the root.
    if (!open_ || !registry_.setValue(root_, current_, name, RegValue{RegType::Sz, text}))
        throw ERegistryException("Failed to set data for '" + name + "'");
}

} // namespace velm::app
