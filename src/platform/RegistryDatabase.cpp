#include "platform/RegistryDatabase.h"

#include <QString>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <system_error>

namespace velm::platform {

namespace fs = std::filesystem;
using Kind = RegistryError::Kind;

namespace {

constexpr int kApplicationId = 0x56454c4d; // "VELM" in the database header
constexpr int kSchemaVersion = 1;
constexpr std::int64_t kRootKey = 0;

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS keys (
    id     INTEGER PRIMARY KEY,
    parent INTEGER NOT NULL,
    name   TEXT NOT NULL,
    folded TEXT NOT NULL,
    UNIQUE (parent, folded)
);
CREATE TABLE IF NOT EXISTS reg_values (
    key    INTEGER NOT NULL,
    name   TEXT NOT NULL,
    folded TEXT NOT NULL,
    type   INTEGER NOT NULL,
    data   BLOB NOT NULL,
    PRIMARY KEY (key, folded)
);
)sql";

std::string quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

std::string settingsFile(const fs::path& file) {
    return "the settings file " + quoted(file);
}

// The system's words for an errno value, in lower case to sit inside a sentence.
std::string systemText(int error) {
    std::string text = std::generic_category().message(error);
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

fs::path folderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Answered for the user that opens the files, so that it explains what SQLite's open() met;
// access() answers for the real user, who differs when only the effective or file-system user
// was changed. Sets errno when the answer is no.
bool mayAccess(const fs::path& path, int mode) {
    return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
}

bool missing(const fs::path& file) {
    return !mayAccess(file, F_OK) && (errno == ENOENT || errno == ENOTDIR);
}

// Why the folder for a new settings file cannot be made: what stands in its way.
std::string folderRefusal(const fs::path& file) {
    std::string text = "the folder of " + settingsFile(file) + " cannot be created";
    std::error_code ec;
    fs::path existing = folderOf(file);
    while (!existing.empty() && !fs::exists(existing, ec) && existing.has_relative_path())
        existing = existing.parent_path();
    if (existing.empty() || !fs::exists(existing, ec))
        return text;
    if (!fs::is_directory(existing, ec))
        return text + " because " + quoted(existing) + " is not a folder";
    if (!mayAccess(existing, W_OK))
        return text + " because " + quoted(existing) + " is read-only";
    return text;
}

// Why this user cannot write `file`, in the terms of its permissions.
std::string writeRefusal(const fs::path& file) {
    const std::string what = settingsFile(file);
    const fs::path folder = folderOf(file);
    if (missing(file)) {
        if (!mayAccess(folder, F_OK))
            return folderRefusal(file);
        if (!mayAccess(folder, W_OK))
            return what + " cannot be created because its folder is " +
                   (errno == EROFS ? "on a read-only file system" : "read-only");
        return what + " cannot be created";
    }
    if (!mayAccess(file, W_OK))
        return what + (errno == EROFS ? " is on a read-only file system" : " is read-only");
    // SQLite keeps its WAL files beside the database, so the folder must be writable too.
    if (!mayAccess(folder, W_OK))
        return what + " cannot be written because its folder is read-only";
    return what + " cannot be written";
}

// What a failed SQLite call means for the user.
RegistryError describe(const fs::path& file, int code, int systemError, const std::string& detail) {
    const std::string what = settingsFile(file);
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {Kind::InUse, what + " is in use by another program"};
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return {Kind::Damaged, what + " is damaged (" + detail + ")"};
    case SQLITE_FULL:
        return {Kind::Failed, "the disk that holds " + what + " is full"};
    case SQLITE_READONLY:
        return {Kind::NoAccess, writeRefusal(file)};
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_IOERR:
        if (systemError == EACCES || systemError == EPERM)
            return {Kind::NoAccess,
                    what + " cannot be read because of " +
                        (mayAccess(folderOf(file), X_OK) ? "its permissions"
                                                         : "the permissions of its folder")};
        if (systemError == EROFS)
            return {Kind::NoAccess, what + " is on a read-only file system"};
        if ((code & 0xff) == SQLITE_CANTOPEN || systemError == EISDIR || systemError == ENOTDIR ||
            systemError == ENOENT)
            return {Kind::NoAccess,
                    what + " cannot be opened" +
                        (systemError ? " (" + systemText(systemError) + ")" : std::string())};
        break;
    default:
        break;
    }
    return {Kind::Failed, what + " cannot be read or written (" + detail + ")"};
}

// A URI that opens `file` as immutable: no locks, no WAL files, the main file alone.
std::string immutableUri(const fs::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

} // namespace

// Prepared statement that finalizes itself; binds text as bytes so nothing is reinterpreted.
class RegistryDatabase::Statement {
public:
    Statement(const RegistryDatabase& owner, const char* sql) : owner_(owner) {
        if (sqlite3_prepare_v2(owner.db_, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            owner.fail();
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value) {
        sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    Statement& bindText(int index, std::string_view text) {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bindBlob(int index, std::string_view bytes) {
        // A zero-length blob must still be a blob, not NULL.
        sqlite3_bind_blob(stmt_, index, bytes.empty() ? "" : bytes.data(),
                          static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // True while a row is available.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            owner_.fail();
        return false;
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string bytes(int column) const {
        const void* data = sqlite3_column_blob(stmt_, column);
        const int size = sqlite3_column_bytes(stmt_, column);
        return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
                    : std::string();
    }

private:
    const RegistryDatabase& owner_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Immediate transaction: takes the write lock up front so that two writers queue on the busy
// timeout instead of one failing when it upgrades a read lock.
class RegistryDatabase::Transaction {
public:
    explicit Transaction(const RegistryDatabase& owner) : owner_(owner) {
        if (sqlite3_exec(owner.db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            owner.fail();
    }
    ~Transaction() {
        if (!committed_)
            sqlite3_exec(owner_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        if (sqlite3_exec(owner_.db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            owner_.fail();
        committed_ = true;
    }

private:
    const RegistryDatabase& owner_;
    bool committed_ = false;
};

RegistryDatabase::RegistryDatabase(fs::path file, Access access, std::chrono::milliseconds busyWait)
    : file_(std::move(file)), busyWait_(busyWait) {
    if (access == Access::ReadWrite) {
        std::error_code ignored; // a folder that cannot be made shows up when the file is opened
        fs::create_directories(folderOf(file_), ignored);
    }
    auto error = tryOpen(access == Access::ReadWrite ? Mode::ReadWrite : Mode::ReadOnly);
    if (!error) {
        if (!writable_)
            refusal_ = writeRefusal(file_);
        return;
    }
    // Damage, another program's lock or a full disk is reported as it is; only a lack of
    // access is worked around.
    if (error->kind() != Kind::NoAccess)
        throw *error;
    refusal_ = writeRefusal(file_);
    // A reader of a WAL database needs to write its -shm file, or to create it and the -wal
    // file. Where existing WAL files can only be read, SQLite reads them read-only; failing
    // that, the main file is read as it stands.
    if (access == Access::ReadWrite) {
        error = tryOpen(Mode::ReadOnly);
        if (!error)
            return;
        if (error->kind() != Kind::NoAccess)
            throw *error;
    }
    snapshot_ = true;
    error = tryOpen(Mode::Immutable);
    if (!error || missing(file_)) // a missing file that cannot be created holds no keys
        return;
    throw *error;
}

RegistryDatabase::~RegistryDatabase() {
    close();
}

std::optional<RegistryError> RegistryDatabase::tryOpen(Mode mode) {
    int flags = SQLITE_OPEN_NOMUTEX;
    std::string name = file_.string();
    switch (mode) {
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Mode::Immutable:
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = immutableUri(file_);
        break;
    }
    const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    try {
        if (rc != SQLITE_OK)
            fail();
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, static_cast<int>(busyWait_.count()));
        // SQLite opens a file it may not write read-only without saying so.
        writable_ = mode == Mode::ReadWrite && sqlite3_db_readonly(db_, "main") == 0;
        checkSchema();
        // WAL keeps the file consistent after a crash without a sync on every write. Set only
        // now: the pragma reads the schema, which would wait out a lock a second time.
        sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        return std::nullopt;
    } catch (const RegistryError& e) {
        close();
        writable_ = false;
        return e;
    }
}

void RegistryDatabase::close() {
    sqlite3_close(db_);
    db_ = nullptr;
    hasSchema_ = false;
}

void RegistryDatabase::setBusyWait(std::chrono::milliseconds wait) {
    if (wait == busyWait_)
        return;
    busyWait_ = wait;
    if (db_)
        sqlite3_busy_timeout(db_, static_cast<int>(wait.count()));
}

RegistryError RegistryDatabase::error() const {
    if (!db_)
        return {Kind::Failed, settingsFile(file_) + " cannot be opened (out of memory)"};
    return describe(file_, sqlite3_extended_errcode(db_), sqlite3_system_errno(db_),
                    sqlite3_errmsg(db_));
}

void RegistryDatabase::fail() const {
    throw error();
}

void RegistryDatabase::requireWritable() const {
    if (!writable_)
        throw RegistryError(Kind::NoAccess, refusal_);
}

void RegistryDatabase::checkSchema() {
    auto pragma = [this](const char* sql) {
        Statement s(*this, sql);
        return s.step() ? s.integer(0) : 0;
    };
    auto tableCount = [this] {
        Statement s(*this, "SELECT count(*) FROM sqlite_master");
        s.step();
        return s.integer(0);
    };
    auto verify = [&] {
        const auto id = pragma("PRAGMA application_id");
        if (id != kApplicationId)
            throw RegistryError(Kind::Damaged, "the file " + quoted(file_) +
                                                   " belongs to another program; it was left "
                                                   "unchanged");
        if (pragma("PRAGMA user_version") > kSchemaVersion)
            throw RegistryError(Kind::Damaged,
                                settingsFile(file_) + " was written by a newer version of Velmora");
    };

    // Reading the header is the first access: a file that is no database fails here.
    if (pragma("PRAGMA application_id") == kApplicationId || tableCount() != 0) {
        verify();
        hasSchema_ = true;
        return;
    }
    if (!writable_)
        return; // an empty database simply holds no keys

    sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    Transaction tx(*this);
    // Another copy of the program may have created the schema since we looked.
    if (tableCount() == 0) {
        if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail();
        sqlite3_exec(db_, ("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str(),
                     nullptr, nullptr, nullptr);
        sqlite3_exec(db_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str(),
                     nullptr, nullptr, nullptr);
    }
    tx.commit();
    verify();
    hasSchema_ = true;
}

std::string RegistryDatabase::foldName(std::string_view name) {
    const QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    const QByteArray back = text.toUtf8();
    if (std::string_view(back.constData(), static_cast<std::size_t>(back.size())) == name) {
        const QByteArray folded = text.toCaseFolded().toUtf8();
        return std::string(folded.constData(), static_cast<std::size_t>(folded.size()));
    }
    std::string folded(name);
    for (char& c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

std::optional<std::int64_t> RegistryDatabase::findKey(const KeyPath& key) const {
    std::int64_t id = kRootKey;
    for (const auto& segment : key) {
        if (!hasSchema_)
            return std::nullopt;
        Statement s(*this, "SELECT id FROM keys WHERE parent = ?1 AND folded = ?2");
        s.bind(1, id).bindText(2, foldName(segment));
        if (!s.step())
            return std::nullopt;
        id = s.integer(0);
    }
    return id;
}

bool RegistryDatabase::keyExists(const KeyPath& key) const {
    return findKey(key).has_value();
}

void RegistryDatabase::createKey(const KeyPath& key) {
    requireWritable();
    Transaction tx(*this);
    std::int64_t id = kRootKey;
    for (const auto& segment : key) {
        const std::string folded = foldName(segment);
        Statement insert(*this, "INSERT INTO keys (parent, name, folded) VALUES (?1, ?2, ?3) "
                                "ON CONFLICT (parent, folded) DO NOTHING");
        insert.bind(1, id).bindText(2, segment).bindText(3, folded);
        insert.step();
        Statement find(*this, "SELECT id FROM keys WHERE parent = ?1 AND folded = ?2");
        find.bind(1, id).bindText(2, folded);
        if (!find.step())
            fail();
        id = find.integer(0);
    }
    tx.commit();
}

std::optional<RegValue> RegistryDatabase::queryValue(const KeyPath& key,
                                                     std::string_view name) const {
    const auto id = findKey(key);
    if (!id || !hasSchema_)
        return std::nullopt;
    Statement s(*this, "SELECT type, data FROM reg_values WHERE key = ?1 AND folded = ?2");
    s.bind(1, *id).bindText(2, foldName(name));
    if (!s.step())
        return std::nullopt;
    return RegValue{static_cast<RegType>(s.integer(0)), s.bytes(1)};
}

bool RegistryDatabase::setValue(const KeyPath& key, std::string_view name, const RegValue& value) {
    requireWritable();
    Transaction tx(*this);
    const auto id = findKey(key);
    if (!id)
        return false;
    Statement s(*this, "INSERT INTO reg_values (key, name, folded, type, data) "
                       "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (key, folded) "
                       "DO UPDATE SET type = excluded.type, data = excluded.data");
    s.bind(1, *id)
        .bindText(2, name)
        .bindText(3, foldName(name))
        .bind(4, static_cast<std::int64_t>(value.type))
        .bindBlob(5, value.data);
    s.step();
    tx.commit();
    return true;
}

} // namespace velm::platform
