#include "platform/RegistryDatabase.h"

#include <QString>

#include <sqlite3.h>

#include <cctype>

namespace velm::platform {

namespace {

constexpr int kApplicationId = 0x56454c4d; // "VELM" in the database header
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 10000;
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

} // namespace

// Prepared statement that finalizes itself; binds text as bytes so nothing is reinterpreted.
class RegistryDatabase::Statement {
public:
    Statement(const RegistryDatabase& owner, const char* sql) : owner_(owner) {
        if (sqlite3_prepare_v2(owner.db_, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            owner.fail("cannot read it");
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
            owner_.fail("cannot read or write it");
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
            owner.fail("cannot write it");
    }
    ~Transaction() {
        if (!committed_)
            sqlite3_exec(owner_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        if (sqlite3_exec(owner_.db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            owner_.fail("cannot write it");
        committed_ = true;
    }

private:
    const RegistryDatabase& owner_;
    bool committed_ = false;
};

RegistryDatabase::RegistryDatabase(std::filesystem::path file, Access access)
    : file_(std::move(file)), access_(access) {
    const int flags = access == Access::ReadWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                                  : SQLITE_OPEN_READONLY;
    if (sqlite3_open_v2(file_.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw RegistryError("Cannot open the settings database \"" + file_.string() +
                            "\": " + reason);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // WAL keeps the file consistent after a crash without a sync on every write.
    sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    try {
        checkSchema();
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

RegistryDatabase::~RegistryDatabase() {
    sqlite3_close(db_);
}

void RegistryDatabase::fail(std::string_view what) const {
    std::string message = "The settings database \"" + file_.string() + "\" is damaged or ";
    message += what;
    if (db_)
        message += std::string(" (") + sqlite3_errmsg(db_) + ")";
    throw RegistryError(message);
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
            throw RegistryError("The file \"" + file_.string() +
                                "\" is not a Velmora settings database; it was left unchanged");
        if (pragma("PRAGMA user_version") > kSchemaVersion)
            throw RegistryError("The settings database \"" + file_.string() +
                                "\" was written by a newer version of Velmora");
    };

    // Reading the header is the first access: a file that is no database fails here.
    if (pragma("PRAGMA application_id") == kApplicationId || tableCount() != 0) {
        verify();
        hasSchema_ = true;
        return;
    }
    if (access_ == Access::ReadOnly)
        return; // an empty database simply holds no keys

    sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    Transaction tx(*this);
    // Another copy of the program may have created the schema since we looked.
    if (tableCount() == 0) {
        if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail("cannot be initialised");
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
    if (!writable())
        throw RegistryError("The settings database \"" + file_.string() + "\" is read-only");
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
            fail("cannot write it");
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
    if (!writable())
        throw RegistryError("The settings database \"" + file_.string() + "\" is read-only");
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
