#include "platform/RecentDocuments.h"

#include "platform/AtomicFileWriter.h"
#include "platform/XdgDirs.h"

#include <cstdint>
#include <string_view>

namespace velm::platform {

namespace fs = std::filesystem;

namespace {

// A valid bookmark list without bookmarks: readers that find a file expect one they can parse.
constexpr std::string_view kEmptyList =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xbel version=\"1.0\" xmlns:bookmark=\"http://www.freedesktop.org/standards/"
    "desktop-bookmarks\" xmlns:mime=\"http://www.freedesktop.org/standards/"
    "shared-mime-info\">\n"
    "</xbel>\n";

} // namespace

fs::path recentDocumentsFile() {
    const fs::path data = XdgDirs::fromEnvironment().dataHome;
    return data.empty() ? data : data / "recently-used.xbel";
}

void clearRecentDocuments(const fs::path& file) {
    std::error_code error;
    // Anything but a plain "not there" (a folder, an unreadable parent) is the writer's to
    // report.
    if (fs::status(file, error).type() == fs::file_type::not_found)
        return;
    AtomicFileWriter writer(file.string());
    writer.write(reinterpret_cast<const std::uint8_t*>(kEmptyList.data()), kEmptyList.size());
    writer.commit();
}

} // namespace velm::platform
