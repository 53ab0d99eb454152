/*
 * Checks how the zip listing reads local file headers. ReadDirectory opens a file, finds where the
 * archive starts, fills an ArchiveDirectory with entries and ArchiveOffset, and reports through
 * ArchiveEvents; its OnDirUpdate is expected to fire exactly once per listing, even when an error
 * follows. Real archives come from the zip tool through ArchiveFolder, crafted ones from
 * localEntry and endRecord. A seek-refusing ArchiveSource drives ListArchive directly to reach the
 * seek errors. Parameterised suites cover where the search for the archive's start succeeds and
 * how each malformed byte sequence ends the list.
 */
#include "tools/archive/ArchiveListing.h"
#include "ArchiveTestSupport.h"

#include "platform/FileError.h"
#include "support/ExpectError.h"
#include "support/OrdinaryUser.h"
#include "tools/archive/FileArchiveSource.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace velm::tools::archive {
namespace {

using test::endRecord;
using test::entryNames;
using test::localEntry;

// Shown through ShowMessage, not raised, when no archive start is found.
const std::string kNotFound = "No valid zip entries found";

// What one listing did, as the component and its window see it.
struct Listing {
    ArchiveDirectory directory;
    std::vector<std::string> messages;
    int dirUpdates = 0;
    std::size_t entriesAtDirUpdate = 0;
    // Stays empty when the listing raised nothing.
    std::string error; // the listing error's text
};

ArchiveEvents recordingEvents(Listing& listing) {
    ArchiveEvents events;
    // Both handlers capture the Listing by reference, so it must outlive every use of the returned
    // events.
    events.ShowMessage = [&](const std::string& text) {
        listing.messages.push_back(text);
    };
    events.OnDirUpdate = [&] {
        ++listing.dirUpdates;
        // Recording the entry count at this moment shows that the update comes after the entries
        // are read.
        listing.entriesAtDirUpdate = listing.directory.Entries.size();
    };
    return events;
}

Listing listFile(const std::string& file) {
    Listing listing;
    // Left from an earlier listing: every listing starts afresh.
    listing.directory.Entries.resize(3);
    listing.directory.ArchiveOffset = 77;
    // Only listing errors are caught and recorded; a FileError or any other exception leaves
    // listFile and fails the calling test.
    try {
        ReadDirectory(file, listing.directory, recordingEvents(listing));
    } catch (const ArchiveListingError& error) {
        listing.error = error.what();
    }
    return listing;
}

class ArchiveListingTest : public testing::Test {
protected:
    test::ArchiveFolder folder;
};

TEST_F(ArchiveListingTest, ListsTheEntriesOfAnArchiveMadeByZip) {
    folder.write("a.txt", std::string(100, 'a'));
    std::filesystem::create_directory(folder.path("dir"));
    folder.write("dir/b.bin", std::string(70000, 'b'));
    folder.write("empty", "");
    folder.zip("t.zip", "t.zip a.txt dir/b.bin empty");

    const Listing listing = listFile(folder.path("t.zip"));
    EXPECT_EQ(listing.error, "");
    EXPECT_EQ(listing.messages, std::vector<std::string>{});
    // A plain .zip is listed from byte 0.
    EXPECT_EQ(listing.directory.ArchiveOffset, 0);
    ASSERT_EQ(entryNames(listing.directory),
              (std::vector<std::string>{"a.txt", "dir/b.bin", "empty"}));
    EXPECT_EQ(listing.directory.Entries[0].UncompressedSize, 100u);
    EXPECT_EQ(listing.directory.Entries[1].UncompressedSize, 70000u);
    EXPECT_LT(listing.directory.Entries[1].CompressedSize, 70000u); // deflated: data skipped
    EXPECT_EQ(listing.directory.Entries[2].UncompressedSize, 0u);
    EXPECT_EQ(listing.dirUpdates, 1);
}

TEST_F(ArchiveListingTest, EveryHeaderFieldLandsInItsPlace) {
    // A 30-byte local header, built little-endian: 4 signature bytes, five 16-bit fields, three
    // 32-bit fields and two 16-bit lengths. The name length 4 and the extra length 2 match the
    // bytes appended after it.
    const std::string header =
        "PK\x03\x04" + test::little16(0x0114) + test::little16(0x0809) + test::little16(0x0008) +
        test::little16(0x7A3B) + test::little16(0x5A21) + test::little32(0xCAFEF00D) +
        test::little32(3) + test::little32(0x00ABCDEF) + test::little16(4) + test::little16(2);
    // The 3 data bytes match the compressed size, and the end record closes the list.
    folder.write("t.zip", header + "n\xC3\xA9m" + "XX" + "abc" + endRecord());

    const Listing listing = listFile(folder.path("t.zip"));
    ASSERT_EQ(listing.directory.Entries.size(), 1u);
    const ZipDirEntry& entry = listing.directory.Entries[0];
    EXPECT_EQ(entry.Version, 0x0114);
    EXPECT_EQ(entry.Flag, 0x0809);
    EXPECT_EQ(entry.CompressionMethod, 0x0008);
    EXPECT_EQ(entry.FileTime, 0x7A3B);
    EXPECT_EQ(entry.FileDate, 0x5A21);
    EXPECT_EQ(entry.CRC32, 0xCAFEF00Du);
    EXPECT_EQ(entry.CompressedSize, 3u);
    EXPECT_EQ(entry.UncompressedSize, 0x00ABCDEFu);
    EXPECT_EQ(entry.FileNameLength, 4);
    EXPECT_EQ(entry.ExtraFieldLength, 2);
    EXPECT_EQ(entry.FileName, "n\xC3\xA9m");
}

// Where the search finds the archive: from the start of a .zip, from byte 14000 of a .exe (any
// case), within 60000 examined bytes, and only after "PK", 3, 4 in a row.
struct StartCase {
    const char* name;
    std::string prefix; // bytes before the archive
    const char* file;
    bool found;
};

// Names the case in gtest's failure messages.
void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.name;
}

class ArchiveStartTest : public ArchiveListingTest,
                         public testing::WithParamInterface<StartCase> {};

TEST_P(ArchiveStartTest, FindsTheArchiveWhereItIsSearchedFor) {
    // Stored, so that the data of an archive placed before byte 14000 reaches past it.
    folder.write("a.txt", std::string(8000, 'd'));
    const std::string archive = folder.zip("source.zip", "-0 source.zip a.txt");
    folder.write(GetParam().file, GetParam().prefix + archive);

    const Listing listing = listFile(folder.path(GetParam().file));
    EXPECT_EQ(listing.error, "");
    EXPECT_EQ(listing.dirUpdates, 1);
    if (GetParam().found) {
        EXPECT_EQ(listing.messages, std::vector<std::string>{});
        EXPECT_EQ(listing.directory.ArchiveOffset,
                  static_cast<std::int64_t>(GetParam().prefix.size()));
        EXPECT_EQ(entryNames(listing.directory), std::vector<std::string>{"a.txt"});
    } else {
        EXPECT_EQ(listing.messages, std::vector<std::string>{kNotFound});
        EXPECT_EQ(listing.directory.ArchiveOffset, 0);
        EXPECT_EQ(listing.directory.Entries.size(), 0u);
    }
}

// Worked bounds: with 59996 filler bytes the signature's last byte is byte 60000 and it is found,
// while one more byte misses. In a .exe counting starts at 14000, so 73996 is the longest prefix
// still found. At 10000 the .exe misses the archive, while the same bytes named .zip find it.
// After "xxxP" the archive is missed, while "xxxQ" does not hide it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArchiveStartTest,
    testing::Values(StartCase{"ZipAtItsStart", "", "t.zip", true},
                    StartCase{"ProgramWithStubOf20000", std::string(20000, 'x'), "t.exe", true},
                    StartCase{"ProgramNamedInMixedCase", std::string(20000, 'x'), "t.eXe", true},
                    StartCase{"ProgramWithArchiveAt10000", std::string(10000, 'x'), "t.exe", false},
                    StartCase{"SameBytesNamedZip", std::string(10000, 'x'), "t.zip", true},
                    StartCase{"SignatureEndsAtByte60000", std::string(59996, 'x'), "t.zip", true},
                    StartCase{"SignatureEndsAtByte60001", std::string(59997, 'x'), "t.zip", false},
                    StartCase{"ProgramCountsFrom14000", std::string(73996, 'x'), "t.exe", true},
                    StartCase{"ProgramCountsFrom14000Past", std::string(73997, 'x'), "t.exe",
                              false},
                    StartCase{"BrokenRowIsNotLookedAtAgain", "xxxP", "t.zip", false},
                    StartCase{"OtherByteBeforeTheArchive", "xxxQ", "t.zip", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Archives put together byte by byte, and what their listing gives.
struct CraftedCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> entries;
    std::string error;       // raised, "" for none
    std::int64_t offset = 0; // ArchiveOffset afterwards
    bool notFound = false;   // "No valid zip entries found" shown
};

void PrintTo(const CraftedCase& c, std::ostream* out) {
    *out << c.name;
}

// Two crafted entries; kEntryB also carries an extra field.
const std::string kEntryA = localEntry("a", "data of a");
const std::string kEntryB = localEntry("bb", "data of b", "xtra");

class CraftedArchiveTest : public ArchiveListingTest,
                           public testing::WithParamInterface<CraftedCase> {};

TEST_P(CraftedArchiveTest, ListsOrFailsAsTheBytesSay) {
    const CraftedCase& c = GetParam();
    folder.write("t.zip", c.bytes);

    const Listing listing = listFile(folder.path("t.zip"));
    EXPECT_EQ(listing.error, c.error);
    EXPECT_EQ(entryNames(listing.directory), c.entries);
    EXPECT_EQ(listing.directory.ArchiveOffset, c.offset);
    EXPECT_EQ(listing.messages,
              c.notFound ? std::vector<std::string>{kNotFound} : std::vector<std::string>{});
    // Raised at the end even when an error follows, with the entries read before it.
    EXPECT_EQ(listing.dirUpdates, 1);
    EXPECT_EQ(listing.entriesAtDirUpdate, c.entries.size());
}

// Traces of the cases: 8 junk bytes are two 4-byte steps, both skipped. A central header ends the
// list, so kEntryB after it is never read. A second header with only 24 bytes after its signature
// cannot hold the 26 that follow a signature in a 30-byte header, which raises error 2. A first
// header cut short is no error, only an archive not found.
INSTANTIATE_TEST_SUITE_P(
    Cases, CraftedArchiveTest,
    testing::Values(
        CraftedCase{"EndRecordEndsTheList", kEntryA + kEntryB + endRecord(), {"a", "bb"}, ""},
        CraftedCase{"CentralHeaderEndsTheList",
                    kEntryA + "PK\x01\x02" + std::string(40, '\0') + kEntryB,
                    {"a"},
                    ""},
        CraftedCase{"OtherValuesAreSkippedFourBytesAtATime",
                    kEntryA + "JUNKjunk" + kEntryB + endRecord(),
                    {"a", "bb"},
                    ""},
        CraftedCase{"NoSignatureAfterAnEntry",
                    kEntryA + std::string(22, 'x'),
                    {"a"},
                    "Error reading Zip File"},
        CraftedCase{"SecondHeaderCutShort",
                    kEntryA + "PK\x03\x04" + std::string(24, 'x'),
                    {"a"},
                    "Error 2 reading Zip file"},
        CraftedCase{"SecondNameCutShort",
                    kEntryA + localEntry("b", "", "", std::nullopt, 100),
                    {"a"},
                    "Error 2 reading Zip file"},
        CraftedCase{"FirstHeaderCutShort",
                    std::string("xxPK\x03\x04") + std::string(20, 'x'),
                    {},
                    "",
                    0,
                    true},
        CraftedCase{"SecondDataPastTheEnd",
                    kEntryA + localEntry("c", "cc", "", 500) + endRecord(),
                    {"a"},
                    "Error 3 reading Zip file"},
        // The bogus header's data is searched through: the real archive after it is found.
        CraftedCase{"FirstDataPastTheEnd",
                    localEntry("bogus", "", "", 100000) + kEntryA + endRecord(),
                    {"a"},
                    "",
                    static_cast<std::int64_t>(localEntry("bogus", "").size())},
        // Data must end at least an end record (22 bytes) before the end of the file: exactly
        // that is EndRecordEndsTheList.
        CraftedCase{"DataEndsFewerThan22BytesBeforeTheEnd",
                    kEntryA + std::string(21, '\0'),
                    {},
                    "",
                    0,
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

// Skipping the extra field or the data fails where a seek does not land: a file that cannot be
// positioned past a point.
class SeekRefusingSource : public ArchiveSource {
public:
    SeekRefusingSource(const std::string& file, std::int64_t limit) : file_(file), limit_(limit) {}
    std::size_t read(std::uint8_t* buffer, std::size_t count) override {
        return file_.read(buffer, count);
    }
    std::int64_t seek(std::int64_t position) override {
        // Any seek to the limit or beyond fails with -1; all other seeks go to the file.
        return position >= limit_ ? -1 : file_.seek(position);
    }
    std::int64_t position() const override { return file_.position(); }
    std::int64_t size() const override { return file_.size(); }

private:
    FileArchiveSource file_;
    std::int64_t limit_;
};

TEST_F(ArchiveListingTest, SeeksThatDoNotLandRaiseErrors4And5) {
    const std::string bytes = localEntry("a", "data", "xtra") + endRecord();
    folder.write("t.zip", bytes);
    // A 30-byte fixed header, the 1-byte name "a" and the 4-byte extra field put the data at byte
    // 35. Refusing that seek fails the skip of the extra field (error 4); refusing 39, past the 4
    // data bytes, fails the skip of the data (error 5).
    const std::int64_t dataStart = 30 + 1 + 4;
    for (const auto& [limit, error] :
         {std::pair<std::int64_t, std::string>{dataStart, "Error 4 reading Zip file"},
          {dataStart + 4, "Error 5 reading Zip file"}}) {
        SeekRefusingSource source(folder.path("t.zip"), limit);
        ArchiveDirectory directory;
        // Lists from offset 0 with empty events.
        velm::test::expectError<ArchiveListingError>([&] { ListArchive(source, 0, directory, {}); },
                                                     error);
        // The entry whose skip failed is not added.
        EXPECT_EQ(directory.Entries.size(), 0u);
    }
}

TEST_F(ArchiveListingTest, NoFileListsEmptyWithoutAMessage) {
    std::filesystem::create_directory(folder.path("folder.zip"));
    // A missing file, a folder and an empty name all list nothing and show nothing without a
    // FileError, yet each still fires one update.
    for (const std::string name : {"missing.zip", "folder.zip", ""}) {
        const Listing listing = listFile(name.empty() ? name : folder.path(name));
        EXPECT_EQ(listing.directory.Entries.size(), 0u) << name;
        EXPECT_EQ(listing.directory.ArchiveOffset, 0) << name;
        EXPECT_EQ(listing.messages, std::vector<std::string>{}) << name;
        EXPECT_EQ(listing.dirUpdates, 1) << name;
    }
}

TEST_F(ArchiveListingTest, FileThatCannotBeOpenedRaisesAfterTheUpdate) {
    const std::string file = folder.write("t.zip", kEntryA + endRecord());
    ::chmod(file.c_str(), 0);
    // Dropping to an ordinary user makes the mode-0 file unreadable; if it stays readable, the
    // test is skipped.
    const velm::test::AsOrdinaryUser ordinary; // root opens any file
    if (FileArchiveSource::tryOpen(file))
        GTEST_SKIP() << "this process may read any file";

    Listing listing;
    velm::test::expectError<platform::FileError>(
        [&] { ReadDirectory(file, listing.directory, recordingEvents(listing)); },
        "Cannot open file " + file);
    // The update fired even though opening the file raised.
    EXPECT_EQ(listing.dirUpdates, 1);
}

} // namespace
} // namespace velm::tools::archive
