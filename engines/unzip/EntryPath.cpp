/*
 * Splits an entry name on either separator, drops "." and empty parts, and refuses names that
 * could leave the extraction folder or name nothing. A trailing separator makes the entry a
 * folder, with an empty name.
 */
#include "engines/unzip/EntryPath.h"

#include <cctype>

namespace velm::engines {

namespace {

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

} // namespace

std::optional<EntryPath> entryPathOf(const std::string& entryName, std::string& refusal) {
    // The network-share test must come before the absolute-path test, since "//" also starts with
    // a separator.
    if (entryName.size() >= 2 && isSeparator(entryName[0]) && isSeparator(entryName[1])) {
        refusal = "it names a network share";
        return std::nullopt;
    }
    if (!entryName.empty() && isSeparator(entryName[0])) {
        refusal = "its path is absolute";
        return std::nullopt;
    }
    // Any name starting with a letter and a colon is refused, "C:foo" as well as "C:\foo".
    if (entryName.size() >= 2 && entryName[1] == ':' &&
        std::isalpha(static_cast<unsigned char>(entryName[0]))) {
        refusal = "it names a drive";
        return std::nullopt;
    }
    std::vector<std::string> parts;
    std::string part;
    // Running one past the end treats the end of the name as a final separator, so the last part
    // is handled too.
    for (std::size_t i = 0; i <= entryName.size(); ++i) {
        if (i < entryName.size() && !isSeparator(entryName[i])) {
            part += entryName[i];
            continue;
        }
        if (part == "..") {
            refusal = "its path leads out of the folder (\"..\")";
            return std::nullopt;
        }
        // "a//./b" gives the parts "a" and "b".
        if (!part.empty() && part != ".")
            parts.push_back(part);
        part.clear();
    }
    if (parts.empty()) {
        refusal = "it names no file or folder";
        return std::nullopt;
    }
    EntryPath path;
    // For "a/b/", both parts become folders and the name stays empty. For "a/b", "b" becomes the
    // name.
    const bool folder = isSeparator(entryName.back());
    if (!folder) {
        path.name = parts.back();
        parts.pop_back();
    }
    path.folders = std::move(parts);
    return path;
}

} // namespace velm::engines
