/*
 * Decides whether an entry is a file, folder, link or special file, and which permission bits it
 * carries. It uses the Unix mode in the external attributes when the entry was made on Unix, and
 * the DOS directory bit and the name's trailing separator otherwise.
 */
#include "engines/unzip/EntryAttributes.h"

#include <sys/stat.h>

namespace velm::engines {

namespace {

constexpr std::uint32_t kDosDirectory = 0x10;

} // namespace

EntryAttributes entryAttributes(zip_t* archive, zip_uint64_t index, const std::string& name) {
    EntryAttributes result;
    const bool folderName = !name.empty() && (name.back() == '/' || name.back() == '\\');
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // When libzip cannot give the attributes, they are taken as zero, so only the name decides.
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        attributes = 0;
    // On Unix the mode is kept in the high 16 bits of the attributes; a mode of zero falls back to
    // the DOS path.
    const std::uint32_t mode = attributes >> 16;
    if (system == ZIP_OPSYS_UNIX && mode != 0) {
        switch (mode & S_IFMT) {
        case S_IFLNK:
            result.kind = EntryKind::Link;
            break;
        case S_IFDIR:
            result.kind = EntryKind::Folder;
            break;
        case S_IFREG:
        // A regular or untyped entry whose name ends in a separator is still a folder.
        case 0:
            result.kind = folderName ? EntryKind::Folder : EntryKind::File;
            break;
        default:
            result.kind = EntryKind::Special;
        }
        // Permissions are set only when some of the 0777 bits are, so a zero mode keeps none.
        if (mode & 0777)
            result.permissions = mode & 0777;
    } else {
        result.kind =
            folderName || (attributes & kDosDirectory) ? EntryKind::Folder : EntryKind::File;
    }
    return result;
}

} // namespace velm::engines
