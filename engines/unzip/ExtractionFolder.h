#pragma once
// The folder an extraction writes into, and the folders beneath it, reached one name at a
// time from an open handle without following a link: whatever stands in the folder (a link
// to elsewhere, planted before or during the extraction), nothing lands outside it.

#include "engines/common/FileDescriptor.h"

#include <string>
#include <vector>

namespace velm::engines {

class ExtractionFolder {
public:
    // The current folder. Raises EntryError when it cannot be opened.
    ExtractionFolder();

    // The folder `folders` beneath, made where missing when `create`. Raises EntryError
    // (Refused) where a link or a file stands in the way, (FileError) where a folder cannot be
    // made or opened; `entry` names the entry in those messages. The descriptor stays ours and
    // is valid until the next call.
    int open(const std::vector<std::string>& folders, bool create, const std::string& entry);

    int fd() const { return root_.get(); }

private:
    FileDescriptor root_;
    // The folders the last call reached, one open descriptor per level beneath the root.
    // Entries come grouped by folder, so a walk mostly starts where the last one ended instead
    // of at the root; a folder held open stays the one reached, whatever is put at its name.
    std::vector<std::string> names_;
    std::vector<FileDescriptor> reached_;
};

} // namespace velm::engines
