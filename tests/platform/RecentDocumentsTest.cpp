/*
 * Tests where the list of recently used documents lives and how clearRecentDocuments empties it.
 * Clearing rewrites the file as an XBEL list with no bookmarks and keeps its permission bits. A
 * missing file or folder is left missing, and a folder in the file's place raises a FileError
 * naming the path.
 */
#include "platform/RecentDocuments.h"

#include "platform/FileError.h"
#include "support/ExpectError.h"
#include "support/FileContents.h"
#include "support/ScopedEnvironment.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace velm::platform {
namespace {

namespace fs = std::filesystem;
using test::TempTree;

// A list of two bookmarks, one with full metadata and one bare, which clearing must both remove.
constexpr const char* kTwoBookmarks = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info"
>
  <bookmark href="file:///home/ann/letter.odt" added="2024-05-01T10:00:00Z" modified="2024-05-01T10:00:00Z" visited="2024-05-01T10:00:00Z">
    <info><metadata owner="http://freedesktop.org">
      <mime:mime-type type="application/vnd.oasis.opendocument.text"/>
      <bookmark:applications><bookmark:application name="Writer" exec="&apos;writer %u&apos;" modified="2024-05-01T10:00:00Z" count="1"/></bookmark:applications>
    </metadata></info>
  </bookmark>
  <bookmark href="file:///home/ann/photo.png" added="2024-05-02T10:00:00Z" modified="2024-05-02T10:00:00Z" visited="2024-05-02T10:00:00Z"/>
</xbel>
)";

// The exact bytes expected after clearing, compared in full rather than parsed.
constexpr const char* kEmptyList =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xbel version=\"1.0\" "
    "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\" "
    "xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
    "</xbel>\n";

TEST(RecentDocumentsTest, TheListLivesInTheDataHome) {
    test::ScopedEnvironment env;
    // With XDG_DATA_HOME unset, the list goes under HOME's .local/share; once it is set, the list
    // goes directly in it.
    env.set("HOME", "/home/ann").set("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(recentDocumentsFile(), fs::path("/home/ann/.local/share/recently-used.xbel"));
    env.set("XDG_DATA_HOME", "/data");
    EXPECT_EQ(recentDocumentsFile(), fs::path("/data/recently-used.xbel"));
}

TEST(RecentDocumentsTest, ClearingLeavesAnEmptyListWithTheFilesMode) {
    TempTree tree;
    const auto file = tree.path("recently-used.xbel");
    std::ofstream(file) << kTwoBookmarks;
    // The mode is one other than a new file's usual default, so keeping it is really tested.
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);

    clearRecentDocuments(file);

    EXPECT_EQ(test::fileContents(file), kEmptyList);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file
    // type.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    // The well-formedness check runs only when xmllint is installed, which command -v reports
    // through its exit status.
    if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
        const std::string check = "xmllint --noout '" + file + "'";
        EXPECT_EQ(std::system(check.c_str()), 0) << "not well-formed: " << test::fileContents(file);
    }
}

TEST(RecentDocumentsTest, NoListStaysNoList) {
    TempTree tree;
    clearRecentDocuments(tree.root() / "recently-used.xbel");
    clearRecentDocuments(tree.root() / "missing" / "recently-used.xbel");
    // Clearing creates neither the file nor its missing parent folder.
    EXPECT_TRUE(fs::is_empty(tree.root()));
}

TEST(RecentDocumentsTest, AFolderInItsPlaceIsReported) {
    TempTree tree;
    const auto folder = tree.folder("recently-used.xbel");
    test::expectError<FileError>([&] { clearRecentDocuments(folder); },
                                 "Cannot create file " + folder);
}

} // namespace
} // namespace velm::platform
