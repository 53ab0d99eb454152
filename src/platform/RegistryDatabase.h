#pragma once
// One registry hive kept in an SQLite database file.
//
// Keys form a tree below an implicit root key; key and value names compare without regard to
// case but keep the spelling they were created with; value data is stored byte-exact. The
// database runs in WAL mode with a busy timeout and every write is one immediate transaction,
// so several running copies of the program can write at once without losing a write.

#include "platform/RegistryTypes.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace velm::platform {

using KeyPath = std::vector<std::string>;

class RegistryDatabase {
public:
    enum class Access { ReadWrite, ReadOnly };

    // Opens (ReadWrite: creating when absent) the database at `file`. Throws RegistryError
    // when the file cannot be opened or is not a settings database; such a file is left as it is.
    RegistryDatabase(std::filesystem::path file, Access access);
    ~RegistryDatabase();
    RegistryDatabase(const RegistryDatabase&) = delete;
    RegistryDatabase& operator=(const RegistryDatabase&) = delete;

    const std::filesystem::path& file() const { return file_; }
    bool writable() const { return access_ == Access::ReadWrite; }

    bool keyExists(const KeyPath& key) const;
    // Creates the key and every missing key above it. Throws RegistryError on failure.
    void createKey(const KeyPath& key);
    // Empty when the key or the value does not exist.
    std::optional<RegValue> queryValue(const KeyPath& key, std::string_view name) const;
    // Writes into an existing key; false when the key does not exist.
    bool setValue(const KeyPath& key, std::string_view name, const RegValue& value);

    // Folded form used for comparing names: case folded where the name is valid UTF-8,
    // ASCII-lowered bytes otherwise.
    static std::string foldName(std::string_view name);

private:
    class Statement;
    class Transaction;

    void checkSchema();
    std::optional<std::int64_t> findKey(const KeyPath& key) const;
    [[noreturn]] void fail(std::string_view what) const;

    std::filesystem::path file_;
    Access access_;
    bool hasSchema_ = false;
    sqlite3* db_ = nullptr;
};

} // namespace velm::platform
