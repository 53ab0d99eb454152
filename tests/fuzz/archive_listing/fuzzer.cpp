// The listing over arbitrary bytes: it either lists at least one entry that starts at the
// archive's offset, or shows "No valid zip entries found" once and lists nothing, or raises one
// of the listing errors after at least one entry; never anything else. Bytes in memory always
// seek where asked, so the errors of seeks that do not land (4 and 5) never come.

#include "tools/archive/ArchiveListing.h"
#include "tools/archive/MemoryArchiveSource.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace velm::tools::archive;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryArchiveSource source({data, size});
    ArchiveDirectory directory;
    int messages = 0;
    ArchiveEvents events;
    events.ShowMessage = [&](const std::string& text) {
        if (text != "No valid zip entries found")
            std::abort();
        ++messages;
    };
    bool raised = false;
    try {
        ListArchive(source, 0, directory, events);
    } catch (const ArchiveListingError& error) {
        const std::string text = error.what();
        if (text != "Error reading Zip File" && text != "Error 2 reading Zip file" &&
            text != "Error 3 reading Zip file")
            std::abort();
        raised = true;
    }

    if (messages > 1 || (messages == 1 && raised))
        std::abort();
    if (messages == 1) {
        if (!directory.Entries.empty() || directory.ArchiveOffset != 0)
            std::abort();
        return 0;
    }
    if (directory.Entries.empty())
        std::abort();
    const auto offset = static_cast<std::size_t>(directory.ArchiveOffset);
    if (directory.ArchiveOffset < 0 || offset + 30 > size ||
        std::memcmp(data + offset, "PK\x03\x04", 4) != 0)
        std::abort();
    for (const ZipDirEntry& entry : directory.Entries) {
        if (entry.FileName.size() != entry.FileNameLength)
            std::abort();
    }
    return 0;
}
