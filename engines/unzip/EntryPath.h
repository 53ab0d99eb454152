#pragma once
// Where an entry's name says it goes, checked before anything is made: only names that stay
// inside the extraction folder pass ("zip slip" is refused).

#include <optional>
#include <string>
#include <vector>

namespace velm::engines {

struct EntryPath {
    std::vector<std::string> folders; // beneath the extraction folder, outermost first
    std::string name;                 // the file's name; empty for a folder entry
};

// "/" and "\" both separate the parts, as archives made on either kind of system mean them;
// "." and empty parts are dropped. Refused, with the reason in `refusal`: an absolute path, a
// network share ("//server/share"), a drive letter ("C:"), any ".." part, and a name left
// empty.
std::optional<EntryPath> entryPathOf(const std::string& entryName, std::string& refusal);

} // namespace velm::engines
