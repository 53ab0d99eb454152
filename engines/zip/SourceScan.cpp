/*
 * Turns each file specification into SourceFile records: Scanner checks each spec with stat,
 * lstat, sorted folder listings and fnmatch, gathering entries into one SourceScan that take hands
 * back after all specs. scan chooses for each spec between a pattern, a folder, a regular file or
 * a skip message; addFolder and addMatches recurse through folders that look finds, and every file
 * passes addFile, which drops the archive itself, before add names it with entryNameFor.
 */
#include "engines/zip/SourceScan.h"

#include "engines/zip/EntryName.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>

namespace velm::engines {

namespace {

bool hasPattern(const std::string& name) {
    return name.find_first_of("*?[") != std::string::npos;
}

bool isHidden(const std::string& name) {
    return name.starts_with(".");
}

std::string joined(const std::string& folder, const std::string& name) {
    // An empty or "." folder gives the name alone, so files of the current folder get no "./"
    // prefix.
    if (folder.empty() || folder == ".")
        return name;
    return folder.ends_with("/") ? folder + name : folder + "/" + name;
}

// The names in a folder, sorted so that archives come out the same every time.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // A listing error ends the loop with the names read so far; a folder that cannot be opened
    // gives none.
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error), end;
         !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Scanner {
public:
    Scanner(const AddRequest& request, const std::optional<struct stat>& archive,
            EngineReport& report)
        : request_(request), archive_(archive), report_(report) {}

    void scan(std::string spec) {
        // Trailing slashes go, except on a lone "/", e.g. "docs//" becomes "docs".
        while (spec.size() > 1 && spec.ends_with("/"))
            spec.pop_back();
        const std::size_t before = result_.sources.size();
        const std::size_t slash = spec.rfind('/');
        const std::string last = slash == std::string::npos ? spec : spec.substr(slash + 1);
        struct stat info {};
        // A name with pattern characters is taken literally when something of that name exists;
        // only otherwise is it matched as a pattern.
        if (hasPattern(last) && ::stat(spec.c_str(), &info) != 0) {
            const std::string folder = slash == std::string::npos ? "" : spec.substr(0, slash + 1);
            // The pattern that means "every file" where names are read as name and extension.
            addMatches(folder, last == "*.*" ? "*" : last, request_.recurseDirs);
        } else if (::stat(spec.c_str(), &info) != 0) {
            report_.message(MessageCode::Skipped, spec + ": not found");
            return;
        } else if (S_ISDIR(info.st_mode)) {
            addFolder(spec, info);
        } else if (S_ISREG(info.st_mode)) {
            addFile(spec, info);
        } else {
            report_.message(MessageCode::Skipped, spec + ": not a file or folder");
            return;
        }
        // Counting against this spec's start means files from earlier specs cannot hide that this
        // one found nothing; files dropped as the archive or for an empty name count as nothing
        // found.
        if (result_.sources.size() == before)
            report_.message(MessageCode::Skipped, spec + ": no files found");
    }

    SourceScan take() { return std::move(result_); }

private:
    // What a name inside a named folder is: a file (a link to one too), a folder, or other.
    enum class Found { File, Folder, Other };
    Found look(const std::string& path, struct stat& info) const {
        struct stat own {};
        // lstat comes first, so a link to a folder is never seen as a Folder and is not descended.
        if (::lstat(path.c_str(), &own) != 0)
            return Found::Other;
        if (S_ISDIR(own.st_mode)) {
            info = own;
            return Found::Folder;
        }
        // Links to files are taken as the file; links to folders could lead round in circles.
        if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            return Found::File;
        return Found::Other;
    }

    void addMatches(const std::string& folder, const std::string& pattern, bool recurse) {
        for (const std::string& name : namesIn(folder)) {
            if (isHidden(name) && !request_.hiddenFiles)
                continue;
            const std::string path = joined(folder, name);
            struct stat info {};
            const Found found = look(path, info);
            // The pattern is matched against the name alone with no flags, so "*" also matches
            // names starting with "." once hidden names are allowed.
            if (found == Found::File && ::fnmatch(pattern.c_str(), name.c_str(), 0) == 0)
                addFile(path, info);
            else if (found == Found::Folder && recurse)
                addMatches(path, pattern, true);
        }
    }

    void addFolder(const std::string& path, const struct stat& info) {
        // Without recursion a folder acts like the pattern "*" inside it: its direct files only,
        // with no folder entry and no subfolders.
        if (!request_.recurseDirs) {
            addMatches(path, "*", false);
            return;
        }
        // Recorded before its contents, so deeper folders always come later in the list.
        result_.folders.push_back(path);
        // Folder entries are made only when paths are kept; with dropDirNames only files go in,
        // each under its bare name.
        if (!request_.dropDirNames)
            add(path, info, true);
        for (const std::string& name : namesIn(path)) {
            if (isHidden(name) && !request_.hiddenFiles)
                continue;
            const std::string inner = joined(path, name);
            struct stat innerInfo {};
            const Found found = look(inner, innerInfo);
            if (found == Found::File)
                addFile(inner, innerInfo);
            else if (found == Found::Folder)
                addFolder(inner, innerInfo);
        }
    }

    void addFile(const std::string& path, const struct stat& info) {
        // Comparing device and inode skips the archive under any name it is found by, a link to it
        // included.
        if (archive_ && archive_->st_dev == info.st_dev && archive_->st_ino == info.st_ino)
            return;
        add(path, info, false);
    }

    void add(const std::string& path, const struct stat& info, bool folder) {
        std::string name = entryNameFor(path, request_.dropDirNames, request_.forceDos);
        // Empty for paths of only "." and ".." parts, such as the folder "." itself; its contents
        // still get names, e.g. "a" for "./a".
        if (name.empty())
            return;
        if (folder)
            name += '/';
        result_.sources.push_back({path, name, folder, info});
    }

    const AddRequest& request_;
    const std::optional<struct stat>& archive_;
    EngineReport& report_;
    SourceScan result_;
};

} // namespace

SourceScan scanSources(const AddRequest& request, const std::optional<struct stat>& archive,
                       EngineReport& report) {
    Scanner scanner(request, archive, report);
    for (const std::string& spec : request.specs)
        scanner.scan(spec);
    return scanner.take();
}

} // namespace velm::engines
