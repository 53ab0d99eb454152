#pragma once
// Deleting one listed file, and nothing else. Plain C++.

#include "platform/DirectoryEntries.h"

#include <optional>
#include <string>

namespace velm::platform {

// Removes the entry at `path` (not a folder). Every folder on the way is opened without
// following symbolic links, and the entry is removed relative to its opened parent, so a
// folder swapped for a link after the entry was listed cannot send the deletion elsewhere.
// With `expected`, an entry that is no longer that file is left alone. A relative path starts
// at the current folder. Returns whether the entry was removed.
bool deleteEntry(const std::string& path, const std::optional<FileIdentity>& expected);

} // namespace velm::platform
