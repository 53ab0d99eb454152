#pragma once
// The files a scan found: full paths in the order found (or sorted, when asked), each with the
// identity of the file it named when it was found.

#include "platform/DirectoryEntries.h"

#include <string>
#include <vector>

namespace velm::tools {

struct TFoundFile {
    std::string path;
    platform::FileIdentity identity;
};

class TFilesList {
public:
    void Add(TFoundFile file);
    void Clear() { files_.clear(); }
    std::size_t Count() const { return files_.size(); }
    const TFoundFile& operator[](std::size_t index) const { return files_[index]; }
    auto begin() const { return files_.begin(); }
    auto end() const { return files_.end(); }

    // Sorted keeps the paths in order, ignoring ASCII case; switching it on sorts the list.
    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);

private:
    std::vector<TFoundFile> files_;
    bool sorted_ = false;
};

} // namespace velm::tools
