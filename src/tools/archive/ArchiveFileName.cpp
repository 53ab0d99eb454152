/*
 * Splits off file extensions, replaces them and tests for regular files. The search for the
 * extension's dot stops at the last slash, so a dot in a folder name is never taken.
 */
#include "tools/archive/ArchiveFileName.h"

#include <sys/stat.h>

#include <algorithm>

namespace velm::tools::archive {

namespace {

// Where the extension starts, or npos.
std::string::size_type extensionStart(const std::string& name) {
    const auto dot = name.find_last_of("./");
    // For "dir.v2/readme" the last of '.' or '/' is the slash, so there is no extension; for
    // "a/b.zip" it is the dot at index 3.
    return dot != std::string::npos && name[dot] == '.' ? dot : std::string::npos;
}

} // namespace

std::string upperCaseExtension(const std::string& name) {
    const auto start = extensionStart(name);
    std::string extension = start == std::string::npos ? "" : name.substr(start);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return extension;
}

std::string changeFileExtension(const std::string& name, const std::string& extension) {
    // With npos, substr keeps the whole name, so the extension is appended.
    return name.substr(0, extensionStart(name)) + extension;
}

bool fileExists(const std::string& name) {
    struct stat info {};
    return !name.empty() && ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace velm::tools::archive
