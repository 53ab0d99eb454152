/*
 * Maps registry roots onto SQLite databases that are opened on demand and cached by path. Every
 * operation asks layers() which database takes writes and which are read, in what order, for the
 * root. For HKEY_LOCAL_MACHINE, a machine database this user cannot write sends writes to the
 * virtual store and makes reads try the store before the machine database.
 */
#include "platform/Registry.h"

#include <cstdlib>

namespace velm::platform {

namespace fs = std::filesystem;
using Access = RegistryDatabase::Access;

RegistryPaths RegistryPaths::standard() {
    fs::path config;
    // A relative XDG_CONFIG_HOME such as "cfg" is ignored, as is an empty one; HOME is tried next,
    // then the temporary folder.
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

// "\a\\b\" gives {"a", "b"}: the leading cut yields an empty name, which is skipped, and the
// trailing separator leaves nothing; an empty path gives no names.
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

RegistryDatabase* Registry::open(const fs::path& file, Access access, Use use,
                                 std::chrono::milliseconds busyWait) {
    // One database per file path; erasing an entry closes that database before a new one is
    // opened.
    auto it = open_.find(file);
    // A snapshot goes stale, and a file that could only be read may have been given to this
    // user since: open either afresh.
    if (it != open_.end() &&
        (it->second->isSnapshot() ||
         (use == Use::Write && access == Access::ReadWrite && !it->second->writable()))) {
        open_.erase(it);
        it = open_.end();
    }
    // make_unique runs before emplace, so a constructor that throws leaves nothing cached and the
    // next call tries the file again.
    if (it == open_.end())
        it = open_.emplace(file, std::make_unique<RegistryDatabase>(file, access, busyWait)).first;
    // A cached database keeps the wait of its last caller, so each call sets its own.
    it->second->setBusyWait(busyWait);
    return it->second.get();
}

// The machine database as far as this user can use it; null when it cannot be opened at all.
RegistryDatabase* Registry::openMachine(Use use, std::chrono::milliseconds busyWait) {
    try {
        // Read-only machine access is opened for reading only, so a write never reopens it.
        if (paths_.localMachineReadOnly)
            return open(paths_.localMachine, Access::ReadOnly, Use::Read, busyWait);
        return open(paths_.localMachine, Access::ReadWrite, use, busyWait);
    } catch (const RegistryError& e) {
        // Damage and another program's lock are the machine's to report; a file this user
        // may not touch is simply not theirs.
        if (e.kind() != RegistryError::Kind::NoAccess)
            throw;
        return nullptr;
    }
}

Registry::Layers Registry::layers(RegRoot root, Use use, std::chrono::milliseconds busyWait) {
    Layers result;
    switch (root) {
    case RegRoot::CurrentUser:
        result.write = open(paths_.currentUser, Access::ReadWrite, use, busyWait);
        result.read = {result.write};
        break;
    case RegRoot::LocalMachine: {
        RegistryDatabase* machine = openMachine(use, busyWait);
        if (machine && machine->writable()) {
            result.write = machine;
            result.read = {machine};
            break;
        }
        // When the machine database is missing or not writable, the virtual store takes writes and
        // is read first.
        result.write = open(paths_.virtualStore, Access::ReadWrite, use, busyWait);
        result.read = {result.write};
        if (machine)
            result.read.push_back(machine);
        break;
    }
    // Other roots get no write target and no read layers: keys never exist, creating and setting
    // return false.
    default:
        break;
    }
    return result;
}

bool Registry::keyExists(RegRoot root, const KeyPath& key, std::chrono::milliseconds busyWait) {
    for (auto* db : layers(root, Use::Read, busyWait).read)
        if (db->keyExists(key))
            return true;
    return false;
}

bool Registry::createKey(RegRoot root, const KeyPath& key, std::chrono::milliseconds busyWait) {
    auto* db = layers(root, Use::Write, busyWait).write;
    if (!db)
        return false;
    db->createKey(key);
    return true;
}

std::optional<RegValue> Registry::queryValue(RegRoot root, const KeyPath& key,
                                             std::string_view name,
                                             std::chrono::milliseconds busyWait) {
    for (auto* db : layers(root, Use::Read, busyWait).read)
        if (auto value = db->queryValue(key, name))
            return value;
    return std::nullopt;
}

bool Registry::setValue(RegRoot root, const KeyPath& key, std::string_view name,
                        const RegValue& value, std::chrono::milliseconds busyWait) {
    const Layers l = layers(root, Use::Write, busyWait);
    if (!l.write)
        return false;
    // A key seen only in the machine database is first made in the virtual store.
    if (!l.write->keyExists(key)) {
        bool seen = false;
        for (auto* db : l.read)
            seen = seen || db->keyExists(key);
        if (!seen)
            return false;
        l.write->createKey(key);
    }
    return l.write->setValue(key, name, value);
}

Registry& processRegistry() {
    // Built on first call from the environment at that moment; C++ makes the initialisation
    // thread-safe.
    static Registry registry(RegistryPaths::standard());
    return registry;
}

} // namespace velm::platform
