#pragma once
// The desktop's list of recently used documents, which file dialogs and launchers share.
// Plain C++.

#include <filesystem>

namespace velm::platform {

// $XDG_DATA_HOME/recently-used.xbel (default ~/.local/share); empty without a home.
std::filesystem::path recentDocumentsFile();

// Replaces the list in `file` by an empty one through the atomic file writer (raising its
// FileError), so readers never see a half-written list and the file keeps its permissions.
// Where there is no list, nothing is created.
void clearRecentDocuments(const std::filesystem::path& file);

} // namespace velm::platform
