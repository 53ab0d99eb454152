#pragma once
// Finding the files an add takes from its file specifications.

#include "engines/common/EngineReport.h"
#include "engines/zip/AddRequest.h"

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

namespace velm::engines {

struct SourceFile {
    std::string path;      // as found on disk, relative to the current folder or absolute
    std::string entryName; // the name it gets in the archive ("/" ends a folder's)
    bool folder = false;
    struct stat info {}; // of the file (a link is followed) when it was found
};

struct SourceScan {
    std::vector<SourceFile> sources;
    // The folders a whole-folder specification went through, deepest last: what a move
    // removes once they are empty.
    std::vector<std::string> folders;
};

// Expands every specification: a file is taken as named (even a hidden one); a folder gives
// the files directly in it, or with recursion everything beneath it and the folders
// themselves when folder names are kept; a pattern gives the matching files of its folder,
// and with recursion of every folder beneath. Hidden names (starting with ".") that folders
// and patterns find are left out unless asked for, links to folders are not followed, and
// neither `archive` (the file written) nor anything but regular files and folders is taken.
// Reports what matched nothing.
SourceScan scanSources(const AddRequest& request, const std::optional<struct stat>& archive,
                       EngineReport& report);

} // namespace velm::engines
