#include "platform/Registry.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace velm::platform {

namespace fs = std::filesystem;

RegistryPaths RegistryPaths::standard() {
    fs::path config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        config = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        config = fs::path(home) / ".config";
    else
        config = fs::temp_directory_path();
    const fs::path own = config / "velmora";
    return RegistryPaths{own / "registry.db", "/var/lib/velmora/registry.db",
                         own / "machine-virtual-store.db", false};
}

KeyPath splitKeyPath(std::string_view path) {
    KeyPath names;
    while (!path.empty()) {
        const auto cut = path.find('\\');
        const auto name = path.substr(0, cut);
        if (!name.empty())
            names.emplace_back(name);
        if (cut == std::string_view::npos)
            break;
        path.remove_prefix(cut + 1);
    }
    return names;
}

Registry::Registry(RegistryPaths paths) : paths_(std::move(paths)) {
}
Registry::~Registry() = default;

RegistryDatabase* Registry::open(const fs::path& file, RegistryDatabase::Access access) {
    if (auto it = open_.find(file); it != open_.end())
        return it->second.get();
    if (access == RegistryDatabase::Access::ReadWrite) {
        std::error_code ignored; // a folder that cannot be made shows up as an open failure
        fs::create_directories(file.parent_path(), ignored);
    }
    auto db = std::make_unique<RegistryDatabase>(file, access);
    return open_.emplace(file, std::move(db)).first->second.get();
}

bool Registry::machineWritable() {
    if (!machineWritable_) {
        bool writable = !paths_.localMachineReadOnly;
        if (writable) {
            const fs::path& file = paths_.localMachine;
            std::error_code ec;
            fs::create_directories(file.parent_path(), ec);
            writable = fs::is_directory(file.parent_path(), ec) &&
                       ::access(file.parent_path().c_str(), W_OK) == 0 &&
                       (!fs::exists(file, ec) || ::access(file.c_str(), W_OK) == 0);
        }
        machineWritable_ = writable;
    }
    return *machineWritable_;
}

Registry::Layers Registry::layers(RegRoot root) {
    using Access = RegistryDatabase::Access;
    Layers result;
    switch (root) {
    case RegRoot::CurrentUser:
        result.write = open(paths_.currentUser, Access::ReadWrite);
        result.read = {result.write};
        break;
    case RegRoot::LocalMachine:
        if (machineWritable()) {
            result.write = open(paths_.localMachine, Access::ReadWrite);
            result.read = {result.write};
        } else {
            result.write = open(paths_.virtualStore, Access::ReadWrite);
            result.read = {result.write};
            std::error_code ec;
            if (fs::exists(paths_.localMachine, ec))
                result.read.push_back(open(paths_.localMachine, Access::ReadOnly));
        }
        break;
    default:
        break;
    }
    return result;
}

bool Registry::keyExists(RegRoot root, const KeyPath& key) {
    for (auto* db : layers(root).read)
        if (db->keyExists(key))
            return true;
    return false;
}

bool Registry::createKey(RegRoot root, const KeyPath& key) {
    auto* db = layers(root).write;
    if (!db)
        return false;
    db->createKey(key);
    return true;
}

std::optional<RegValue> Registry::queryValue(RegRoot root, const KeyPath& key,
                                             std::string_view name) {
    for (auto* db : layers(root).read)
        if (auto value = db->queryValue(key, name))
            return value;
    return std::nullopt;
}

bool Registry::setValue(RegRoot root, const KeyPath& key, std::string_view name,
                        const RegValue& value) {
    const Layers l = layers(root);
    if (!l.write)
        return false;
    // A key seen only in the machine database is first made in the virtual store.
    if (!l.write->keyExists(key)) {
        if (!keyExists(root, key))
            return false;
        l.write->createKey(key);
    }
    return l.write->setValue(key, name, value);
}

Registry& processRegistry() {
    static Registry registry(RegistryPaths::standard());
    return registry;
}

} // namespace velm::platform
