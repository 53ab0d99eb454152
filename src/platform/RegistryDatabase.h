#pragma once
// One registry hive kept in an SQLite database file.
//
// Keys form a tree below an implicit root key; key and value names compare without regard to
// case but keep the spelling they were created with; value data is stored byte-exact. The
// database runs in WAL mode with a busy timeout and every write is one immediate transaction,
// so several running copies of the program can write at once without losing a write.
//
// A file this user may only read is still read: when SQLite cannot open it for writing (a
// read-only file, or a read-only folder where the WAL files cannot be made), it is opened
// read-only, and as a last resort as immutable, which reads the main file alone. A file that
// does not exist and cannot be created holds no keys. Writes to either are refused with the
// reason.

#include "platform/RegistryTypes.h"

#include <chrono>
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

    // Opens (ReadWrite: creating it and its folder when absent) the database at `file`, waiting
    // up to `busyWait` for another program that holds it. Throws RegistryError when the file
    // is damaged, of another program or of a newer version, held by another program, or cannot
    // be read; such a file is left as it is.
    RegistryDatabase(std::filesystem::path file, Access access,
                     std::chrono::milliseconds busyWait = kUserBusyWait);
    ~RegistryDatabase();
    RegistryDatabase(const RegistryDatabase&) = delete;
    RegistryDatabase& operator=(const RegistryDatabase&) = delete;

    const std::filesystem::path& file() const { return file_; }
    // False when the file may only be read, or does not exist and cannot be created.
    bool writable() const { return writable_; }
    // True when this shows the file as it was when opened (read as immutable, or absent);
    // such a view goes stale when the owner changes the file, so it is opened afresh for
    // every use.
    bool isSnapshot() const { return snapshot_; }
    // How long the following operations wait for another program that holds the file.
    void setBusyWait(std::chrono::milliseconds wait);

    bool keyExists(const KeyPath& key) const;
    // Creates the key and every missing key above it. Throws RegistryError on failure.
    void createKey(const KeyPath& key);
    // Empty when the key or the value does not exist.
    std::optional<RegValue> queryValue(const KeyPath& key, std::string_view name) const;
    // Writes into an existing key; false when the key does not exist. Throws RegistryError
    // when the file cannot be written.
    bool setValue(const KeyPath& key, std::string_view name, const RegValue& value);

    // Folded form used for comparing names: case folded where the name is valid UTF-8,
    // ASCII-lowered bytes otherwise.
    static std::string foldName(std::string_view name);

private:
    class Statement;
    class Transaction;
    enum class Mode { ReadWrite, ReadOnly, Immutable };

    std::optional<RegistryError> tryOpen(Mode mode);
    void close();
    void checkSchema();
    void requireWritable() const;
    std::optional<std::int64_t> findKey(const KeyPath& key) const;
    RegistryError error() const;
    [[noreturn]] void fail() const;

    std::filesystem::path file_;
    std::chrono::milliseconds busyWait_;
    bool writable_ = false;
    bool snapshot_ = false;
    std::string refusal_; // why writes are refused, when they are
    bool hasSchema_ = false;
    sqlite3* db_ = nullptr; // null: the file does not exist and cannot be created
};

} // namespace velm::platform
