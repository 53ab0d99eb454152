#pragma once
// What kind of thing an entry is, and the permissions it brings, from the attributes the
// archive keeps for it.

#include <zip.h>

#include <cstdint>
#include <optional>
#include <string>

namespace velm::engines {

enum class EntryKind { File, Folder, Link, Special };

struct EntryAttributes {
    EntryKind kind = EntryKind::File;
    // The permission bits an archive made on a Unix system keeps; none from other systems.
    std::optional<std::uint32_t> permissions;
};

EntryAttributes entryAttributes(zip_t* archive, zip_uint64_t index, const std::string& name);

} // namespace velm::engines
