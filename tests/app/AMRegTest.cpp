/*
 * Tests the settings component against a temporary store. They cover how the key path is built
 * from its segments, users taken from the login name, refusal of empty required parts, how string
 * values are written and read back by stored type, the open and close rules, separation between
 * login names, and a write the store refuses. They then cover how the program-path writer
 * registers a program and how readAppPath finds it, falls back, or gives empty text.
 */
#include "app/AMReg.h"
#include "app/AppPaths.h"
#include "support/ExpectError.h"
#include "support/TempRegistry.h"

#include <gtest/gtest.h>

#include <fstream>

namespace velm::app {
namespace {

using platform::KeyPath;
using platform::RegRoot;
using platform::RegType;

// The settings component as the main window configures it.
struct Settings {
    test::TempRegistry store;
    // The login-name callback; the automatic user is taken from it.
    TAMReg reg{*store.registry, "Velmora!", [] {
                   return std::optional<std::string>("alice");
               }};
    Settings() {
        reg.setApplication("Velmora 2.0");
        reg.setAutoUser(true);
        reg.setCompany("Quillet Software");
        reg.setGroup("Software");
        reg.setUser("Fixed User"); // arrives after AutoUser: ignored
    }
    KeyPath key(const std::string& setting) const {
        // The expected key of one setting: group, company, application and login name, then a key
        // named like the setting itself.
        return {"Software", "Quillet Software", "Velmora 2.0", "alice", setting};
    }
};

TEST(AMRegTest, KeyPathIsComposedFromTheSegmentsAndTheLoginName) {
    Settings s;
    // The path starts and ends with a backslash.
    EXPECT_EQ(s.reg.keyPath(), "\\Software\\Quillet Software\\Velmora 2.0\\alice\\");
    EXPECT_EQ(s.reg.User(), "alice");

    // With no setters called, the path has group Software, the default company and the title as
    // application, and no user segment until a user is set.
    TAMReg fresh(*s.store.registry, "Title");
    EXPECT_EQ(fresh.keyPath(), "\\Software\\" + std::string(TAMReg::kDefaultCompany) + "\\Title\\");
    fresh.setUser("bob");
    EXPECT_EQ(fresh.keyPath(),
              "\\Software\\" + std::string(TAMReg::kDefaultCompany) + "\\Title\\bob\\");
}

TEST(AMRegTest, AutoUserTakesTheLoginNameEitherWayAndUnknownWhenThereIsNone) {
    test::TempRegistry store;
    // A callback that finds no name makes the user "Unknown", and setUser has no effect while the
    // user is automatic.
    TAMReg reg(*store.registry, "App", [] { return std::optional<std::string>(); });
    reg.setAutoUser(true);
    EXPECT_EQ(reg.User(), "Unknown");
    reg.setUser("ignored while automatic");
    EXPECT_EQ(reg.User(), "Unknown");

    TAMReg other(*store.registry, "App", [] { return std::optional<std::string>("carol"); });
    other.setAutoUser(true);
    other.setAutoUser(false); // switching off also reads the login name
    EXPECT_EQ(other.User(), "carol");
    other.setUser("dave");
    // Once automatic mode is off, a user set by hand replaces the login name in the path.
    EXPECT_EQ(other.keyPath(), "\\Software\\Quillet Software\\App\\dave\\");
}

TEST(AMRegTest, EmptyRequiredPropertiesAreRefusedAndKeepTheirValue) {
    Settings s;
    const std::string before = s.reg.keyPath();
    // Member-function pointers run the same check on all three required setters, and the path
    // afterwards shows that none of them changed anything.
    for (auto set : {&TAMReg::setApplication, &TAMReg::setCompany, &TAMReg::setGroup}) {
        test::expectError<EAMRegError>([&] { (s.reg.*set)(""); }, "This property may not be empty");
    }
    EXPECT_EQ(s.reg.keyPath(), before);
}

TEST(AMRegTest, WritesEachSettingIntoItsOwnKeyAsPlainString) {
    Settings s;
    s.reg.setActive(true);
    s.reg.WriteString("User Defined 1", "Editor");
    s.reg.WriteString("User Defined 1 AppPath", "");
    s.reg.setActive(false);

    // The value is named like the setting and sits in a key of the same name under the user's
    // path.
    const auto value = s.store.registry->queryValue(RegRoot::CurrentUser, s.key("User Defined 1"),
                                                    "User Defined 1");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->type, RegType::Sz);
    EXPECT_EQ(value->data, "Editor"); // no terminating zero
    const auto empty = s.store.registry->queryValue(
        RegRoot::CurrentUser, s.key("User Defined 1 AppPath"), "User Defined 1 AppPath");
    ASSERT_TRUE(empty);
    // An empty text is still stored as a value.
    EXPECT_EQ(empty->data, "");
}

// One stored value per case; a null error means the read is expected to succeed.
struct StoredCase {
    const char* name;
    RegType type;
    std::string data;
    std::string expected; // what ReadString returns
    const char* error;    // or the error it raises
};

class ReadStringTest : public testing::TestWithParam<StoredCase> {};
// Lets googletest print the case name rather than the raw bytes.
void PrintTo(const StoredCase& c, std::ostream* out) {
    *out << c.name;
}

TEST_P(ReadStringTest, ReadsStoredValues) {
    const StoredCase& c = GetParam();
    Settings s;
    const KeyPath key = s.key("Setting");
    ASSERT_TRUE(s.store.registry->createKey(RegRoot::CurrentUser, key));
    // The value is stored directly with the case's type and bytes, bypassing WriteString.
    ASSERT_TRUE(s.store.registry->setValue(RegRoot::CurrentUser, key, "Setting", {c.type, c.data}));
    s.reg.setActive(true);
    if (c.error) {
        test::expectError<ERegistryException>([&] { s.reg.ReadString("SETTING"); }, c.error);
    } else {
        EXPECT_EQ(s.reg.ReadString("SETTING"), c.expected); // names ignore case
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, ReadStringTest,
    testing::Values(
        StoredCase{"PlainText", RegType::Sz, "notepad.exe", "notepad.exe", nullptr},
        StoredCase{"WithTerminator", RegType::Sz, std::string("abc\0", 4), "abc", nullptr},
        StoredCase{"CutAtFirstZero", RegType::Sz, std::string("ab\0cd", 5), "ab", nullptr},
        StoredCase{"ExpandableKeptUnexpanded", RegType::ExpandSz, "%HOME%\\x", "%HOME%\\x",
                   nullptr},
        StoredCase{"Number", RegType::Dword, std::string("\x01\0\0\0", 4), "",
                   "Invalid data type for 'SETTING'"},
        StoredCase{"Binary", RegType::Binary, "abc", "", "Invalid data type for 'SETTING'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AMRegTest, ReadingAnAbsentSettingGivesEmptyTextAndCreatesNothing) {
    Settings s;
    s.reg.setActive(true);
    EXPECT_EQ(s.reg.ReadString("User Defined 1"), "");
    // Reading creates no keys, not even the group key.
    EXPECT_FALSE(s.store.registry->keyExists(RegRoot::CurrentUser, {"Software"}));
    // A key without its value reads as empty too.
    ASSERT_TRUE(s.store.registry->createKey(RegRoot::CurrentUser, s.key("User Defined 2")));
    EXPECT_EQ(s.reg.ReadString("User Defined 2"), "");
}

TEST(AMRegTest, OpenAndCloseRules) {
    Settings s;
    // Closed: reading raises, writing does nothing, closing again raises.
    test::expectError<EAMRegError>([&] { s.reg.ReadString("x"); }, "Registry not opened");
    // Writing while closed does nothing and creates nothing.
    s.reg.WriteString("x", "y");
    EXPECT_FALSE(s.store.registry->keyExists(RegRoot::CurrentUser, {"Software"}));
    s.reg.setActive(false); // same value: nothing happens

    s.reg.setActive(true);
    // Opening an open component again keeps it open.
    s.reg.setActive(true); // still the same connection
    s.reg.WriteString("x", "y");
    EXPECT_EQ(s.reg.ReadString("x"), "y");
    s.reg.setActive(false);
    // After closing, reading raises again.
    EXPECT_THROW(s.reg.ReadString("x"), EAMRegError);
}

// Two login names sharing one store see separate settings.
TEST(AMRegTest, LoginNamesKeepSeparateSettings) {
    test::TempRegistry store;
    // Both components share the store and the application name, so their paths differ only in the
    // login-name segment.
    auto make = [&](const char* login) {
        auto reg = std::make_unique<TAMReg>(*store.registry, "App",
                                            [login] { return std::optional<std::string>(login); });
        reg->setAutoUser(true);
        reg->setActive(true);
        return reg;
    };
    auto alice = make("alice");
    auto bob = make("bob");
    alice->WriteString("User Defined 1", "Alice's editor");
    EXPECT_EQ(bob->ReadString("User Defined 1"), "");
    bob->WriteString("User Defined 1", "Bob's shell");
    EXPECT_EQ(alice->ReadString("User Defined 1"), "Alice's editor");
}

TEST(AMRegTest, WriteThatTheStoreRefusesRaisesFailedToSetData) {
    Settings s;
    // This root has no store behind it in the test, so opening passes but the write fails.
    s.reg.setRootKey(TRootKey::HKeyUsers); // no store behind this root here
    s.reg.setActive(true);
    test::expectError<ERegistryException>([&] { s.reg.WriteString("User Defined 1", "x"); },
                                          "Failed to set data for 'User Defined 1'");
}

TEST(AppPathsTest, RegisteredProgramIsReadBackUnderItsNormalName) {
    test::TempRegistry store;
    TZuradiAppPath writer(*store.registry, "/opt/velmora/velm");
    // Loaded registers the program path given to the writer.
    writer.Loaded();
    // The program is registered in a key named after its file name in upper case, under
    // kAppPathsKey.
    EXPECT_TRUE(store.registry->keyExists(
        RegRoot::LocalMachine, platform::splitKeyPath(std::string(kAppPathsKey) + "\\VELM")));
    EXPECT_EQ(readAppPath(*store.registry, standardProgramName()), "/opt/velmora/velm");
}

TEST(AppPathsTest, RenamedOrDisabledProgramGivesAnEmptyTarget) {
    test::TempRegistry store;
    TZuradiAppPath renamed(*store.registry, "/opt/velmora/velm-nightly");
    renamed.Loaded();
    EXPECT_TRUE(store.registry->keyExists(
        RegRoot::LocalMachine,
        platform::splitKeyPath(std::string(kAppPathsKey) + "\\VELM-NIGHTLY")));
    // A renamed program is registered under its own name, so a lookup by the standard name finds
    // nothing.
    EXPECT_EQ(readAppPath(*store.registry, standardProgramName()), "");

    test::TempRegistry other;
    TZuradiAppPath disabled(*other.registry, "/opt/velmora/velm");
    disabled.setEnabled(false);
    disabled.Loaded();
    EXPECT_EQ(readAppPath(*other.registry, standardProgramName()), "");
    // A disabled writer creates no keys at all.
    EXPECT_FALSE(other.registry->keyExists(RegRoot::LocalMachine, {"Software"}));
}

// A broken walk stops on the last key that opened and reads that key's default value.
TEST(AppPathsTest, ReaderFallsBackToTheLastKeyThatOpened) {
    test::TempRegistry store;
    const KeyPath appPaths = platform::splitKeyPath(kAppPathsKey);
    ASSERT_TRUE(store.registry->createKey(RegRoot::LocalMachine, appPaths));
    // A default value on the App Paths key itself. The lookup of "velm" cannot open that subkey,
    // so it reads this value instead.
    ASSERT_TRUE(
        store.registry->setValue(RegRoot::LocalMachine, appPaths, "", {RegType::Sz, "stray"}));
    EXPECT_EQ(readAppPath(*store.registry, "velm"), "stray");
}

TEST(AppPathsTest, UnreadableMachineStoreGivesAnEmptyTargetSilently) {
    test::TempRegistry store;
    std::filesystem::create_directories(store.paths.localMachine.parent_path());
    // The machine store's file holds no database; neither registering nor reading raises.
    std::ofstream(store.paths.localMachine) << "garbage that is no database";
    TZuradiAppPath writer(*store.registry, "/opt/velmora/velm");
    EXPECT_NO_THROW(writer.Loaded());
    EXPECT_EQ(readAppPath(*store.registry, "velm"), "");
}

} // namespace
} // namespace velm::app
