/*
 * Keeps found files in a vector, either in the order they were added or sorted by pathBefore,
 * which ignores ASCII case and breaks ties by plain byte order.
 */
#include "tools/cleaner/FilesList.h"

#include <algorithm>

namespace velm::tools {

namespace {

bool pathBefore(const TFoundFile& a, const TFoundFile& b) {
    const auto fold = [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    };
    const bool folded =
        std::lexicographical_compare(a.path.begin(), a.path.end(), b.path.begin(), b.path.end(),
                                     [&](char x, char y) { return fold(x) < fold(y); });
    if (folded)
        return true;
    const bool foldedAfter =
        std::lexicographical_compare(b.path.begin(), b.path.end(), a.path.begin(), a.path.end(),
                                     [&](char x, char y) { return fold(x) < fold(y); });
    // "A/x" and "a/x" fold equal, so byte order decides: 'A' is 65 and 'a' is 97, so "A/x" comes
    // first.
    return !foldedAfter && a.path < b.path; // same but for case: a fixed order all the same
}

} // namespace

void TFilesList::Add(TFoundFile file) {
    // upper_bound keeps the list sorted with a single insertion.
    if (sorted_)
        files_.insert(std::upper_bound(files_.begin(), files_.end(), file, pathBefore),
                      std::move(file));
    else
        files_.push_back(std::move(file));
}

void TFilesList::SetSorted(bool sorted) {
    if (sorted && !sorted_)
        std::stable_sort(files_.begin(), files_.end(), pathBefore);
    sorted_ = sorted;
}

} // namespace velm::tools
