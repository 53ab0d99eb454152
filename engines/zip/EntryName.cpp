/*
 * Turns a path on disk into the name of an archive entry: the path is split on "/", its empty, "."
 * and ".." parts are dropped, only the last part is kept when asked, and each part is optionally
 * made a DOS name. dosName trims leading dots, splits at the last dot, maps every character
 * through dosCharacters and cuts the base to eight and the extension to three.
 */
#include "engines/zip/EntryName.h"

#include <cctype>
#include <cstring>
#include <sstream>
#include <vector>

namespace velm::engines {

namespace {

std::vector<std::string> meaningfulParts(const std::string& path) {
    std::vector<std::string> parts;
    std::istringstream in(path);
    for (std::string part; std::getline(in, part, '/');) {
        if (!part.empty() && part != "." && part != "..")
            parts.push_back(part);
    }
    return parts;
}

std::string dosCharacters(const std::string& text) {
    static constexpr const char* allowed = "!#$%&'()-@^_`{}~";
    std::string result;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The byte < 0x80 test sends bytes past ASCII to the "_" branch whatever the locale's
        // isalnum says, so only ASCII letters and digits are upper-cased.
        if (std::isalnum(byte) && byte < 0x80)
            result += static_cast<char>(std::toupper(byte));
        else if (byte != 0 && std::strchr(allowed, c))
            result += c;
        else
            result += '_';
    }
    return result;
}

} // namespace

std::string dosName(const std::string& name) {
    const std::size_t start = name.find_first_not_of('.');
    const std::string bare = start == std::string::npos ? "" : name.substr(start);
    // Example: "..tar.gz" gives bare "tar.gz", dot 3, base "TAR" and extension "GZ", so "TAR.GZ";
    // with no dot, substr(0, npos) takes the whole name as the base.
    const std::size_t dot = bare.rfind('.');
    std::string base = dosCharacters(bare.substr(0, dot)).substr(0, 8);
    const std::string extension =
        dot == std::string::npos ? "" : dosCharacters(bare.substr(dot + 1)).substr(0, 3);
    // Reached only when the name is empty or all dots, e.g. "..." gives "_", so no part of a DOS
    // entry name is empty.
    if (base.empty())
        base.push_back('_'); // assigning a literal here trips a false -Wrestrict in GCC 12
    return extension.empty() ? base : base + "." + extension;
}

std::string entryNameFor(const std::string& path, bool dropDirNames, bool forceDos) {
    std::vector<std::string> parts = meaningfulParts(path);
    // Keeps the last part, e.g. "docs/a/readme.txt" becomes "readme.txt"; a path of only "." and
    // ".." parts yields an empty name.
    if (dropDirNames && parts.size() > 1)
        parts.erase(parts.begin(), parts.end() - 1);
    std::string name;
    for (const std::string& part : parts) {
        if (!name.empty())
            name += '/';
        name += forceDos ? dosName(part) : part;
    }
    return name;
}

} // namespace velm::engines
