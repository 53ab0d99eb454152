// What the registry says about a settings file it cannot use: each sentence names the file and
// the actual cause, so that "damaged" is never said of a file that is merely out of reach.

#include "platform/Registry.h"
#include "support/StoreConditions.h"
#include "support/TempRegistry.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <optional>

namespace velm::platform {
namespace {

namespace fs = std::filesystem;
using test::TempRegistry;

// The file is read as raw bytes so that its contents before and after can be compared exactly.
std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writes through sqlite directly, bypassing the registry, to build files the registry must refuse.
// A failed ASSERT here ends only this helper, not the test.
void runSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

struct UnusableFile {
    const char* name;
    bool needsPermissions; // holds only for a user other than root: used as AsOrdinaryUser
    // Builds the unusable file at t.paths.currentUser before the registry reads it.
    void (*make)(const TempRegistry& t);
    const char* sentence; // with %s for the quoted file
};

// googletest prints parameters with this, so a failing case shows its name instead of the struct's
// raw bytes.
void PrintTo(const UnusableFile& c, std::ostream* out) {
    *out << c.name;
}

class UnusableSettingsFileTest : public testing::TestWithParam<UnusableFile> {};

TEST_P(UnusableSettingsFileTest, SaysWhatIsWrongAndLeavesTheFileAlone) {
    const UnusableFile& c = GetParam();
    TempRegistry t;
    c.make(t);
    const fs::path file = t.paths.currentUser;
    std::string expected = c.sentence;
    // The %s in the sentence becomes the path in double quotes.
    expected.replace(expected.find("%s"), 2, "\"" + file.string() + "\"");
    // The bytes are read before any permission change, which would make the file unreadable to
    // this check too.
    const std::string before = fileBytes(file);
    std::unique_ptr<test::ModeChange> unreadable;
    std::optional<test::AsOrdinaryUser> ordinary; // ends before the mode is restored
    if (c.needsPermissions) {
        // Root reads a file whatever its mode, so the check runs as an ordinary user, and mayOpen
        // confirms the file really is out of reach.
        unreadable = std::make_unique<test::ModeChange>(file, fs::perms::none);
        ordinary.emplace();
        ASSERT_FALSE(test::mayOpen(file, O_RDONLY));
    }

    // Asking twice must give the same sentence both times.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string message = "no error";
        try {
            t.registry->keyExists(RegRoot::CurrentUser, {"Software"});
        } catch (const RegistryError& e) {
            message = e.what();
        }
        EXPECT_EQ(message, expected);
    }
    // Writing is refused too, and the final comparison shows that no attempt changed a byte.
    EXPECT_THROW(t.registry->createKey(RegRoot::CurrentUser, {"Software"}), RegistryError);
    ordinary.reset();
    unreadable.reset();
    EXPECT_EQ(fileBytes(file), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableSettingsFileTest,
    testing::Values(UnusableFile{"NotADatabase", false,
                                 [](const TempRegistry& t) {
                                     // Plain text, which sqlite itself rejects; sqlite's own
                                     // wording appears in the parentheses.
                                     std::ofstream(t.paths.currentUser)
                                         << "these are not the settings\n";
                                 },
                                 "The settings file %s is damaged (file is not a database)"},
                    UnusableFile{"AnotherProgramsDatabase", false,
                                 [](const TempRegistry& t) {
                                     // A valid sqlite database, but one holding a table the
                                     // registry does not use.
                                     runSql(t.paths.currentUser, "CREATE TABLE notes(x);");
                                 },
                                 "The file %s belongs to another program; it was left unchanged"},
                    UnusableFile{"FromANewerVersion", false,
                                 [](const TempRegistry& t) {
                                     // A real settings file whose user_version is then raised to
                                     // 2, which the registry must treat as newer than what it
                                     // writes.
                                     t.reopen()->createKey(RegRoot::CurrentUser, {"Software"});
                                     runSql(t.paths.currentUser, "PRAGMA user_version=2;");
                                 },
                                 "The settings file %s was written by a newer version of Velmora"},
                    UnusableFile{"Unreadable", true,
                                 [](const TempRegistry& t) {
                                     // A valid settings file, whose permissions the test body then
                                     // takes away.
                                     t.reopen()->createKey(RegRoot::CurrentUser, {"Software"});
                                 },
                                 "The settings file %s cannot be read because of its permissions"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velm::platform
