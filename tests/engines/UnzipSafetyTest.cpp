// What UNZENG.DLL refuses to write: names that lead out of the folder, links, entries sharing
// their data, and files that do not fit. Each case checks that nothing lands outside the
// extraction folder and that the harmless entries still come out.

#include "EngineTestSupport.h"

namespace velm::engines::test {
namespace {

namespace fs = std::filesystem;
using Tree = std::map<std::string, std::string>;
using enum ExtrOptsEnum;

const CraftedEntry kHarmless{"fine.txt", "fine"};

// The scratch tree holds the archive, the extraction folder "out" and the folder "outside"
// beside it, where an escaping entry would land.
class UnzipSafetyTest : public EngineTest {
protected:
    UnzipSafetyTest() { fs::create_directories(path("outside")); }

    std::int32_t extractCrafted(const std::vector<CraftedEntry>& entries) {
        writeFile(path("in.zip"), craftedZip(entries));
        return extract("in.zip", "out", {ExtrDirNames, ExtrOverWrite});
    }
    void expectNothingOutside() {
        EXPECT_TRUE(treeOf(path("outside")).empty());
        std::vector<std::string> top;
        for (const auto& entry : fs::directory_iterator(path("")))
            top.push_back(entry.path().filename().string());
        std::sort(top.begin(), top.end());
        EXPECT_EQ(top, (std::vector<std::string>{"in.zip", "out", "outside"}));
    }
};

TEST_F(UnzipSafetyTest, NamesLeadingOutOfTheFolderAreRefused) {
    const std::vector<std::string> unsafe{"../outside/up.txt",
                                          "sub/../../outside/up2.txt",
                                          "..\\outside\\back.txt",
                                          path("outside/absolute.txt"),
                                          "\\outside\\absolute-back.txt",
                                          "//server/share/unc.txt",
                                          "\\\\server\\share\\unc-back.txt",
                                          "C:/drive.txt",
                                          "c:drive-relative.txt"};
    std::vector<CraftedEntry> entries;
    for (const std::string& name : unsafe)
        entries.push_back({name, "escaped"});
    entries.push_back(kHarmless);

    EXPECT_EQ(extractCrafted(entries), 1);
    EXPECT_EQ(treeOf(path("out")), (Tree{{"fine.txt", "fine"}}));
    expectNothingOutside();
    const auto refused = messagesWith(kRefused);
    ASSERT_EQ(refused.size(), unsafe.size());
    for (std::size_t i = 0; i < unsafe.size(); ++i)
        EXPECT_TRUE(refused[i].starts_with(unsafe[i] + ": refused, ")) << refused[i];
}

TEST_F(UnzipSafetyTest, LinksAreNeitherCreatedNorFollowed) {
    // A link planted in the folder before, as another entry or another program could.
    fs::create_directories(path("out"));
    fs::create_symlink("../outside", path("out/planted"));
    fs::create_symlink("../outside/target.txt", path("out/link-to-file"));
    writeFile(path("outside/target.txt"), "outside");

    EXPECT_EQ(extractCrafted({{"escape", "../outside", 0120777},
                              {"escape/through.txt", "escaped"},
                              {"planted/through.txt", "escaped"},
                              {"link-to-file", "replaces the link"},
                              {"pipe", "", 0010644},
                              kHarmless}),
              3);
    EXPECT_EQ(treeOf(path("outside")), (Tree{{"target.txt", "outside"}}));
    // The link entry gave no link, so its name became a plain folder; the planted link was
    // refused as a folder and replaced as a file.
    EXPECT_EQ(treeOf(path("out")), (Tree{{"escape/", ""},
                                         {"escape/through.txt", "escaped"},
                                         {"fine.txt", "fine"},
                                         {"link-to-file", "replaces the link"},
                                         {"planted", "-> ../outside"}}));
    const auto refused = messagesWith(kRefused);
    ASSERT_EQ(refused.size(), 3u);
    EXPECT_EQ(refused[0], "escape: refused, symbolic links are not created");
    EXPECT_EQ(refused[1], "planted/through.txt: refused, planted is a link or a file");
    EXPECT_EQ(refused[2], "pipe: refused, it is no file or folder");
}

TEST_F(UnzipSafetyTest, EntriesSharingTheirDataAreRefused) {
    EXPECT_EQ(extractCrafted({kHarmless,
                              {"kernel.txt", std::string(10000, 'k')},
                              {"copy1.txt", "", 0100644, 1},
                              {"copy2.txt", "", 0100644, 1}}),
              1);
    EXPECT_EQ(treeOf(path("out")), (Tree{{"fine.txt", "fine"}}));
    EXPECT_EQ(messagesWith(kRefused),
              (std::vector<std::string>{"kernel.txt: refused, its data overlap another entry's",
                                        "copy1.txt: refused, its data overlap another entry's",
                                        "copy2.txt: refused, its data overlap another entry's"}));
    expectNothingOutside();
}

TEST_F(UnzipSafetyTest, ExtractionStopsBeforeAFileThatDoesNotFit) {
    EXPECT_EQ(extractCrafted({kHarmless,
                              {"huge.bin", "small data, huge claim", 0100644, -1, 1ull << 60},
                              {"after.txt", "after"}}),
              1);
    EXPECT_EQ(treeOf(path("out")), (Tree{{"fine.txt", "fine"}}));
    ASSERT_EQ(messagesWith(kNoSpace).size(), 1u);
    EXPECT_TRUE(messagesWith(kNoSpace)[0].starts_with("huge.bin: needs 1152921504606846976 bytes"))
        << messagesWith(kNoSpace)[0];
    expectNothingOutside();
}

} // namespace
} // namespace velm::engines::test
