// UNZENG.DLL through the archiver: archives written by zip and 7z come out byte for byte, and
// the options decide what is written.

#include "EngineTestSupport.h"

namespace velm::engines::test {
namespace {

namespace fs = std::filesystem;
using Tree = std::map<std::string, std::string>;
using enum ExtrOptsEnum;

// Entry times in the option cases are set relative to this value, in seconds; an hour either side
// of it makes an existing file older or newer than the archive's entries.
constexpr std::int64_t kJanuary2020 = 1577880000;
const std::string kPassword = "s3cret pass";

// Each case gives one archiver command, and the lambda given to INSTANTIATE_TEST_SUITE_P turns its
// name into the test's name.
struct PeerArchive {
    const char* name;
    const char* command; // run in the source folder; {} is the archive
    // Empty for the unencrypted cases; it replaces {p} in the command and is passed to extract.
    std::string password;
};

class UnzipEnginePeerTest : public EngineTest, public ::testing::WithParamInterface<PeerArchive> {};

INSTANTIATE_TEST_SUITE_P(
    PeerArchives, UnzipEnginePeerTest,
    ::testing::Values(PeerArchive{"ZipDeflated", "zip -qr {} .", ""},
                      PeerArchive{"ZipStored", "zip -qr0 {} .", ""},
                      PeerArchive{"ZipTraditionalEncryption", "zip -qr -P '{p}' {} .", kPassword},
                      PeerArchive{"SevenZipAes256", "7z a -bd -tzip -mem=AES256 '-p{p}' {} .",
                                  kPassword}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(UnzipEnginePeerTest, ExtractsPeerArchivesByteForByte) {
    const PeerArchive& peer = GetParam();
    std::string text;
    // Four hundred numbered lines give a text of a few kilobytes that deflates well.
    for (int line = 0; line < 400; ++line)
        text += "line " + std::to_string(line) + "\n";
    // The empty file checks a zero-length entry, the 300 KiB of noise spans many blocks and
    // resists compression, and the last name is beyond ASCII.
    const Tree files{{"readme.txt", text},
                     {"empty.txt", ""},
                     {"deep/er/data.bin", noise(300 * 1024)},
                     {"\xc3\xa9t\xc3\xa9.txt", "summer"}};
    for (const auto& [name, contents] : files)
        writeFile(path("src/" + name), contents);
    // An empty folder has no file to carry it, so only its own entry brings it back; the tree
    // comparison below fails if extraction drops it.
    fs::create_directories(path("src/empty folder"));
    std::string command = peer.command;
    // Every command holds one {}, and the archive path is quoted for the shell.
    command.replace(command.find("{}"), 2, "'" + path("peer.zip") + "'");
    // Only the encrypted commands hold {p}, already inside quotes, so the space in the password
    // survives the shell.
    if (const auto at = command.find("{p}"); at != std::string::npos)
        command.replace(at, 3, peer.password);
    // Running the command in src makes the entry names relative, such as readme.txt, rather than
    // paths of the scratch folder.
    ASSERT_EQ(shell("cd '" + path("src") + "' && " + command), 0);

    // The expected 4 counts files only; the empty folder and deep/er are written but not counted.
    // The archive errors are printed only on failure.
    EXPECT_EQ(extract("peer.zip", "out", {ExtrDirNames}, peer.password), 4)
        << ::testing::PrintToString(messagesWith(kArchiveError));
    EXPECT_EQ(treeOf(path("out")), treeOf(path("src")));
    // gtest evaluates the streamed front() only when the expectation fails, that is, only when
    // messages is not empty.
    EXPECT_TRUE(messages.empty()) << messages.front().text;
}

// An archive of a.txt ("archived a") and dir/b.txt ("archived b") from January 2020, extracted
// into a folder that may already hold files of those names.
struct Existing {
    // A file written into out before extraction. A time of 0 leaves it with its write time, which
    // is later than every entry's time.
    std::string name, contents;
    std::int64_t time;
};
struct Extraction {
    const char* name;
    ExtrOpts options;
    std::vector<Existing> existing;
    // What extract must return: the number of entries written, or counted under ExtrTest.
    std::int32_t extracted;
    Tree after; // files only
};

class UnzipEngineOptionTest : public EngineTest,
                              public ::testing::WithParamInterface<Extraction> {};

// This tree is also what each option case zips, so WithFolders and Overwrite expect exactly it
// back.
const Tree kArchived{{"a.txt", "archived a"}, {"dir/b.txt", "archived b"}};
// In ExistingKept there is no overwrite, so a.txt stays and only dir/b.txt counts (1). In
// UpdateKeepsNewer, update keeps the file that is an hour newer despite ExtrOverWrite (1).
// FreshenOnlyOlderExisting adds no missing dir/b.txt. TestOnly counts 2 but writes nothing.
INSTANTIATE_TEST_SUITE_P(
    Extractions, UnzipEngineOptionTest,
    ::testing::Values(
        Extraction{"WithFolders", {ExtrDirNames}, {}, 2, kArchived},
        Extraction{"WithoutFolders", {}, {}, 2, {{"a.txt", "archived a"}, {"b.txt", "archived b"}}},
        Extraction{"ExistingKept",
                   {ExtrDirNames},
                   {{"a.txt", "mine", kJanuary2020}},
                   1,
                   {{"a.txt", "mine"}, {"dir/b.txt", "archived b"}}},
        Extraction{
            "Overwrite", {ExtrDirNames, ExtrOverWrite}, {{"a.txt", "mine", 0}}, 2, kArchived},
        Extraction{"UpdateReplacesOlderAndAddsMissing",
                   {ExtrDirNames, ExtrUpdate},
                   {{"a.txt", "older", kJanuary2020 - 3600}, {"c.txt", "other", 0}},
                   2,
                   {{"a.txt", "archived a"}, {"dir/b.txt", "archived b"}, {"c.txt", "other"}}},
        Extraction{"UpdateKeepsNewer",
                   {ExtrDirNames, ExtrUpdate, ExtrOverWrite},
                   {{"a.txt", "newer", kJanuary2020 + 3600}},
                   1,
                   {{"a.txt", "newer"}, {"dir/b.txt", "archived b"}}},
        Extraction{"FreshenOnlyOlderExisting",
                   {ExtrDirNames, ExtrFreshen},
                   {{"a.txt", "older", kJanuary2020 - 3600}},
                   1,
                   {{"a.txt", "archived a"}}},
        Extraction{
            "TestOnly", {ExtrDirNames, ExtrTest}, {{"a.txt", "mine", 0}}, 2, {{"a.txt", "mine"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(UnzipEngineOptionTest, OptionsDecideWhatIsWritten) {
    const Extraction& extraction = GetParam();
    for (const auto& [name, contents] : kArchived) {
        writeFile(path("src/" + name), contents);
        setTime(path("src/" + name), kJanuary2020);
    }
    // The archive lands beside src rather than inside it, so it does not take itself in.
    ASSERT_EQ(shell("cd '" + path("src") + "' && zip -qr ../in.zip ."), 0);
    for (const Existing& file : extraction.existing) {
        writeFile(path("out/" + file.name), file.contents);
        // A time of 0 is skipped, leaving the file newer than the archive's entries.
        if (file.time)
            setTime(path("out/" + file.name), file.time);
    }

    EXPECT_EQ(extract("in.zip", "out", extraction.options), extraction.extracted);
    Tree after = treeOf(path("out"));
    // treeOf marks folders with a trailing slash; dropping them leaves a tree of files to compare
    // with the cases.
    std::erase_if(after, [](const auto& entry) { return entry.first.ends_with("/"); });
    EXPECT_EQ(after, extraction.after);
    // An extracted file keeps its entry's time.
    if (after.count("dir/b.txt")) {
        EXPECT_EQ(modificationTime(path("out/dir/b.txt")), kJanuary2020);
    }
}

TEST_F(EngineTest, OnlyTheNamedEntriesComeOut) {
    writeFile(path("src/a.txt"), "a");
    writeFile(path("src/dir/b.txt"), "b");
    writeFile(path("src/dir/c.md"), "c");
    ASSERT_EQ(shell("cd '" + path("src") + "' && zip -qr ../in.zip ."), 0);
    // "*.txt" also matches dir/b.txt, so patterns reach into folders, which gives the 2.
    // "nothing*" matches no entry and is reported as skipped.
    EXPECT_EQ(extract("in.zip", "out", {ExtrDirNames}, "", {"*.txt", "nothing*"}), 2);
    EXPECT_EQ(treeOf(path("out")), (Tree{{"a.txt", "a"}, {"dir/", ""}, {"dir/b.txt", "b"}}));
    EXPECT_EQ(messagesWith(kSkipped), std::vector<std::string>{"nothing*: no entry matches"});
}

// Each entry lands in its own folder, however much of its path it shares with the one before.
TEST_F(EngineTest, EntriesLandInTheirFoldersInAnyOrder) {
    // The order leaves a folder and comes back (a/b, a/c, a/b), climbs (a/4), descends (a/b/c) and
    // puts ab beside a, so reusing the previous entry's folder by a name prefix would misplace
    // files.
    const std::vector<CraftedEntry> entries{{"a/b/1", "1"}, {"a/c/2", "2"}, {"a/b/3", "3"},
                                            {"a/4", "4"},   {"ab/5", "5"},  {"a/b/c/6", "6"},
                                            {"7", "7"},     {"a/b/8", "8"}, {"b/a/9", "9"}};
    writeFile(path("in.zip"), craftedZip(entries));
    EXPECT_EQ(extract("in.zip", "out", {ExtrDirNames}), 9);
    // Every folder level is expected, although no entry names a folder by itself.
    Tree expected{{"a/", ""},  {"a/b/", ""}, {"a/b/c/", ""}, {"a/c/", ""},
                  {"ab/", ""}, {"b/", ""},   {"b/a/", ""}};
    for (const CraftedEntry& entry : entries)
        expected[entry.name] = entry.data;
    EXPECT_EQ(treeOf(path("out")), expected);
}

struct Encrypted {
    const char* name;
    const char* command;
};

class UnzipEnginePasswordTest : public EngineTest,
                                public ::testing::WithParamInterface<Encrypted> {};

INSTANTIATE_TEST_SUITE_P(Encryptions, UnzipEnginePasswordTest,
                         ::testing::Values(Encrypted{"Traditional", "zip -q -P right"},
                                           Encrypted{"Aes256",
                                                     "7z a -bd -tzip -mem=AES256 -pright"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(UnzipEnginePasswordTest, AMissingOrWrongPasswordWritesNothing) {
    writeFile(path("src/secret.txt"), noise(5000));
    ASSERT_EQ(shell("cd '" + path("src") + "' && " + GetParam().command + " ../in.zip secret.txt"),
              0);
    // Both with no password and with a wrong one, nothing counts, and each attempt gives one
    // password error, hence the 2 below.
    EXPECT_EQ(extract("in.zip", "out", {}, ""), 0);
    EXPECT_EQ(extract("in.zip", "out", {}, "wrong"), 0);
    EXPECT_EQ(messagesWith(kPasswordError).size(), 2u);
    EXPECT_TRUE(treeOf(path("out")).empty());
    // The same output folder, still empty, takes the file once the right password is given.
    EXPECT_EQ(extract("in.zip", "out", {}, "right"), 1);
    EXPECT_EQ(treeOf(path("out")), treeOf(path("src")));
}

// A damaged entry never replaces the file of its name, and leaves nothing beside it: a byte
// of its data changed, under a CRC or under an AES authentication code.
struct Damage {
    const char* name;
    const char* command; // makes in.zip of a.txt in src; none for a crafted archive
    const char* message; // how the message about a.txt begins
};

class UnzipEngineDamageTest : public EngineTest, public ::testing::WithParamInterface<Damage> {};

INSTANTIATE_TEST_SUITE_P(
    Damages, UnzipEngineDamageTest,
    ::testing::Values(Damage{"Crc", nullptr, "a.txt: CRC error"},
                      Damage{"AesAuthentication",
                             "7z a -bd -tzip -mem=AES256 -pright ../in.zip a.txt",
                             "a.txt: its authentication code does not match the data"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(UnzipEngineDamageTest, DamagedDataLeavesTheExistingFileAlone) {
    const Damage& damage = GetParam();
    std::string archive;
    if (damage.command) {
        writeFile(path("src/a.txt"), noise(3000)); // stored: 7z does not deflate noise
        ASSERT_EQ(shell("cd '" + path("src") + "' && " + damage.command), 0);
        archive = velm::test::fileContents(path("in.zip"));
    } else {
        // The CRC case uses a crafted entry of 3000 equal bytes.
        archive = craftedZip({{"a.txt", std::string(3000, 'a')}});
    }
    // Past the local header and 30 bytes into the data (the AES salt and verifier included).
    const auto u16 = [&](std::size_t at) {
        // Reads the little-endian 16-bit field that starts at offset at.
        return static_cast<unsigned char>(archive[at]) | static_cast<unsigned char>(archive[at + 1])
                                                             << 8;
    };
    // The local header has 30 fixed bytes, then the name, whose length is at offset 26, then the
    // extra field, whose length is at 28. For a.txt with, say, 11 extra bytes, the offset is 30 +
    // 5 + 11 + 30 = 76, and flipping 0x20 there changes one data byte.
    archive[30 + u16(26) + u16(28) + 30] ^= 0x20;
    writeFile(path("in.zip"), archive);
    // Under ExtrOverWrite below, an intact entry would replace "mine"; the damaged one must not.
    writeFile(path("out/a.txt"), "mine");

    EXPECT_EQ(extract("in.zip", "out", {ExtrOverWrite}, "right"), 0);
    EXPECT_EQ(treeOf(path("out")), (Tree{{"a.txt", "mine"}}));
    ASSERT_EQ(messagesWith(kArchiveError).size(), 1u);
    EXPECT_TRUE(messagesWith(kArchiveError)[0].starts_with(damage.message))
        << messagesWith(kArchiveError)[0];
}

TEST_F(EngineTest, ATruncatedArchiveGivesAMessageAndWritesNothing) {
    writeFile(path("src/a.bin"), noise(20000));
    writeFile(path("src/b.bin"), noise(20000, 2));
    ASSERT_EQ(shell("cd '" + path("src") + "' && zip -q ../in.zip a.bin b.bin"), 0);
    const std::string whole = velm::test::fileContents(path("in.zip"));
    // Three cuts: ten bytes short of the end, half of the archive, and only 3 bytes.
    for (const std::size_t size : {whole.size() - 10, whole.size() / 2, std::size_t{3}}) {
        SCOPED_TRACE(size);
        writeFile(path("cut.zip"), whole.substr(0, size));
        // Clearing messages lets each size count its own single error; out is shared, so it must
        // stay empty through every cut.
        messages.clear();
        EXPECT_LT(extract("cut.zip", "out", {ExtrDirNames}), 0);
        ASSERT_EQ(messagesWith(kArchiveError).size(), 1u);
        EXPECT_TRUE(messagesWith(kArchiveError)[0].starts_with("Cannot read the archive " +
                                                               path("cut.zip")));
        EXPECT_TRUE(treeOf(path("out")).empty());
    }
}

} // namespace
} // namespace velm::engines::test
