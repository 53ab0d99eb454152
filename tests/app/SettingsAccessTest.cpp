// The settings component and the App Paths entry on files this user may not write, and while
// another program holds them.

#include "app/AMReg.h"
#include "app/AppPaths.h"
#include "support/StoreConditions.h"
#include "support/TempRegistry.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace velm::app {
namespace {

namespace fs = std::filesystem;
using platform::KeyPath;
using platform::RegRoot;
using platform::RegType;
using test::AsOrdinaryUser;
using test::HeldLock;
using test::mayCreateIn;
using test::mayOpen;
using test::ModeChange;
using test::TempRegistry;

// The same for owner, group and others: the files are the test's own, or, as root, those of
// another user than the one AsOrdinaryUser checks them as.
constexpr auto kReadOnlyFile =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr auto kReadOnlyFolder =
    kReadOnlyFile | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string quoted(const fs::path& file) {
    return "\"" + file.string() + "\"";
}

const KeyPath kSharedKey{"Software", "Shared"};

// The machine database as root leaves it: the program registered, plus a value of its own.
void writeAsAdministrator(const TempRegistry& t) {
    auto admin = t.reopen();
    TZuradiAppPath(*admin, "/usr/bin/velm").Loaded();
    ASSERT_TRUE(admin->createKey(RegRoot::LocalMachine, kSharedKey));
    ASSERT_TRUE(admin->setValue(RegRoot::LocalMachine, kSharedKey, "", {RegType::Sz, "admin"}));
}

// Gives the folder and every file in it (the database and its WAL files) the modes another
// user's files have for this one.
test::ModeChanges protect(const fs::path& folder, fs::perms folderMode, fs::perms fileMode) {
    test::ModeChanges changes;
    for (const auto& entry : fs::directory_iterator(folder))
        changes.add(entry.path(), fileMode);
    changes.add(folder, folderMode);
    return changes;
}

std::vector<std::string> fileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct MachineCondition {
    const char* name;
    fs::perms folderMode;
    fs::perms fileMode;
    bool machineReadable; // whether the administrator's value can still be read
};

void PrintTo(const MachineCondition& c, std::ostream* out) {
    *out << c.name;
}

class MachineStoreOfAnotherUserTest : public testing::TestWithParam<MachineCondition> {};

// Once root has run the program, the machine database and its folder belong to root. An
// ordinary user's registration goes to their virtual store, and reading it back sees it.
TEST_P(MachineStoreOfAnotherUserTest, RegistrationAndReadBackUseTheVirtualStore) {
    const MachineCondition& c = GetParam();
    TempRegistry t;
    writeAsAdministrator(t);
    const fs::path folder = t.paths.localMachine.parent_path();
    const auto namesBefore = fileNames(folder);
    const std::string bytesBefore = fileBytes(t.paths.localMachine);
    {
        const auto changes = protect(folder, c.folderMode, c.fileMode);
        const AsOrdinaryUser ordinary;
        ASSERT_FALSE(mayOpen(t.paths.localMachine, O_WRONLY));
        ASSERT_FALSE(mayCreateIn(folder));
        ASSERT_EQ(mayOpen(t.paths.localMachine, O_RDONLY), c.machineReadable);
        auto user = t.reopen();
        testing::internal::CaptureStderr();
        TZuradiAppPath(*user, "/home/alice/bin/velm").Loaded();
        EXPECT_EQ(readAppPath(*user, standardProgramName()), "/home/alice/bin/velm");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

        const auto shared = user->queryValue(RegRoot::LocalMachine, kSharedKey, "");
        EXPECT_EQ(shared ? shared->data : "(none)", c.machineReadable ? "admin" : "(none)");
    }
    EXPECT_EQ(fileNames(folder), namesBefore);
    EXPECT_EQ(fileBytes(t.paths.localMachine), bytesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, MachineStoreOfAnotherUserTest,
    testing::Values(MachineCondition{"ReadOnlyFileAndFolder", kReadOnlyFolder, kReadOnlyFile, true},
                    MachineCondition{"UnreadableFile", kReadOnlyFolder, fs::perms::none, false},
                    MachineCondition{"UnreadableFolder", fs::perms::none, kReadOnlyFile, false}),
    [](const auto& info) { return std::string(info.param.name); });

// While root's copy of the program runs, its latest writes are still in the WAL file; a
// user who may not write there must read them all the same.
TEST(MachineStoreOfAnotherUser, ReadsWhatTheOwnersRunningCopyHasJustWritten) {
    TempRegistry t;
    writeAsAdministrator(t);
    HeldLock running(t.paths.localMachine, "SELECT count(*) FROM keys;");
    ASSERT_TRUE(running.held());
    {
        auto admin = t.reopen();
        ASSERT_TRUE(
            admin->setValue(RegRoot::LocalMachine, kSharedKey, "", {RegType::Sz, "changed"}));
    }
    const std::string wal = t.paths.localMachine.string() + "-wal";
    ASSERT_TRUE(fs::exists(wal));
    const fs::path folder = t.paths.localMachine.parent_path();
    const auto changes = protect(folder, kReadOnlyFolder, kReadOnlyFile);
    const AsOrdinaryUser ordinary;
    ASSERT_FALSE(mayOpen(wal, O_WRONLY));
    ASSERT_FALSE(mayOpen(t.paths.localMachine.string() + "-shm", O_WRONLY));
    ASSERT_FALSE(mayCreateIn(folder));
    auto user = t.reopen();
    const auto shared = user->queryValue(RegRoot::LocalMachine, kSharedKey, "");
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->data, "changed");
    TZuradiAppPath(*user, "/home/alice/bin/velm").Loaded();
    EXPECT_EQ(readAppPath(*user, standardProgramName()), "/home/alice/bin/velm");
}

// Something that is no file where the machine database should be cannot be opened by anyone,
// root included; the program goes on with the virtual store.
TEST(MachineStoreOfAnotherUser, AFolderInPlaceOfTheDatabaseLeavesTheVirtualStore) {
    TempRegistry t;
    fs::create_directories(t.paths.localMachine);
    testing::internal::CaptureStderr();
    TZuradiAppPath(*t.registry, "/opt/velmora/velm").Loaded();
    EXPECT_EQ(readAppPath(*t.registry, standardProgramName()), "/opt/velmora/velm");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(fs::is_directory(t.paths.localMachine));
    EXPECT_TRUE(fs::exists(t.paths.virtualStore));
}

// The settings component as the main window configures it.
struct Settings {
    TempRegistry store;
    std::unique_ptr<TAMReg> reg = open(*store.registry);

    static std::unique_ptr<TAMReg> open(platform::Registry& registry) {
        auto reg = std::make_unique<TAMReg>(registry, "Velmora!",
                                            [] { return std::optional<std::string>("alice"); });
        reg->setApplication("Velmora 2.0");
        reg->setAutoUser(true);
        reg->setActive(true);
        return reg;
    }
};

template <typename Action> std::string errorOf(Action action) {
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

std::string writeError(TAMReg& reg, const std::string& name, const std::string& text) {
    return errorOf([&] { reg.WriteString(name, text); });
}

struct ReadOnlyCase {
    const char* name;
    bool fileReadOnly;
    bool folderReadOnly;
    const char* reason; // after "Failed to set data for 'User Defined 1': the settings file "…" "
};

void PrintTo(const ReadOnlyCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadOnlySettingsTest : public testing::TestWithParam<ReadOnlyCase> {};

// Settings the user may only read are read as always; a save says which setting failed and why.
TEST_P(ReadOnlySettingsTest, ReadsWorkAndWritesSayWhyTheyFail) {
    const ReadOnlyCase& c = GetParam();
    const AsOrdinaryUser user; // the settings are the user's own: made and protected by them
    Settings s;
    s.reg->WriteString("User Defined 1", "Editor");
    s.reg.reset();
    s.store.registry.reset(); // closes the database, as at the end of a run
    const fs::path file = s.store.paths.currentUser;
    const std::string before = fileBytes(file);
    {
        std::unique_ptr<ModeChange> fileMode, folderMode;
        if (c.fileReadOnly)
            fileMode = std::make_unique<ModeChange>(file, kReadOnlyFile);
        if (c.folderReadOnly)
            folderMode = std::make_unique<ModeChange>(file.parent_path(), kReadOnlyFolder);
        ASSERT_EQ(mayOpen(file, O_WRONLY), !c.fileReadOnly);
        ASSERT_EQ(mayCreateIn(file.parent_path()), !c.folderReadOnly);
        auto registry = s.store.reopen();
        auto reg = Settings::open(*registry);
        EXPECT_EQ(reg->ReadString("User Defined 1"), "Editor");
        EXPECT_EQ(writeError(*reg, "User Defined 1", "Shell"),
                  "Failed to set data for 'User Defined 1': the settings file " + quoted(file) +
                      " " + c.reason);
        EXPECT_EQ(reg->ReadString("User Defined 1"), "Editor");
    }
    EXPECT_EQ(fileBytes(file), before);
}

INSTANTIATE_TEST_SUITE_P(Modes, ReadOnlySettingsTest,
                         testing::Values(ReadOnlyCase{"File", true, false, "is read-only"},
                                         ReadOnlyCase{
                                             "Folder", false, true,
                                             "cannot be written because its folder is read-only"},
                                         ReadOnlyCase{"FileAndFolder", true, true, "is read-only"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A first run in a folder the user may not write: nothing is stored, so nothing is read.
TEST(ReadOnlySettings, NoSettingsFileInAReadOnlyFolderReadsEmpty) {
    const AsOrdinaryUser user;
    TempRegistry t;
    const ModeChange folder(t.dir.path(), kReadOnlyFolder);
    ASSERT_FALSE(mayCreateIn(t.dir.path()));
    auto reg = Settings::open(*t.registry);
    EXPECT_EQ(reg->ReadString("User Defined 1"), "");
    EXPECT_EQ(writeError(*reg, "User Defined 1", "Shell"),
              "Failed to set data for 'User Defined 1': the settings file " +
                  quoted(t.paths.currentUser) +
                  " cannot be created because its folder is read-only");
    EXPECT_FALSE(fs::exists(t.paths.currentUser));
}

struct LockCase {
    const char* name;
    const char* sql;         // what the other program runs and holds
    const char* readBack;    // what FormCreate's reader gets meanwhile
    bool registrationReport; // whether registering reports the settings busy
    bool readReport;         // whether reading reports the settings busy
};

void PrintTo(const LockCase& c, std::ostream* out) {
    *out << c.name;
}

class StartupWhileLockedTest : public testing::TestWithParam<LockCase> {};

// Start-up registers and reads the App Paths entry unasked: another program holding the
// machine database must not keep the splash up for the ten seconds a user's save may wait.
TEST_P(StartupWhileLockedTest, RegistrationAndReadBackGiveUpSoonAndSaySo) {
    const LockCase& c = GetParam();
    TempRegistry t;
    writeAsAdministrator(t);
    HeldLock other(t.paths.localMachine, c.sql);
    ASSERT_TRUE(other.held()) << "the sqlite3 shell (scripts/deps) could not take the lock";

    auto program = t.reopen();
    testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    TZuradiAppPath(*program, "/opt/velmora/velm").Loaded();
    const std::string target = readAppPath(*program, standardProgramName());
    const auto waited = std::chrono::steady_clock::now() - start;
    const std::string report = testing::internal::GetCapturedStderr();

    EXPECT_EQ(target, c.readBack);
    // Well short of the ten seconds a user's own save waits, with room for a loaded machine.
    EXPECT_LT(waited, std::chrono::seconds(5));
    const std::string busy =
        "The settings file " + quoted(t.paths.localMachine) + " is in use by another program";
    EXPECT_EQ(report.find("velm: App Paths entry not registered: " + busy) != std::string::npos,
              c.registrationReport)
        << report;
    EXPECT_EQ(report.find("velm: App Paths entry not read: " + busy) != std::string::npos,
              c.readReport)
        << report;
    EXPECT_EQ(report.find("damaged"), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(
    Locks, StartupWhileLockedTest,
    testing::Values(
        // Readers of a WAL database go on while another program writes.
        LockCase{"Writing", "BEGIN IMMEDIATE;", "/usr/bin/velm", true, false},
        LockCase{"Exclusive",
                 "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM keys;", "",
                 true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A user's own save waits for another program's write to finish instead of failing at once.
TEST(SettingsWhileLocked, UsersSaveWaitsForTheOtherProgram) {
    Settings s;
    s.reg->WriteString("User Defined 1", "Editor");
    HeldLock other(s.store.paths.currentUser, "BEGIN IMMEDIATE;");
    ASSERT_TRUE(other.held());
    std::thread finish([&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        other.release();
    });
    EXPECT_NO_THROW(s.reg->WriteString("User Defined 1", "Shell"));
    finish.join();
    EXPECT_EQ(s.reg->ReadString("User Defined 1"), "Shell");
}

// When the other program keeps the settings past the wait, the save names the setting and says
// the settings are in use.
TEST(SettingsWhileLocked, SaveThatWaitedInVainSaysTheSettingsAreInUse) {
    TempRegistry t;
    RegistryConnection connection(*t.registry);
    ASSERT_TRUE(connection.openKey("\\Software\\Quillet Software\\User Defined 1", true));
    HeldLock other(t.paths.currentUser, "BEGIN IMMEDIATE;");
    ASSERT_TRUE(other.held());
    connection.setBusyWait(std::chrono::milliseconds(100));
    EXPECT_EQ(errorOf([&] { connection.writeString("User Defined 1", "Shell"); }),
              "Failed to set data for 'User Defined 1': the settings file " +
                  quoted(t.paths.currentUser) + " is in use by another program");
}

} // namespace
} // namespace velm::app
