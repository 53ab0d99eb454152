#include "tools/cipher/FileCipher.h"
#include "CipherTestSupport.h"
#include "support/ExpectError.h"
#include "support/OrdinaryUser.h"
#include "support/TempTree.h"
#include "tools/cipher/AutokeyCipher.h"
#include "tools/cipher/CipherFileError.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace velm::tools::cipher {
namespace {

namespace fs = std::filesystem;
using test::randomBytes;

class FileCipherTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velm-cipher-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    void write(const std::string& name, const std::string& content) const {
        std::ofstream(path(name), std::ios::binary) << content;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Names in the folder, so that a leftover temporary file shows.
    std::vector<std::string> names(const std::string& folder = "") const {
        std::vector<std::string> result;
        for (const auto& entry : fs::directory_iterator(dir / folder))
            result.push_back(entry.path().filename().string());
        std::sort(result.begin(), result.end());
        return result;
    }
    void expectFailure(const std::function<void()>& action, const std::string& message,
                       std::source_location where = std::source_location::current()) {
        velm::test::expectError<CipherFileError>(action, message, where);
    }

    fs::path dir;
};

// Sizes past the streaming block (2 MiB) catch a register not carried across blocks.
TEST_F(FileCipherTest, FileFormGivesTheBytesOfTheTextForm) {
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{(4 << 20) + 3}}) {
        const std::string plain = randomBytes(size, static_cast<std::uint32_t>(size));
        write("plain", plain);
        EncryptFileTo(path("plain"), path("cipher"), 30586);
        EXPECT_TRUE(read("cipher") == EncryptText(plain, 30586)) << size; // no 4 MiB diff
        DecryptFileTo(path("cipher"), path("back"), 30586);
        EXPECT_TRUE(read("back") == plain) << size;
        EXPECT_EQ(names(), (std::vector<std::string>{"back", "cipher", "plain"}));
    }
}

TEST_F(FileCipherTest, DestinationEqualToSourceIsReplacedByTheCompleteResult) {
    const std::string plain = randomBytes(100000, 3);
    write("data", plain);
    EncryptFileTo(path("data"), path("data"), 7);
    EXPECT_EQ(read("data"), EncryptText(plain, 7));
    EXPECT_TRUE(sameFile(path("data"), path("data")));

    // Through a symbolic link the file it names is replaced and the link stays a link.
    fs::create_symlink(path("data"), path("link"));
    DecryptFileTo(path("data"), path("link"), 7);
    EXPECT_EQ(read("data"), plain);
    EXPECT_TRUE(fs::is_symlink(path("link")));
    EXPECT_TRUE(sameFile(path("data"), path("link")));
}

// In a folder the user may not write the destination is overwritten in place. With the source
// as destination that is still safe, because the stream reads every block before it writes it.
TEST_F(FileCipherTest, SourceAsDestinationInAFolderWithoutWriteAccessIsReplaced) {
    fs::permissions(dir, fs::perms(0755)); // open to the ordinary user root acts as below
    const std::string folder = path("locked"), data = folder + "/data";
    fs::create_directory(folder);
    const std::string plain = randomBytes((5 << 20) + 7, 4); // several blocks
    write("locked/data", plain);
    ::chmod(data.c_str(), 0666);
    const velm::test::LockedFolder locked(folder);
    const velm::test::AsOrdinaryUser ordinary; // root passes every permission check
    if (!locked.refusesNewFiles())
        GTEST_SKIP() << "this process may create files in any folder";

    EncryptFileTo(data, data, 9);
    EXPECT_TRUE(read("locked/data") == EncryptText(plain, 9)); // no megabyte diffs
    DecryptFileTo(data, data, 9);
    EXPECT_TRUE(read("locked/data") == plain);
    EXPECT_EQ(names("locked"), std::vector<std::string>{"data"});
}

// Which destinations the writer refuses is its own affair (tests/platform); here its refusal
// reaches the caller as it is.
TEST_F(FileCipherTest, FailuresLeaveEveryFileAsItWas) {
    write("source", "secret");
    write("old", "previous contents");
    fs::create_directory(dir / "folder");

    expectFailure([&] { EncryptFileTo(path("missing"), path("old"), 1); },
                  "Cannot open file " + path("missing"));
    expectFailure([&] { DecryptFileTo(path("folder"), path("old"), 1); },
                  "Cannot open file " + path("folder"));
    expectFailure([&] { EncryptFileTo(path("source"), path("no/such/file"), 1); },
                  "Cannot create file " + path("no/such/file"));
    expectFailure([&] { EncryptFileTo(path("source"), path("folder"), 1); },
                  "Cannot create file " + path("folder"));

    EXPECT_EQ(read("source"), "secret");
    EXPECT_EQ(read("old"), "previous contents");
    EXPECT_EQ(names(), (std::vector<std::string>{"folder", "old", "source"}));
}

// A full disk, made by a file size limit: the write fails part-way through the result.
TEST_F(FileCipherTest, WriteFailureLeavesTheOldDestinationAndNoPartialFile) {
    write("source", randomBytes(3 << 20, 1));
    write("old", "previous contents");
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    limited.rlim_cur = 1 << 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    expectFailure([&] { EncryptFileTo(path("source"), path("old"), 1); },
                  "Cannot write file " + path("old"));
    expectFailure([&] { DecryptFileTo(path("source"), path("source"), 1); },
                  "Cannot write file " + path("source"));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(read("old"), "previous contents");
    EXPECT_EQ(read("source"), randomBytes(3 << 20, 1));
    EXPECT_EQ(names(), (std::vector<std::string>{"old", "source"}));
}

} // namespace
} // namespace velm::tools::cipher
