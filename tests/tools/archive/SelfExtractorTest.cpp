/*
 * Tests the conversion of a zip archive into a self-extracting program, written as a stub, a
 * 256-byte header carrying the SFX settings, then the archive, and the conversion back. The
 * fixture moves into a scratch folder, builds archives with zip and stubs of one repeated
 * character, calls ZipToSelfExtractor or SelfExtractorToZip, and records the messages, busy
 * changes, pumps and listing updates reported through ArchiveEvents. Cases check the bytes and
 * listing in both directions, the header's encoding of the settings, the order in which places are
 * searched for the stub, refusals that change no file, and the results when the output cannot be
 * created, written or sized right.
 */
#include "tools/archive/SelfExtractor.h"
#include "ArchiveTestSupport.h"

#include "platform/FileError.h"
#include "support/ExpectError.h"
#include "support/OrdinaryUser.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

namespace velm::tools::archive {
namespace {

namespace fs = std::filesystem;
using test::entryNames;

// The shortest stub whose archive starts where the search of a .exe starts (14000).
constexpr std::size_t kStubSize = 13744;

class SelfExtractorTest : public testing::Test {
protected:
    // "VELMSFX.BIN" alone names the file in the current folder: the test's folder.
    void SetUp() override {
        previousFolder = fs::current_path();
        // TearDown returns to the previous folder, so later tests start where they were.
        fs::current_path(folder.path(""));
    }
    void TearDown() override { fs::current_path(previousFolder); }

    // An archive of a.txt (`firstSize` bytes, stored) and b.txt, made by zip, under `name`.
    std::string makeArchive(const std::string& name, std::size_t firstSize = 20000) {
        folder.write("a.txt", std::string(firstSize, 'a'));
        folder.write("b.txt", "bee");
        // -0 stores the files uncompressed, so a.txt lies in the archive byte for byte, and its
        // size fixes where b.txt's entry starts.
        const std::string bytes = folder.zip("made.zip", "-0 made.zip a.txt b.txt");
        // The sources are removed so folder.names() shows only what the conversions leave.
        fs::remove(folder.path("a.txt"));
        fs::remove(folder.path("b.txt"));
        // Renaming lets a test use any name, such as t.arc, t.exe or Data.Zip.
        fs::rename(folder.path("made.zip"), folder.path(name));
        return bytes;
    }
    // A fake stub; `name` may be absolute.
    std::string makeStub(const std::string& name, char fill = 's', std::size_t size = kStubSize) {
        // Creates the parent folders of names such as program/VELMSFX.BIN. The fill character
        // tells from the output which stub was used.
        fs::create_directories(fs::path(folder.path(name)).parent_path());
        return folder.write(name, std::string(size, fill));
    }

    ArchiveEvents events() {
        ArchiveEvents result;
        result.ShowMessage = [this](const std::string& text) {
            messages.push_back(text);
        };
        result.OnDirUpdate = [this] {
            ++dirUpdates;
        };
        result.ShowBusy = [this](bool on) {
            busy.push_back(on);
        };
        result.PumpMessages = [this] {
            ++pumps;
            // duringPump is emptied before it is called, so a test can change a file in the middle
            // of a copy exactly once.
            if (duringPump)
                std::exchange(duringPump, nullptr)();
        };
        return result;
    }
    // The conversions update sfxPath and zipFilename, which the tests read back after each call.
    int toProgram(const SfxSettings& settings = {}) {
        return ZipToSelfExtractor(zipFilename, sfxPath, dllDirectory, settings, directory, events(),
                                  folders);
    }
    int toArchive() { return SelfExtractorToZip(zipFilename, directory, events()); }

    // A failed conversion: every file as it was, the component's file name kept.
    void expectNothingChanged(const std::vector<std::string>& namesBefore,
                              const std::string& fileBefore) {
        EXPECT_EQ(folder.names(), namesBefore);
        EXPECT_EQ(zipFilename, fileBefore);
    }

    test::ArchiveFolder folder;
    fs::path previousFolder;
    std::string zipFilename;
    std::string sfxPath;
    std::string dllDirectory;
    // All three search folders lie inside the scratch folder, so no stub outside it can be found.
    StubFolders folders{folder.path("program"), folder.path("system"), folder.path("windows")};
    ArchiveDirectory directory;

    std::vector<std::string> messages;
    std::vector<bool> busy;
    int pumps = 0;
    int dirUpdates = 0;
    std::function<void()> duringPump; // run at the next pump only
};

TEST_F(SelfExtractorTest, ArchiveComesBackByteForByte) {
    const std::string stub = folder.read(sfxPath = makeStub("VELMSFX.BIN"));
    const std::string archive = makeArchive("Data.Zip");
    folder.write("Data.exe", std::string(100000, 'o')); // replaced whole
    zipFilename = folder.path("Data.Zip");

    ASSERT_EQ(toProgram(), kConversionDone);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"Data.exe", "VELMSFX.BIN"}));
    EXPECT_EQ(zipFilename, folder.path("Data.exe"));
    const std::string program = folder.read("Data.exe");
    // 13744 + 256 = 14000 bytes of stub and header come before the archive, which is the offset
    // checked below. Nothing of the 100000-byte Data.exe is left past the new end.
    ASSERT_EQ(program.size(), kStubSize + 256 + archive.size());
    EXPECT_TRUE(program.starts_with(stub));
    EXPECT_TRUE(program.ends_with(archive));
    EXPECT_EQ(directory.ArchiveOffset, 14000);
    EXPECT_EQ(entryNames(directory), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(dirUpdates, 1);
    // a.txt's 20000 stored bytes make the archive between 16384 and 24575 bytes, so size / 8192 =
    // 2, plus 1 gives 3 pumps for the copy and 5 in all.
    EXPECT_EQ(pumps, 2 + static_cast<int>(archive.size() / 8192 + 1)); // after every 8192 bytes
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    EXPECT_EQ(std::filesystem::status(zipFilename).permissions(), std::filesystem::perms(0755))
        << "a program that can be run";

    pumps = 0;
    ASSERT_EQ(toArchive(), kConversionDone);
    // The archive comes back as Data.zip, with the extension in lower case, not as the Data.Zip it
    // was made from.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"Data.zip", "VELMSFX.BIN"}));
    EXPECT_EQ(zipFilename, folder.path("Data.zip"));
    // Compared with == inside EXPECT_TRUE, so a failure does not print both archives.
    EXPECT_TRUE(folder.read("Data.zip") == archive);
    EXPECT_EQ(directory.ArchiveOffset, 0);
    EXPECT_EQ(entryNames(directory), (std::vector<std::string>{"a.txt", "b.txt"}));
    // The way back pumps only once per 8192-byte chunk, without the two further pumps of the way
    // there.
    EXPECT_EQ(pumps, static_cast<int>(archive.size() / 8192 + 1));
    EXPECT_EQ(messages, std::vector<std::string>{});
}

struct HeaderCase {
    const char* name;
    SfxSettings settings;
    std::uint8_t flags;
};

void PrintTo(const HeaderCase& c, std::ostream* out) {
    *out << c.name;
}

class SfxHeaderTest : public SelfExtractorTest, public testing::WithParamInterface<HeaderCase> {};

TEST_P(SfxHeaderTest, HeaderCarriesTheSettings) {
    const SfxSettings& settings = GetParam().settings;
    sfxPath = makeStub("VELMSFX.BIN");
    makeArchive("t.zip");
    zipFilename = folder.path("t.zip");

    ASSERT_EQ(toProgram(settings), kConversionDone);
    const std::string texts =
        settings.SFXCaption + settings.SFXDefaultDir + settings.SFXCommandLine;
    // "MPU", the flag byte, the three text lengths, the texts, then zeros: 3 + 1 + 3 + 249 = 256
    // bytes, placed right after the stub.
    const std::string expected = std::string("MPU") + static_cast<char>(GetParam().flags) +
                                 static_cast<char>(settings.SFXCaption.size()) +
                                 static_cast<char>(settings.SFXDefaultDir.size()) +
                                 static_cast<char>(settings.SFXCommandLine.size()) + texts +
                                 std::string(249 - texts.size(), '\0');
    EXPECT_EQ(folder.read("t.exe").substr(kStubSize, 256), expected);
}

// The three options with OvrConfirm give 0x07, so each option is one of the low three bits and
// OvrConfirm adds none. 0x09 then makes AskCmdLine 0x01 and OvrAlways 0x08, and 0x16 makes
// OvrNever 0x10, with the other two options together 0x06. The last case fills the 249 bytes
// exactly: 100 + 100 + 49.
INSTANTIATE_TEST_SUITE_P(
    Cases, SfxHeaderTest,
    testing::Values(HeaderCase{"Defaults", {}, 0x00},
                    HeaderCase{"AskCmdLineOverWriteAlways",
                               {.SFXOptions = {.SFXAskCmdLine = true},
                                .SFXOverWriteMode = SfxOverWriteMode::OvrAlways,
                                .SFXCaption = "Velmora setup",
                                .SFXDefaultDir = "/opt/velmora",
                                .SFXCommandLine = "velm --first-run"},
                               0x09},
                    HeaderCase{"AskFilesHideBoxOverWriteNever",
                               {.SFXOptions = {.SFXAskFiles = true, .SFXHideOverWriteBox = true},
                                .SFXOverWriteMode = SfxOverWriteMode::OvrNever,
                                .SFXDefaultDir = "out"},
                               0x16},
                    HeaderCase{"AllOptionsConfirm",
                               {.SFXOptions = {true, true, true},
                                .SFXOverWriteMode = SfxOverWriteMode::OvrConfirm,
                                .SFXCommandLine = "x"},
                               0x07},
                    HeaderCase{"TextsOf249Together",
                               {.SFXCaption = std::string(100, 'c'),
                                .SFXDefaultDir = std::string(100, 'd'),
                                .SFXCommandLine = std::string(49, 'e')},
                               0x00}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelfExtractorTest, TextsOf250AreRefusedBeforeTheStubIsLookedFor) {
    makeStub("VELMSFX.BIN");
    makeArchive("t.zip");
    zipFilename = folder.path("t.zip");
    const auto before = folder.names();
    for (const auto& [settings, sum] :
         {std::pair<SfxSettings, std::string>{{.SFXCaption = std::string(100, 'c'),
                                 .SFXDefaultDir = std::string(100, 'd'),
                                 .SFXCommandLine = std::string(50, 'e')},
                                              "250"},
          {{.SFXCaption = std::string(300, 'c')}, "300"}}) {
        messages.clear();
        // A refusal returns 0 and reports the sum of the lengths: 100 + 100 + 50 = 250 in the
        // first round.
        EXPECT_EQ(toProgram(settings), 0);
        EXPECT_EQ(messages, std::vector<std::string>{
                                "Error - The total size of the 3 text properties exceeds 249!\r\n"
                                "SFXCaption + SFXDefaultDir + SFXCommandLine = " +
                                sum});
        // The texts are measured before any stub is searched for.
        EXPECT_EQ(sfxPath, ""); // not searched
        expectNothingChanged(before, folder.path("t.zip"));
        EXPECT_EQ(busy, std::vector<bool>{});
    }
}

TEST_F(SelfExtractorTest, StubIsTakenFromTheFirstPlaceThatHasIt) {
    dllDirectory = folder.path("dll");
    // Listed in the order they are searched: the given sfxPath, the bare name in the current
    // folder, the program, system and windows folders, then dllDirectory.
    const std::vector<std::pair<std::string, char>> places{
        {folder.path("given.bin"), 'g'},           {"VELMSFX.BIN", 'c'},
        {folder.path("program/VELMSFX.BIN"), 'r'}, {folder.path("system/VELMSFX.BIN"), 'y'},
        {folder.path("windows/VELMSFX.BIN"), 'w'}, {folder.path("dll/VELMSFX.BIN"), 'd'}};
    for (const auto& [place, fill] : places)
        makeStub(place, fill);

    sfxPath = places[0].first;
    // Each round passes the place found last time, now deleted, so the search must move on to the
    // next place.
    for (const auto& [place, fill] : places) {
        makeArchive("t.zip");
        zipFilename = folder.path("t.zip");
        ASSERT_EQ(toProgram(), kConversionDone) << place;
        EXPECT_EQ(sfxPath, place);
        // The first byte is the stub's fill character, which names the place it came from.
        EXPECT_EQ(folder.read("t.exe").front(), fill) << place;
        fs::remove(place);
    }

    makeArchive("t.zip");
    zipFilename = folder.path("t.zip");
    EXPECT_EQ(toProgram(), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"Error - VELMSFX.BIN not found"});
    // With every place empty, sfxPath is left at the last name tried. Once dllDirectory is cleared
    // the windows folder is the last one tried, so an empty dllDirectory is not searched.
    EXPECT_EQ(sfxPath, places.back().first); // the last name tried
    dllDirectory.clear();
    EXPECT_EQ(toProgram(), 0);
    EXPECT_EQ(sfxPath, folder.path("windows/VELMSFX.BIN"));
}

// Refusals, in the order the conversions check: a message, a result and no change.
struct RefusalCase {
    const char* name;
    const char* file; // the component's file
    bool fileExists;
    bool toProgram; // the conversion to a program, else back
    bool stubExists;
    const char* message;
    int result;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusalTest : public SelfExtractorTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, RefusesWithAMessageAndChangesNothing) {
    const RefusalCase& c = GetParam();
    // No search looks for this name, so the stub is found only through sfxPath; without it the
    // scratch folders hold no stub.
    if (c.stubExists)
        sfxPath = makeStub("stub.bin");
    if (c.fileExists)
        makeArchive(c.file);
    zipFilename = folder.path(c.file);
    const auto before = folder.names();

    EXPECT_EQ(c.toProgram ? toProgram() : toArchive(), c.result);
    EXPECT_EQ(messages, std::vector<std::string>{c.message});
    expectNothingChanged(before, folder.path(c.file));
    EXPECT_EQ(busy, std::vector<bool>{});
}

// The way there reports a missing file first and searches for the stub before checking the name,
// so t.arc without a stub gets the stub message. The way back refuses a missing or misnamed
// program with kInputNotRead, and gives 0 for a plain zip named t.exe.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalTest,
    testing::Values(RefusalCase{"NoArchive", "t.zip", false, true, true,
                                "Error - no zip file specified", 0},
                    RefusalCase{"ArchiveNotNamedZip", "t.arc", true, true, true,
                                "Error: input file is not a zip file", 0},
                    RefusalCase{"StubLookedForBeforeTheName", "t.arc", true, true, false,
                                "Error - VELMSFX.BIN not found", 0},
                    RefusalCase{"NoProgram", "t.exe", false, false, false,
                                "Error - no archive filename specified", kInputNotRead},
                    RefusalCase{"ProgramNotNamedExe", "t.zip", true, false, false,
                                "Error: input file is not an .EXE file", kInputNotRead},
                    RefusalCase{"ProgramWithoutKnownArchive", "t.exe", true, false, false,
                                "Error determining the type of SFX archive", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelfExtractorTest, ShorterStubHidesTheFirstEntryFromTheListing) {
    // A 1000-byte stub puts the archive at 1256, before the 14000 where the search of a .exe
    // begins, so the first local header is passed over.
    sfxPath = makeStub("VELMSFX.BIN", 's', 1000);
    // With 16000 stored bytes, b.txt's header lies past 1256 + 16000, beyond 14000, so it is the
    // first header found.
    const std::string archive = makeArchive("t.zip", 16000);
    zipFilename = folder.path("t.zip");

    ASSERT_EQ(toProgram(), kConversionDone);
    EXPECT_EQ(entryNames(directory), std::vector<std::string>{"b.txt"});
    // Searching from position 1 skips the header at 0 and finds b.txt's. a.txt holds only 'a'
    // bytes, so nothing matches earlier.
    EXPECT_EQ(directory.ArchiveOffset,
              static_cast<std::int64_t>(1000 + 256 + archive.find("PK\x03\x04", 1)));
}

TEST_F(SelfExtractorTest, OutputThatCannotBeCreatedGivesMinus1) {
    sfxPath = makeStub("VELMSFX.BIN");
    makeArchive("t.zip");
    fs::create_directory(folder.path("t.exe"));
    zipFilename = folder.path("t.zip");
    const auto before = folder.names();

    EXPECT_EQ(toProgram(), kOutputNotCreated);
    expectNothingChanged(before, folder.path("t.zip"));
    // The busy state is shown and taken down even on this failure.
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
}

TEST_F(SelfExtractorTest, FailedWriteGivesMinus2AndKeepsTheOldProgram) {
    sfxPath = makeStub("VELMSFX.BIN");
    const std::string archive = makeArchive("t.zip");
    folder.write("t.exe", "old program");
    zipFilename = folder.path("t.zip");
    const auto before = folder.names();

    // With SIGXFSZ ignored, a write past the size limit returns an error instead of ending the
    // process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    // 10000 is below the 13744-byte stub, so the write fails while the stub is being copied.
    limited.rlim_cur = 10000; // inside the stub
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const int result = toProgram();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(result, kOutputWriteFailed);
    expectNothingChanged(before, folder.path("t.zip"));
    // The old t.exe is intact, so the partial output never replaced it, and the archive is kept
    // too.
    EXPECT_EQ(folder.read("t.exe"), "old program");
    EXPECT_TRUE(folder.read("t.zip") == archive);
}

TEST_F(SelfExtractorTest, ProgramEmptiedSinceItsListingGivesMinus3) {
    sfxPath = makeStub("VELMSFX.BIN");
    makeArchive("t.zip");
    zipFilename = folder.path("t.zip");
    ASSERT_EQ(toProgram(), kConversionDone);
    // directory still describes the full program when t.exe is emptied.
    folder.write("t.exe", "");
    const auto before = folder.names();

    EXPECT_EQ(toArchive(), kInputNotRead);
    expectNothingChanged(before, folder.path("t.exe"));
}

// A file that grows while it is copied no longer matches its size when opened.
TEST_F(SelfExtractorTest, InputGrowingDuringTheCopyGivesMinus9) {
    const auto append = [](const std::string& file) {
        return [file] {
            std::ofstream(file, std::ios::binary | std::ios::app) << 'x';
        };
    };
    sfxPath = makeStub("VELMSFX.BIN");
    makeArchive("t.zip");
    zipFilename = folder.path("t.zip");
    auto before = folder.names();
    // The stub grows by one byte at the first pump, after the conversion has taken its size.
    duringPump = append(sfxPath);
    EXPECT_EQ(toProgram(), kOutputSizeWrong);
    expectNothingChanged(before, folder.path("t.zip"));

    // The stub is written again at kStubSize so this conversion succeeds and gives a program to
    // convert back.
    makeStub("VELMSFX.BIN");
    ASSERT_EQ(toProgram(), kConversionDone);
    const std::string program = folder.read("t.exe");
    before = folder.names();
    duringPump = append(zipFilename);
    EXPECT_EQ(toArchive(), kOutputSizeWrong);
    expectNothingChanged(before, folder.path("t.exe"));
    // The failed way back leaves t.exe with its extra byte and writes no archive.
    EXPECT_EQ(folder.read("t.exe"), program + "x");
}

// The program is written (in place, the folder being closed to new files) but the archive cannot
// be deleted: that is said, not passed over.
TEST_F(SelfExtractorTest, ArchiveThatCannotBeDeletedRaises) {
    sfxPath = makeStub("VELMSFX.BIN");
    const std::string archive = makeArchive("t.zip");
    // Mode 0666 lets the ordinary user below write into the existing t.exe, since the locked
    // folder refuses a new file.
    const std::string program = folder.write("t.exe", "old");
    ::chmod(program.c_str(), 0666);
    zipFilename = folder.path("t.zip");
    const velm::test::LockedFolder locked(folder.path(""));
    const velm::test::AsOrdinaryUser ordinary;
    // A process that can still add files to the locked folder would not reach the failure.
    if (!locked.refusesNewFiles())
        GTEST_SKIP() << "this process may delete files in any folder";

    velm::test::expectError<platform::FileError>([&] { toProgram(); },
                                                 "Cannot delete file " + folder.path("t.zip"));
    // zipFilename still names the archive, although t.exe already holds the whole program of stub,
    // header and archive.
    EXPECT_EQ(zipFilename, folder.path("t.zip"));
    EXPECT_EQ(folder.read("t.exe").size(), kStubSize + 256 + archive.size());
    // The busy state is taken down even though the conversion raised.
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
}

} // namespace
} // namespace velm::tools::archive
