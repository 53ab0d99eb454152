// ZIPENG.DLL through the archiver: what it writes is judged by unzip and 7z, and the options
// decide what goes in.

#include "EngineTestSupport.h"

#include <algorithm>

namespace velm::engines::test {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kJanuary2020 = 1577880000; // noon UTC, an even second
// Bit 11 of the general-purpose flags, which the ZIP format uses to mark names encoded in UTF-8.
constexpr std::uint16_t kUtf8Flag = 0x800;
constexpr std::uint16_t kAesMethod = 99;
const std::string kPassword = "s3cret pass";

// A small tree with what archives must carry intact: text, incompressible bytes, an empty
// file, a name beyond ASCII and a nested folder.
void writeSources(const fs::path& root) {
    std::string text;
    for (int line = 0; line < 400; ++line)
        text += "line " + std::to_string(line) + " of a text that compresses well\n";
    writeFile(root / "docs/readme.txt", text);
    writeFile(root / "docs/empty.txt", "");
    writeFile(root / "docs/deep/data.bin", noise(300 * 1024));
    writeFile(root / "docs/\xc3\xa9t\xc3\xa9.txt", "summer");
}

// One way of writing: the compression level passed to add, whether to encrypt with kPassword, and
// the method every file record must show.
struct Writing {
    const char* name;
    int level;
    bool encrypt;
    std::uint16_t method; // of every file's central record
};

class ZipEnginePeerTest : public EngineTest, public ::testing::WithParamInterface<Writing> {};

// Level 0 gives stored entries (method 0) and level 9 gives deflated ones (method 8); encrypted
// entries record kAesMethod whatever the level.
INSTANTIATE_TEST_SUITE_P(Writings, ZipEnginePeerTest,
                         ::testing::Values(Writing{"Stored", 0, false, 0},
                                           Writing{"Deflated", 9, false, 8},
                                           Writing{"Aes256", 6, true, kAesMethod}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ZipEnginePeerTest, PeersReadWhatItWritesByteForByte) {
    const Writing& writing = GetParam();
    writeSources(path("src"));
    // Folder names and recursion bring in docs/, docs/deep/ and all four files.
    AddOpts options{AddOptsEnum::AddDirNames, AddOptsEnum::AddRecurseDirs};
    if (writing.encrypt)
        options.include(AddOptsEnum::AddEncrypt);
    // The 4 counts the files only, not the two folder entries.
    ASSERT_EQ(add("out.zip", "src", {"docs"}, options, writing.level, kPassword), 4)
        << ::testing::PrintToString(messagesWith(kArchiveError));

    const std::string archive = path("out.zip");
    for (const CentralRecord& record : centralRecords(velm::test::fileContents(archive))) {
        SCOPED_TRACE(record.name);
        // A name needs the UTF-8 flag exactly when it holds a byte of 0x80 or above; of the names
        // written by writeSources, only the one beyond ASCII does.
        const bool ascii = std::all_of(record.name.begin(), record.name.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        EXPECT_EQ((record.flags & kUtf8Flag) != 0, !ascii);
        // The made-on value 3 marks Unix; the selection cases expect 0 for DOS names.
        EXPECT_EQ(record.madeOn, 3);
        // Folder records are skipped, because the method and AES checks concern file data.
        if (record.name.ends_with("/"))
            continue;
        EXPECT_EQ(record.method, writing.method);
        if (writing.encrypt) {
            // AE-2: the AES field (0x9901) with vendor version 2 and strength 3.
            EXPECT_EQ(record.extra.substr(0, 9), std::string("\x01\x99\x07\x00\x02\x00"
                                                             "AE\x03",
                                                             9));
        }
    }
    // unzip knows no AES; 7z judges every kind.
    if (!writing.encrypt) {
        EXPECT_EQ(shell("unzip -tq '" + archive + "'"), 0);
    }
    const std::string password = writing.encrypt ? " '-p" + kPassword + "'" : "";
    EXPECT_EQ(shell("7z t -bd '" + archive + "'" + password), 0);
    // What 7z extracts into peer must equal src byte for byte, folders included.
    ASSERT_EQ(shell("7z x -bd -y '-o" + path("peer") + "' '" + archive + "'" + password), 0);
    EXPECT_EQ(treeOf(path("peer")), treeOf(path("src")));
}

// One add into a new archive from this tree:
//   top.txt .hidden.txt notes.md "Mixed Case Name.text"
//   sub/inner.txt sub/deep/deepest.txt sub/.secret/s.txt
struct Selection {
    const char* name;
    std::vector<std::string> specs;
    AddOpts options;
    std::vector<std::string> entries; // sorted
    bool dos = false;                 // entries marked as made on DOS
};

class ZipEngineSelectionTest : public EngineTest,
                               public ::testing::WithParamInterface<Selection> {};

using enum AddOptsEnum;
// FolderWithoutRecursion takes only the files directly in sub, with no folder entry.
// FolderNamesDropped and SameNameTwice store bare names, and top.txt, given twice, appears once.
// AddForceDOS turns names into upper-case short names. Hidden files come in only when asked for or
// named.
INSTANTIATE_TEST_SUITE_P(
    Selections, ZipEngineSelectionTest,
    ::testing::Values(
        Selection{"FolderWithoutRecursion", {"sub"}, {AddDirNames}, {"sub/inner.txt"}},
        Selection{"FolderWithRecursion",
                  {"sub"},
                  {AddDirNames, AddRecurseDirs},
                  {"sub/", "sub/deep/", "sub/deep/deepest.txt", "sub/inner.txt"}},
        Selection{"FolderNamesDropped", {"sub/"}, {AddRecurseDirs}, {"deepest.txt", "inner.txt"}},
        Selection{"Pattern", {"*.txt"}, {AddDirNames}, {"top.txt"}},
        Selection{"PatternThroughFolders",
                  {"*.txt"},
                  {AddDirNames, AddRecurseDirs},
                  {"sub/deep/deepest.txt", "sub/inner.txt", "top.txt"}},
        Selection{"HiddenFilesWhenAsked",
                  {"*.txt"},
                  {AddDirNames, AddRecurseDirs, AddHiddenFiles},
                  {".hidden.txt", "sub/.secret/s.txt", "sub/deep/deepest.txt", "sub/inner.txt",
                   "top.txt"}},
        Selection{"HiddenFileNamed",
                  {".hidden.txt", "./notes.md"},
                  {AddDirNames},
                  {".hidden.txt", "notes.md"}},
        Selection{"EveryFileWithDosPattern",
                  {"*.*"},
                  {},
                  {"Mixed Case Name.text", "notes.md", "top.txt"}},
        Selection{"DosNames",
                  {"Mixed Case Name.text", "sub/inner.txt", "notes.md"},
                  {AddDirNames, AddForceDOS},
                  {"MIXED_CA.TEX", "NOTES.MD", "SUB/INNER.TXT"},
                  true},
        Selection{"SameNameTwice",
                  {"top.txt", "sub/inner.txt", "sub/deep/deepest.txt", "top.txt"},
                  {},
                  {"deepest.txt", "inner.txt", "top.txt"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(ZipEngineSelectionTest, OptionsDecideWhatGoesIn) {
    const Selection& selection = GetParam();
    // Each file holds its own relative name as contents.
    for (const char* file : {"top.txt", ".hidden.txt", "notes.md", "Mixed Case Name.text",
                             "sub/inner.txt", "sub/deep/deepest.txt", "sub/.secret/s.txt"})
        writeFile(path("src") + "/" + file, file);

    // add returns the number of files, so entries ending in "/" are left out of the count:
    // FolderWithRecursion lists four entries but expects 2.
    const auto files = std::count_if(selection.entries.begin(), selection.entries.end(),
                                     [](const std::string& name) { return !name.ends_with("/"); });
    EXPECT_EQ(add("out.zip", "src", selection.specs, selection.options), files);
    const auto records = centralRecords(velm::test::fileContents(path("out.zip")));
    // namesOf gives the names of the central records, compared with the case's sorted list.
    EXPECT_EQ(namesOf(records), selection.entries);
    for (const CentralRecord& record : records)
        EXPECT_EQ(record.madeOn, selection.dos ? 0 : 3) << record.name;
    EXPECT_EQ(shell("unzip -tq '" + path("out.zip") + "'"), 0);
}

TEST_F(EngineTest, NothingFoundAddsNothingAndSaysSo) {
    writeFile(path("src/a.txt"), "a");
    // When no spec matches, add returns 0 and creates no archive at all; each spec gets its own
    // skipped message, worded differently for a pattern and for a plain name.
    EXPECT_EQ(add("out.zip", "src", {"*.none", "missing.txt"}, {}), 0);
    EXPECT_FALSE(fs::exists(path("out.zip")));
    EXPECT_EQ(messagesWith(kSkipped),
              (std::vector<std::string>{"*.none: no files found", "missing.txt: not found"}));
}

// An archive of a.txt and b.txt from January 2020; then a.txt changes later, b.txt is put
// back to an earlier time, and c.txt is new.
struct Refresh {
    const char* name;
    AddOpts options;
    std::int32_t added;
    std::map<std::string, std::string> contents; // of the archive afterwards
};

class ZipEngineRefreshTest : public EngineTest, public ::testing::WithParamInterface<Refresh> {};

// Replace takes all three files. Update skips b.txt, now an hour older than its entry, and adds
// the new c.txt, giving 2. Freshen replaces only entries already present, so c.txt stays out and
// the count is 1.
INSTANTIATE_TEST_SUITE_P(
    Refreshes, ZipEngineRefreshTest,
    ::testing::Values(
        Refresh{"Replace", {}, 3, {{"a.txt", "new a"}, {"b.txt", "new b"}, {"c.txt", "new c"}}},
        Refresh{
            "Update", {AddUpdate}, 2, {{"a.txt", "new a"}, {"b.txt", "old b"}, {"c.txt", "new c"}}},
        Refresh{"Freshen", {AddFreshen}, 1, {{"a.txt", "new a"}, {"b.txt", "old b"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(ZipEngineRefreshTest, UpdateAndFreshenGoByModificationTime) {
    for (const char* name : {"a.txt", "b.txt"}) {
        // The contents are "old a" and "old b", built from the first letter of each name.
        writeFile(path("src") + "/" + name, std::string("old ") + name[0]);
        setTime(path("src") + "/" + name, kJanuary2020);
    }
    // The first add makes the archive with both files dated January 2020.
    ASSERT_EQ(add("out.zip", "src", {"*.txt"}, {}), 2);
    writeFile(path("src/a.txt"), "new a");
    setTime(path("src/a.txt"), kJanuary2020 + 3600);
    writeFile(path("src/b.txt"), "new b");
    setTime(path("src/b.txt"), kJanuary2020 - 3600);
    // c.txt keeps the time it was written, which is after every entry's time.
    writeFile(path("src/c.txt"), "new c");

    EXPECT_EQ(add("out.zip", "src", {"*.txt"}, GetParam().options), GetParam().added);
    // Unzipping judges what the archive holds after the second add.
    ASSERT_EQ(shell("cd '" + path("") + "' && unzip -q out.zip -d back"), 0);
    EXPECT_EQ(treeOf(path("back")), GetParam().contents);
}

TEST_F(EngineTest, MoveDeletesTheSourcesOnlyOnceTheArchiveIsWritten) {
    writeFile(path("src/sub/inner.txt"), "inner");
    writeFile(path("src/sub/deep/deepest.txt"), "deepest");
    writeFile(path("src/stay.txt"), "stay");
    // Into something that is no archive, nothing is added and nothing deleted.
    writeFile(path("no.zip"), "not an archive");
    // AddMove deletes the sources that went in.
    const AddOpts options{AddDirNames, AddRecurseDirs, AddMove};
    // no.zip is not a ZIP archive, so add fails before any source is deleted.
    EXPECT_LT(add("no.zip", "src", {"sub"}, options), 0);
    EXPECT_EQ(velm::test::fileContents(path("no.zip")), "not an archive");
    // The 5 counts stay.txt, sub/, sub/inner.txt, sub/deep/ and sub/deep/deepest.txt.
    EXPECT_EQ(treeOf(path("src")).size(), 5u);

    // Two files go in; afterwards the emptied sub folders are gone as well and only stay.txt
    // remains.
    EXPECT_EQ(add("out.zip", "src", {"sub"}, options), 2);
    EXPECT_EQ(treeOf(path("src")), (std::map<std::string, std::string>{{"stay.txt", "stay"}}));
    ASSERT_EQ(shell("cd '" + path("") + "' && unzip -q out.zip -d back"), 0);
    EXPECT_EQ(treeOf(path("back")),
              (std::map<std::string, std::string>{{"sub/", ""},
                                                  {"sub/deep/", ""},
                                                  {"sub/deep/deepest.txt", "deepest"},
                                                  {"sub/inner.txt", "inner"}}));
}

// Stopped part-way, or refused before it starts, an add leaves the archive it found.
TEST_F(EngineTest, AStopOrAFailureLeavesTheOldArchiveAsItWas) {
    writeFile(path("src/first.txt"), "first");
    ASSERT_EQ(add("out.zip", "src", {"first.txt"}, {}), 1);
    const std::string before = velm::test::fileContents(path("out.zip"));
    writeFile(path("src/big.bin"), noise(1 << 20));
    writeFile(path("src/second.txt"), "second");

    // Cancels at the first block of file data, so the add stops part-way through writing.
    archiver.OnProgress = [](TArchiver& sender, ProgressType type, const std::string&,
                             std::int32_t) {
        if (type == ProgressType::FileBlock)
            sender.CancelRequested = true;
    };
    EXPECT_LT(add("out.zip", "src", {"*"}, {}), 0);
    EXPECT_EQ(messagesWith(kStopped).size(), 1u);
    // Encrypting with no password is refused, and the archive is left as it was.
    EXPECT_LT(add("out.zip", "src", {"*"}, {AddEncrypt}), 0); // no password
    EXPECT_EQ(messagesWith(kPasswordError),
              std::vector<std::string>{"Encrypting needs a password"});

    // The archive holds exactly the bytes from the first add.
    EXPECT_TRUE(velm::test::fileContents(path("out.zip")) == before);
    EXPECT_EQ(treeOf(path("")).count("out.zip"), 1u);
    // The 5 counts src/, its three files and out.zip; a temporary file left behind would make 6.
    EXPECT_EQ(treeOf(path("")).size(), 5u) << "no temporary file is left beside the archive";
}

TEST_F(EngineTest, ZipTimeGivesTheArchiveItsNewestEntrysTime) {
    writeFile(path("src/old.txt"), "old");
    setTime(path("src/old.txt"), kJanuary2020);
    writeFile(path("src/newer.txt"), "newer");
    setTime(path("src/newer.txt"), kJanuary2020 + 86400);

    ASSERT_EQ(add("plain.zip", "src", {"*"}, {}), 2);
    // Without AddZipTime the archive keeps the time it was written, which the test expects to be
    // more than a year after 2020.
    EXPECT_GT(modificationTime(path("plain.zip")), kJanuary2020 + 86400 * 365);
    ASSERT_EQ(add("timed.zip", "src", {"*"}, {AddZipTime}), 2);
    // With AddZipTime the archive takes the time of newer.txt, one day after kJanuary2020.
    EXPECT_EQ(modificationTime(path("timed.zip")), kJanuary2020 + 86400);
}

TEST_F(EngineTest, ProgressTellsEachFileWithItsSizeItsBlocksAndTheEnd) {
    writeFile(path("src/a.bin"), noise(200 * 1000));
    writeFile(path("src/b.txt"), "");
    ASSERT_EQ(add("out.zip", "src", {"a.bin", "b.txt"}, {}), 2);

    // At least four events: NewFile and a block for a.bin, NewFile for b.txt, and EndOfBatch.
    ASSERT_GE(progress.size(), 4u);
    EXPECT_EQ(progress.front().type, ProgressType::NewFile);
    EXPECT_EQ(progress.front().name, "a.bin");
    EXPECT_EQ(progress.front().size, 200 * 1000);
    // second is the first event after the first one that is not a block, which should be b.txt's
    // NewFile.
    const auto second = std::find_if(progress.begin() + 1, progress.end(), [](const Progress& p) {
        return p.type != ProgressType::FileBlock;
    });
    EXPECT_GT(second - progress.begin(), 1) << "blocks of a.bin";
    // Only b.txt's NewFile and EndOfBatch follow it, so an empty file produces no block.
    ASSERT_EQ(progress.end() - second, 2);
    EXPECT_EQ(second->type, ProgressType::NewFile);
    EXPECT_EQ(second->name, "b.txt");
    EXPECT_EQ(second->size, 0);
    EXPECT_EQ(progress.back().type, ProgressType::EndOfBatch);
}

} // namespace
} // namespace velm::engines::test
