/*
 * Tests the registry through a scratch `TempRegistry` in three areas. The first is name and data
 * handling: case-folded key and value names, byte-exact data, missing keys that are never created,
 * and roots that refuse everything. The second is how a read-only machine store sends writes to a
 * per-user virtual store while reads merge both stores. The third is robustness: damaged database
 * files, and two processes writing at once. `reopen()` gives a second `Registry` over the same
 * files, either as a user without machine write access or as a fresh reader that proves data
 * reached disk.
 */
#include "platform/Registry.h"
#include "support/ExpectError.h"
#include "support/TempRegistry.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace velm::platform {
namespace {

using test::TempRegistry;

// Reads the whole file as raw bytes through a stream-buffer iterator, so NULs and high bytes
// survive. A file that cannot be opened gives an empty string.
std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(RegistryTest, KeyAndValueNamesIgnoreCaseAndValuesKeepTheirBytes) {
    TempRegistry t;
    Registry& r = *t.registry;
    const KeyPath key{"Software", "Quillet Software", "Velmora 2.0"};
    ASSERT_TRUE(r.createKey(RegRoot::CurrentUser, key));
    // The length is passed explicitly because the literal contains a NUL, which the C-string
    // constructor would stop at. That gives 8 bytes: a, NUL, b, 0xff, 0x80, space and a two-byte
    // UTF-8 letter.
    const std::string bytes("a\0b\xff\x80 \xc3\xa9", 8);
    ASSERT_TRUE(r.setValue(RegRoot::CurrentUser, key, "Name", {RegType::Binary, bytes}));

    // Every component differs in case from `key`, so these lookups succeed only if key and value
    // names fold case.
    const KeyPath otherCase{"SOFTWARE", "quillet SOFTWARE", "velmora 2.0"};
    EXPECT_TRUE(r.keyExists(RegRoot::CurrentUser, otherCase));
    const auto value = r.queryValue(RegRoot::CurrentUser, otherCase, "nAME");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->type, RegType::Binary);
    EXPECT_EQ(value->data, bytes);

    // Non-ASCII names fold too; creating under another spelling reuses the key.
    ASSERT_TRUE(r.createKey(RegRoot::CurrentUser, {"Jürgen"}));
    // The first component differs from the key created above only in a non-ASCII letter's case.
    // The lookup below lowercases it and the new subkey together.
    ASSERT_TRUE(r.createKey(RegRoot::CurrentUser, {"JÜRGEN", "Sub"}));
    EXPECT_TRUE(r.keyExists(RegRoot::CurrentUser, {"jürgen", "sub"}));

    // Overwriting replaces type and data; an empty value stays a value.
    ASSERT_TRUE(r.setValue(RegRoot::CurrentUser, key, "NAME", {RegType::Sz, ""}));
    const auto replaced = r.queryValue(RegRoot::CurrentUser, key, "name");
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->type, RegType::Sz);
    EXPECT_EQ(replaced->data, "");
}

TEST(RegistryTest, MissingKeysAndValuesAreReportedWithoutCreatingAnything) {
    TempRegistry t;
    Registry& r = *t.registry;
    EXPECT_FALSE(r.keyExists(RegRoot::CurrentUser, {"Software"}));
    EXPECT_FALSE(r.queryValue(RegRoot::CurrentUser, {"Software"}, "x"));
    // Setting a value under a missing key fails instead of creating the key, as the following
    // check confirms.
    EXPECT_FALSE(r.setValue(RegRoot::CurrentUser, {"Software"}, "x", {RegType::Sz, "y"}));
    EXPECT_FALSE(r.keyExists(RegRoot::CurrentUser, {"Software"}));
}

TEST(RegistryTest, RootsWithoutAStoreRefuseEverything) {
    TempRegistry t;
    // None of these roots may create or find a key.
    for (RegRoot root : {RegRoot::ClassesRoot, RegRoot::Users, RegRoot::PerformanceData,
                         RegRoot::CurrentConfig, RegRoot::DynData}) {
        EXPECT_FALSE(t.registry->createKey(root, {"Software"}));
        EXPECT_FALSE(t.registry->keyExists(root, {"Software"}));
    }
}

TEST(RegistryTest, SplitKeyPathSkipsEmptyNames) {
    // Leading, doubled and trailing separators yield no empty components, so a lone separator
    // gives an empty path.
    EXPECT_EQ(splitKeyPath("\\Software\\\\Quillet Software\\"),
              (KeyPath{"Software", "Quillet Software"}));
    EXPECT_TRUE(splitKeyPath("\\").empty());
}

// A user who may not write the machine-wide store gets a virtual store of their own; reads
// see the virtual store first, then what the machine store holds.
TEST(RegistryTest, MachineStoreFallsBackToTheVirtualStoreForWrites) {
    TempRegistry t;
    const KeyPath shared{"Software", "Shared"};
    ASSERT_TRUE(t.registry->createKey(RegRoot::LocalMachine, shared));
    // The empty value name is the key's default value.
    ASSERT_TRUE(t.registry->setValue(RegRoot::LocalMachine, shared, "", {RegType::Sz, "admin"}));
    ASSERT_TRUE(
        t.registry->setValue(RegRoot::LocalMachine, shared, "other", {RegType::Sz, "kept"}));
    // Snapshot of the machine file, compared at the end to prove the user's writes never reached
    // it.
    const std::string machineBefore = fileBytes(t.paths.localMachine);

    auto user = t.reopen(/*machineReadOnly=*/true);
    // Before the user writes anything, the read comes from the machine store.
    EXPECT_EQ(user->queryValue(RegRoot::LocalMachine, shared, "")->data, "admin");
    ASSERT_TRUE(user->setValue(RegRoot::LocalMachine, shared, "", {RegType::Sz, "mine"}));
    ASSERT_TRUE(user->createKey(RegRoot::LocalMachine, {"Software", "New"}));

    EXPECT_EQ(user->queryValue(RegRoot::LocalMachine, shared, "")->data, "mine");
    // "other" exists only in the machine store, so reads merge the two stores value by value
    // rather than key by key.
    EXPECT_EQ(user->queryValue(RegRoot::LocalMachine, shared, "other")->data, "kept");
    EXPECT_TRUE(user->keyExists(RegRoot::LocalMachine, {"Software", "New"}));
    // The original registry, which reads the machine store directly, still sees the old value and
    // no new key.
    EXPECT_EQ(t.registry->queryValue(RegRoot::LocalMachine, shared, "")->data, "admin");
    EXPECT_FALSE(t.registry->keyExists(RegRoot::LocalMachine, {"Software", "New"}));
    EXPECT_EQ(fileBytes(t.paths.localMachine), machineBefore);
}

TEST(RegistryTest, MachineFolderThatCannotBeMadeUsesTheVirtualStore) {
    TempRegistry t;
    // A regular file where the machine database's parent folder would go, so that folder cannot be
    // created.
    std::ofstream(t.dir.path() / "not-a-folder") << "x";
    auto paths = t.paths;
    paths.localMachine = t.dir.path() / "not-a-folder" / "registry.db";
    Registry r(paths);
    ASSERT_TRUE(r.createKey(RegRoot::LocalMachine, {"Software"}));
    // Creating the key succeeds only by falling back to the virtual store, which therefore now
    // exists on disk.
    EXPECT_TRUE(std::filesystem::exists(paths.virtualStore));
}

// One test parameter: a label used in the test name and the bytes written as the current-user
// database.
struct DamagedFile {
    const char* name;
    std::string bytes;
};

// googletest prints parameters through this overload. Only the label is printed, since the bytes
// may be binary.
void PrintTo(const DamagedFile& file, std::ostream* out) {
    *out << file.name;
}

class DamagedDatabaseTest : public testing::TestWithParam<DamagedFile> {};

// A damaged store must never be emptied or rewritten: the user may still rescue it.
TEST_P(DamagedDatabaseTest, RaisesAClearErrorAndLeavesTheFileAlone) {
    TempRegistry t;
    {
        std::ofstream out(t.paths.currentUser, std::ios::binary);
        out << GetParam().bytes;
    }
    const std::string before = fileBytes(t.paths.currentUser);
    // The second pass shows that a failure is raised again instead of being remembered as an empty
    // store.
    for (int attempt = 0; attempt < 2; ++attempt) { // no failure is cached as "empty"
        // The error message must name the damaged file's path.
        test::expectErrorContaining<RegistryError>(
            [&] { t.registry->createKey(RegRoot::CurrentUser, {"Software"}); },
            t.paths.currentUser.string());
        EXPECT_THROW(t.registry->keyExists(RegRoot::CurrentUser, {"Software"}), RegistryError);
    }
    EXPECT_EQ(fileBytes(t.paths.currentUser), before);
}

// Builds a valid SQLite database with an unrelated table by running the `sqlite3` command-line
// tool. If that command fails, the returned bytes are empty.
std::string foreignSqliteDatabase() {
    TempRegistry scratch;
    const auto file = scratch.dir.path() / "other.db";
    const std::string command = "sqlite3 '" + file.string() + "' 'CREATE TABLE notes(x);'";
    if (std::system(command.c_str()) != 0)
        return {};
    return fileBytes(file);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedDatabaseTest,
    testing::Values(DamagedFile{"Text", "these are not the settings you are looking for\n"},
                    DamagedFile{"TruncatedHeader", std::string("SQLite format 3\0\x10\x00", 18)},
                    DamagedFile{"OtherProgramsDatabase", foreignSqliteDatabase()}),
    [](const auto& info) { return std::string(info.param.name); });

// Two copies of the program saving different settings at the same moment lose nothing.
TEST(RegistryTest, TwoProcessesWritingAtOnceLoseNothing) {
    TempRegistry t;
    constexpr int kWrites = 150;
    // Each child opens its own registry and writes 150 keys under its own branch, p0 or p1. Its
    // exit status is 0 only if every `setValue` returned true and nothing threw. `_exit` leaves
    // the child without running exit handlers or static destructors.
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        // A failed fork is checked in the parent, where googletest can report it.
        ASSERT_NE(children[c], -1);
        if (children[c] == 0) {
            int failures = 0;
            try {
                auto own = t.reopen();
                for (int i = 0; i < kWrites; ++i) {
                    const KeyPath key{"Software", "Velmora", "p" + std::to_string(c),
                                      std::to_string(i)};
                    own->createKey(RegRoot::CurrentUser, key);
                    if (!own->setValue(RegRoot::CurrentUser, key, "v",
                                       {RegType::Sz, std::to_string(i)}))
                        ++failures;
                }
            } catch (...) {
                failures = 1;
            }
            _exit(failures == 0 ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // A fresh registry must read back all 300 values, each equal to its index.
    auto check = t.reopen();
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kWrites; ++i) {
            const KeyPath key{"Software", "Velmora", "p" + std::to_string(c), std::to_string(i)};
            const auto value = check->queryValue(RegRoot::CurrentUser, key, "v");
            // The child and index are streamed so a missing value can be identified.
            ASSERT_TRUE(value) << c << "/" << i;
            EXPECT_EQ(value->data, std::to_string(i));
        }
}

} // namespace
} // namespace velm::platform
