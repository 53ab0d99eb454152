// The archiver's properties: what a new component holds and the rules of its setters.

#include "tools/archive/Archiver.h"

#include "support/ExpectError.h"

#include <gtest/gtest.h>

#include <string>

namespace velm::tools {
namespace {

// Any text shown to the user fails the test, since none of the setters under test is expected to
// show one.
TArchiver makeArchiver() {
    return TArchiver(0x77, [](const std::string& text) { ADD_FAILURE() << "shown: " << text; });
}

// A new archiver keeps the owner it was given and starts at compression level 9, with empty option
// sets, confirm-on-overwrite for SFX and the default caption. All its texts are empty and it is
// neither busy nor cancelled.
TEST(ArchiverPropertiesTest, NewComponentHoldsTheDefaults) {
    const TArchiver archiver(0x77, [](const std::string&) {});
    EXPECT_EQ(archiver.OwnerWindow(), 0x77u);
    EXPECT_FALSE(archiver.Verbose);
    EXPECT_FALSE(archiver.Trace);
    EXPECT_EQ(archiver.AddCompLevel, 9);
    EXPECT_EQ(archiver.AddOptions, AddOpts{});
    EXPECT_EQ(archiver.ExtrOptions, ExtrOpts{});
    EXPECT_EQ(archiver.SFXOptions, SFXOpts{});
    EXPECT_EQ(archiver.SFXOverWriteMode, OvrOpts::OvrConfirm);
    EXPECT_EQ(archiver.SFXCaption, "Self-extracting Archive");
    for (const auto* text :
         {&archiver.ExtrBaseDir, &archiver.ZipFilename(), &archiver.Password(), &archiver.SFXPath,
          &archiver.DLLDirectory(), &archiver.SFXDefaultDir, &archiver.SFXCommandLine})
        EXPECT_EQ(*text, "");
    EXPECT_TRUE(archiver.FSpecArgs.empty());
    EXPECT_EQ(archiver.EngineResult(), 0);
    EXPECT_FALSE(archiver.CancelRequested || archiver.AddBusy() || archiver.ExtractBusy());
}

// Each member sets only its own bit in word(); for example, AddEncrypt gives 0x100 and ExtrTest
// gives 0x10.
TEST(ArchiverPropertiesTest, OptionSetsUseTheBitOfEachMember) {
    EXPECT_EQ(AddOpts({AddOptsEnum::AddDirNames}).word(), 0x001u);
    EXPECT_EQ(AddOpts({AddOptsEnum::AddEncrypt}).word(), 0x100u);
    EXPECT_EQ(ExtrOpts({ExtrOptsEnum::ExtrTest}).word(), 0x10u);
    EXPECT_EQ(SFXOpts({SFXOptsEnum::SFXHideOverWriteBox}).word(), 0x4u);
}

// Only one trailing '/' or '\' is removed, so "/opt/velm//" keeps one separator. A lone "/" and
// the empty string stay as they are.
TEST(ArchiverPropertiesTest, DLLDirectoryDropsOneTrailingSeparator) {
    struct Case {
        const char* assigned;
        const char* held;
    };
    const Case cases[] = {
        {"/opt/velm/engines/", "/opt/velm/engines"},
        {"C:\\Velm\\", "C:\\Velm"},
        {"/opt/velm//", "/opt/velm/"},
        {"/opt/velm", "/opt/velm"},
        {"/", "/"},
        {"", ""},
    };
    auto archiver = makeArchiver();
    for (const auto& c : cases) {
        archiver.SetDLLDirectory(c.assigned);
        EXPECT_EQ(archiver.DLLDirectory(), c.held) << c.assigned;
    }
}

// 255 characters are accepted. A 256th makes the setter throw length_error and leaves the previous
// password in place.
TEST(ArchiverPropertiesTest, PasswordHoldsUpTo255Characters) {
    auto archiver = makeArchiver();
    const std::string longest(255, 'p');
    archiver.SetPassword(longest);
    EXPECT_EQ(archiver.Password(), longest);
    test::expectError<std::length_error>([&] { archiver.SetPassword(longest + "q"); },
                                         "The password is longer than 255 characters");
    EXPECT_EQ(archiver.Password(), longest);
}

// Every assignment lists the archive at once, even when the same name is assigned twice, and the
// handler already sees the new name.
TEST(ArchiverPropertiesTest, AssigningTheArchiveListsItAtOnce) {
    auto archiver = makeArchiver();
    int listings = 0;
    archiver.OnDirUpdate = [&](TArchiver& sender) {
        EXPECT_EQ(&sender, &archiver);
        EXPECT_EQ(sender.ZipFilename(), "/tmp/b.zip");
        ++listings;
    };
    archiver.SetZipFilename("/tmp/b.zip");
    archiver.SetZipFilename("/tmp/b.zip");
    EXPECT_EQ(listings, 2);
}

} // namespace
} // namespace velm::tools
