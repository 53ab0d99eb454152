#pragma once
// What ZipEngExec is asked to do, read from its record.

#include <cstdint>
#include <string>
#include <vector>

namespace velm::engines {

struct AddRequest {
    std::string archive;
    std::string password;
    // Files, folders, or patterns (* ? [..]) in their last part.
    std::vector<std::string> specs;
    bool encrypt = false;     // AES-256 with the password
    bool hiddenFiles = false; // take names starting with "." that patterns and folders find
    int level = 9;            // 0 stores, 1 to 9 deflate
    bool dropDirNames = false;
    bool recurseDirs = false;
    bool forceDos = false; // 8.3 upper-case names, marked as made on DOS
    bool move = false;     // delete the sources once the archive is written
    bool update = false;   // add new files and those newer than their entries
    bool freshen = false;  // replace only entries whose files are newer
    bool zipTime = false;  // the archive's time becomes its newest entry's
    bool verbose = false;
};

} // namespace velm::engines
