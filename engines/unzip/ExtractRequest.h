#pragma once
// What UnzEngExec is asked to do, read from its record.

#include <string>
#include <vector>

namespace velm::engines {

struct ExtractRequest {
    std::string archive;
    std::string password;
    // Entry names or patterns (* ? [..], "*" also across "/"); none means every entry.
    std::vector<std::string> specs;
    bool testOnly = false;  // read and check every entry, write nothing
    bool update = false;    // extract what is missing or older on disk
    bool freshen = false;   // extract only what is older on disk
    bool dirNames = false;  // make the entries' folders; without, every file lands directly
    bool overwrite = false; // replace files that exist
    bool verbose = false;
};

} // namespace velm::engines
