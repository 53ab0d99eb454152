/*
 * Reads desktop entries and the desktop's MIME-type associations straight from their text files.
 * forEachKey is the one line parser under all of it. parseDesktopEntry and readDesktopEntry fill a
 * DesktopEntry from its [Desktop Entry] group, and findDesktopEntry turns an id into a file
 * through applicationFolders and locateId. defaultApplicationFor walks the mimeapps.list files in
 * order, then the collected added associations, then idsListingType per applications folder,
 * filtering each candidate through isLaunchable. execArguments splits an Exec line with splitExec
 * and expands its field codes; isLaunchable and findDesktopEntryForProgram call it with no files
 * to learn the program, then look it up with findOnPath.
 */
#include "platform/DesktopEntry.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

namespace velm::platform {

namespace {

namespace fs = std::filesystem;

// Returns the whole file, or none when the path is not a regular file or cannot be opened. Binary
// mode leaves a "\r" before each "\n", which forEachKey strips itself.
std::optional<std::string> readText(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Only spaces and tabs count as blanks. A trailing "\r" is kept here so that forEachKey can still
// see it at the line's end.
std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t';
    };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Calls visit(group, key, value) for every "key=value" line of a desktop-style key file
// (desktop entries, mimeapps.list, mimeinfo.cache). Blanks around "=" do not count; comments,
// blank lines and lines before the first group are skipped.
template <class Visit> void forEachKey(std::string_view text, Visit&& visit) {
    std::string_view group;
    bool inGroup = false;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = trimmed(text.substr(0, newline));
        // On the last line there is no newline, so npos consumes the rest of the text and ends the
        // loop.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        // For a CRLF line the "\r" survives the first trim. It is cut off here and the blanks
        // before it are trimmed again.
        if (!line.empty() && line.back() == '\r')
            line = trimmed(line.substr(0, line.size() - 1));
        if (line.empty() || line.front() == '#')
            continue;
        // A bracketed line starts a new group with the brackets dropped: "[Desktop Entry]" gives
        // "Desktop Entry". A line of just "[" has ']' at neither end, so it is not a header.
        if (line.front() == '[' && line.back() == ']') {
            group = line.substr(1, line.size() - 2);
            inGroup = true;
            continue;
        }
        const std::size_t equals = line.find('=');
        // Lines before the first header and lines without "=" are ignored. Only the first "="
        // splits, so "Name = a=b" gives key "Name" and value "a=b".
        if (!inGroup || equals == std::string_view::npos)
            continue;
        visit(group, trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
    }
}

// A backslash as the very last character is kept as it is. Escapes it does not know are kept as
// both characters. For example, "a\sb" becomes "a b", while "\%" stays "\%" for splitExec to deal
// with.
std::string unescaped(std::string_view value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        switch (value[i + 1]) {
        case 's':
            text += ' ';
            break;
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        case 'r':
            text += '\r';
            break;
        case '\\':
            text += '\\';
            break;
        default: // not an escape of a string: kept for the Exec line's own quoting
            text += value[i];
            text += value[i + 1];
        }
        // Skips the escape's second character, which the switch has already handled.
        ++i;
    }
    return text;
}

// Splits on ";" but not on "\;"; empty items (the usual trailing ";") are dropped.
std::vector<std::string> listValue(std::string_view value) {
    std::vector<std::string> items;
    std::string item;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Every escape except "\;" is copied through as two characters, and unescaped decodes it
        // once the item is complete. So "\\;" is an escaped backslash followed by a real
        // separator. "a\;b;c;" gives the items "a;b" and "c".
        if (value[i] == '\\' && i + 1 < value.size()) {
            if (value[i + 1] == ';') {
                item += ';';
            } else {
                item += value.substr(i, 2);
            }
            ++i;
        } else if (value[i] == ';') {
            // Consecutive separators produce no item, so "a;;b" gives two items.
            if (!item.empty())
                items.push_back(unescaped(item));
            item.clear();
        } else {
            item += value[i];
        }
    }
    if (!item.empty())
        items.push_back(unescaped(item));
    return items;
}

// The file of a desktop file id under one applications folder. The id's "-" may separate
// subfolders, so each dash that leads into an existing subfolder is tried too.
std::optional<fs::path> locateId(const fs::path& folder, std::string_view id) {
    std::error_code ec;
    // The id as a plain file name is tried first. For "kde4-kate.desktop", a miss here tries
    // kde4/kate.desktop. Recursion lets later dashes descend further.
    const fs::path file = folder / std::string(id);
    if (fs::is_regular_file(file, ec))
        return file;
    for (std::size_t dash = id.find('-'); dash != std::string_view::npos;
         dash = id.find('-', dash + 1)) {
        const std::string_view name = id.substr(0, dash);
        // These names would leave the folder instead of entering a subfolder below it.
        if (name == "." || name == "..")
            continue;
        const fs::path sub = folder / std::string(name);
        if (!fs::is_directory(sub, ec))
            continue;
        if (std::optional<fs::path> found = locateId(sub, id.substr(dash + 1)))
            return found;
    }
    return std::nullopt;
}

// The data home comes first, then each data folder in its given order, and this order is the
// precedence every lookup uses. An empty data home is left out.
std::vector<fs::path> applicationFolders(const XdgDirs& dirs) {
    std::vector<fs::path> folders;
    if (!dirs.dataHome.empty())
        folders.push_back(dirs.dataHome / "applications");
    for (const fs::path& dir : dirs.dataDirs)
        folders.push_back(dir / "applications");
    return folders;
}

// The desktop entries under an applications folder as (id, file), sorted by id so that the
// choice among them does not depend on the order of the folder.
std::vector<std::pair<std::string, fs::path>> entriesIn(const fs::path& folder) {
    std::vector<std::pair<std::string, fs::path>> entries;
    std::error_code ec;
    // A folder that cannot be opened (for example, a missing one) gives an empty list. An error in
    // the middle of the walk ends it, keeping the entries found so far.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& file = it->path();
        std::error_code notFile; // a broken link is passed over, not the end of the walk
        if (file.extension() != ".desktop" || !it->is_regular_file(notFile))
            continue;
        // The id is the path relative to the folder with "/" replaced by "-". kde4/kate.desktop
        // gives "kde4-kate.desktop", the form that locateId undoes.
        std::string id = file.lexically_relative(folder).generic_string();
        std::replace(id.begin(), id.end(), '/', '-');
        entries.emplace_back(std::move(id), file);
    }
    // Pairs sort by id first, and the file path only breaks ties.
    std::sort(entries.begin(), entries.end());
    return entries;
}

bool contains(const std::vector<std::string>& list, std::string_view item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

struct MimeAppsFile {
    fs::path file;
    // For these files, readMimeApps reads only the [Default Applications] group.
    bool desktopSpecific; // may only name defaults
};

// The mimeapps.list files, most important first: per folder, each current desktop's own file,
// then the common one; the folders are the user's and the system's settings, then (kept for
// older desktops) the user's and the system's applications folders.
std::vector<MimeAppsFile> mimeAppsFiles(const XdgDirs& dirs) {
    // For desktops {"gnome"}, each folder yields "gnome-mimeapps.list" and then "mimeapps.list".
    const std::vector<std::string> desktops = dirs.lowercaseDesktops();
    std::vector<fs::path> folders;
    if (!dirs.configHome.empty())
        folders.push_back(dirs.configHome);
    folders.insert(folders.end(), dirs.configDirs.begin(), dirs.configDirs.end());
    for (const fs::path& folder : applicationFolders(dirs))
        folders.push_back(folder);
    std::vector<MimeAppsFile> files;
    for (const fs::path& folder : folders) {
        for (const std::string& desktop : desktops)
            files.push_back({folder / (desktop + "-mimeapps.list"), true});
        files.push_back({folder / "mimeapps.list", false});
    }
    return files;
}

// One file's lists of desktop file ids for one MIME type.
struct MimeAppsLists {
    std::vector<std::string> defaults;
    std::vector<std::string> added;
    std::vector<std::string> removed;
};

// A missing or unreadable file gives three empty lists. When a key appears twice in one group, the
// later line's list replaces the earlier one.
MimeAppsLists readMimeApps(const MimeAppsFile& file, std::string_view mimeType) {
    MimeAppsLists lists;
    const std::optional<std::string> text = readText(file.file);
    if (!text)
        return lists;
    forEachKey(*text, [&](std::string_view group, std::string_view key, std::string_view value) {
        if (key != mimeType)
            return;
        // Added and removed associations are ignored in desktop-specific files; only the common
        // file of a folder may carry them.
        if (group == "Default Applications")
            lists.defaults = listValue(value);
        else if (group == "Added Associations" && !file.desktopSpecific)
            lists.added = listValue(value);
        else if (group == "Removed Associations" && !file.desktopSpecific)
            lists.removed = listValue(value);
    });
    return lists;
}

// The ids an applications folder associates with the type: its mimeinfo.cache first, then its
// entries that list the type (the cache may be stale or missing).
std::vector<std::string> idsListingType(const fs::path& folder, std::string_view mimeType) {
    std::vector<std::string> ids;
    // The cache's ids come first, in the cache's order. A repeated key in it keeps the last line's
    // list.
    if (const std::optional<std::string> cache = readText(folder / "mimeinfo.cache")) {
        forEachKey(*cache,
                   [&](std::string_view group, std::string_view key, std::string_view value) {
                       if (group == "MIME Cache" && key == mimeType)
                           ids = listValue(value);
                   });
    }
    // After the cache, each entry file not already named is read in id order. It is appended when
    // its own MimeType list contains the type.
    for (const auto& [id, file] : entriesIn(folder)) {
        if (contains(ids, id))
            continue;
        const std::optional<DesktopEntry> entry = readDesktopEntry(file);
        if (entry && contains(entry->mimeTypes, mimeType))
            ids.push_back(id);
    }
    return ids;
}

} // namespace

DesktopEntry parseDesktopEntry(std::string_view text) {
    DesktopEntry entry;
    // The keys are views into text, which outlives this call, so storing them here is sound. The
    // set is only consulted for [Desktop Entry] keys, because the group test runs first.
    std::set<std::string_view> seen; // a repeated key keeps its first value
    forEachKey(text, [&](std::string_view group, std::string_view key, std::string_view value) {
        if (group != "Desktop Entry" || !seen.insert(key).second)
            return;
        const auto setString = [&](std::string& field) {
            field = unescaped(value);
        };
        const auto flag = [&](bool& field) {
            // Only the exact word "true" sets a flag; "True" or "1" leave it false.
            field = value == "true";
        };
        if (key == "Type")
            setString(entry.type);
        else if (key == "Name")
            setString(entry.name);
        else if (key == "Exec")
            setString(entry.exec);
        else if (key == "TryExec")
            setString(entry.tryExec);
        else if (key == "Icon")
            setString(entry.icon);
        else if (key == "Path")
            setString(entry.path);
        else if (key == "NoDisplay")
            flag(entry.noDisplay);
        else if (key == "Hidden")
            flag(entry.hidden);
        else if (key == "Terminal")
            flag(entry.terminal);
        else if (key == "MimeType")
            entry.mimeTypes = listValue(value);
        else if (key == "Categories")
            entry.categories = listValue(value);
    });
    return entry;
}

std::optional<DesktopEntry> readDesktopEntry(const fs::path& file) {
    const std::optional<std::string> text = readText(file);
    if (!text)
        return std::nullopt;
    DesktopEntry entry = parseDesktopEntry(*text);
    // The file is set after parsing, which is why text parsed on its own keeps an empty file.
    entry.file = file;
    return entry;
}

std::optional<DesktopEntry> findDesktopEntry(std::string_view desktopFileId, const XdgDirs& dirs) {
    // An id names a file below the applications folders, never one elsewhere.
    if (desktopFileId.empty() || desktopFileId.find('/') != std::string_view::npos)
        return std::nullopt;
    for (const fs::path& folder : applicationFolders(dirs)) {
        // If an id's file exists but cannot be read, the next folder is tried rather than giving
        // up.
        if (const std::optional<fs::path> file = locateId(folder, desktopFileId)) {
            if (std::optional<DesktopEntry> entry = readDesktopEntry(*file))
                return entry;
        }
    }
    return std::nullopt;
}

bool isLaunchable(const DesktopEntry& entry, const ProgramSearch& search) {
    // A deleted entry, a non-application or a terminal program is rejected before any PATH lookup
    // takes place.
    if (entry.type != "Application" || entry.hidden || entry.terminal)
        return false;
    if (!entry.tryExec.empty() && findOnPath(entry.tryExec, search).empty())
        return false;
    // Expanding with no files yields the program as its first word. An empty or unclosed Exec line
    // gives no words and so counts as not launchable.
    const std::vector<std::string> args = execArguments(entry, {});
    return !args.empty() && !findOnPath(args.front(), search).empty();
}

std::optional<DesktopEntry> defaultApplicationFor(std::string_view mimeType,
                                                  const ProgramSearch& search) {
    // Removals apply to the files after the one that makes them, as added associations do.
    std::vector<std::string> removed;
    // Holds the [Added Associations] ids in file order, minus any that a more important file had
    // already removed.
    std::vector<std::string> associated;
    // Checks the removals collected so far at the time of the call. So a file's defaults are only
    // filtered by the removals of the files before it.
    const auto launchable = [&](const std::string& id) -> std::optional<DesktopEntry> {
        if (contains(removed, id))
            return std::nullopt;
        std::optional<DesktopEntry> entry = findDesktopEntry(id, search.xdg);
        if (!entry || !isLaunchable(*entry, search))
            return std::nullopt;
        return entry;
    };
    for (const MimeAppsFile& file : mimeAppsFiles(search.xdg)) {
        MimeAppsLists lists = readMimeApps(file, mimeType);
        // The first launchable default returns at once, before any less important file is read.
        for (const std::string& id : lists.defaults) {
            if (std::optional<DesktopEntry> entry = launchable(id))
                return entry;
        }
        // The ids are moved out because this file's lists are dropped after this pass of the loop.
        for (std::string& id : lists.added) {
            if (!contains(removed, id))
                associated.push_back(std::move(id));
        }
        // Removals are added after this file's own additions have been taken, so they affect only
        // the files after it.
        removed.insert(removed.end(), lists.removed.begin(), lists.removed.end());
    }
    // By now removed holds every file's removals, so launchable drops an id that any file removed.
    for (const std::string& id : associated) {
        if (std::optional<DesktopEntry> entry = launchable(id))
            return entry;
    }
    // This is the last resort: each applications folder in precedence order, with the cache ids
    // first within a folder.
    for (const fs::path& folder : applicationFolders(search.xdg)) {
        for (const std::string& id : idsListingType(folder, mimeType)) {
            std::optional<DesktopEntry> entry = launchable(id);
            // The entry an id stands for may be another folder's, which need not list the type.
            if (entry && contains(entry->mimeTypes, mimeType))
                return entry;
        }
    }
    return std::nullopt;
}

std::optional<DesktopEntry> findDesktopEntryForProgram(const fs::path& program,
                                                       const ProgramSearch& search) {
    // The set spans all folders, so an id in the data home hides an entry with the same id in the
    // data folders.
    std::set<std::string> seen; // an id stands for its first entry only
    std::optional<DesktopEntry> sameName;
    for (const fs::path& folder : applicationFolders(search.xdg)) {
        for (const auto& [id, file] : entriesIn(folder)) {
            if (!seen.insert(id).second)
                continue;
            std::optional<DesktopEntry> entry = readDesktopEntry(file);
            if (!entry || entry->type != "Application" || entry->hidden)
                continue;
            const std::vector<std::string> args = execArguments(*entry, {});
            if (args.empty())
                continue;
            std::error_code ec;
            const fs::path found = findOnPath(args.front(), search);
            // equivalent compares the actual files, so a symlinked or differently spelled path
            // still matches. Any error, such as the program not existing, counts as no match.
            if (!found.empty() && fs::equivalent(found, program, ec))
                return entry;
            // The first entry whose program only matches by file name is kept as a fallback. A
            // later entry that matches exactly still wins.
            if (!sameName && fs::path(args.front()).filename() == program.filename())
                sameName = std::move(entry);
        }
    }
    return sameName;
}

namespace {

// A word of an Exec line with its quotes removed, and where unquoted field codes stood in it.
struct ExecWord {
    std::string text;
    // Codes are recorded out of line so that literal text and codes can be told apart; "%%"
    // becomes text, not a code.
    std::vector<std::pair<std::size_t, char>> codes; // (position in text, code letter)
};

// Returns none for an unclosed quote. For example, sh -c "echo %f" %U gives "sh", "-c", the
// literal "echo %f", and a word that is empty except for the code U.
std::optional<std::vector<ExecWord>> splitExec(std::string_view exec) {
    std::vector<ExecWord> words;
    ExecWord word;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        const char next = i + 1 < exec.size() ? exec[i + 1] : '\0';
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && next != '\0' &&
                       std::string_view("\"`$\\").find(next) != std::string_view::npos) {
                word.text += next;
                ++i;
            } else if (c == '%' && next == '%') {
                word.text += '%';
                ++i;
            } else {
                word.text += c;
            }
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord)
                words.push_back(std::move(word));
            word = {};
            inWord = false;
        } else {
            inWord = true;
            // A quote continues the current word, so a"b c"d is the single word "ab cd".
            if (c == '"') {
                quoted = true;
            } else if (c == '%' && next == '%') {
                word.text += '%';
                ++i;
            } else if (c == '%' && next != '\0') {
                word.codes.emplace_back(word.text.size(), next);
                ++i;
            } else {
                word.text += c;
            }
        }
    }
    // An unclosed quote rejects the whole line instead of guessing where the word ends.
    if (quoted)
        return std::nullopt;
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

} // namespace

std::vector<std::string> execArguments(const DesktopEntry& entry,
                                       const std::vector<std::string>& files) {
    const std::optional<std::vector<ExecWord>> words = splitExec(entry.exec);
    if (!words)
        return {};
    // An empty string when no files are given, so codes inside longer words then expand to
    // nothing.
    const std::string firstFile = files.empty() ? std::string() : files.front();
    const std::string entryFile = entry.file.string();
    std::vector<std::string> args;
    for (const ExecWord& word : *words) {
        // A word that is exactly one code expands to zero or more arguments. With files {"a","b"},
        // "%F" gives "a" and "b", and "%f" gives "a". With no files, "%f" gives no argument at
        // all.
        if (word.text.empty() && word.codes.size() == 1) {
            switch (word.codes.front().second) {
            case 'f':
            case 'u':
                if (!files.empty())
                    args.push_back(firstFile);
                break;
            case 'F':
            case 'U':
                args.insert(args.end(), files.begin(), files.end());
                break;
            // "%i" gives two arguments, or none when the entry has no icon.
            case 'i':
                if (!entry.icon.empty()) {
                    args.push_back("--icon");
                    args.push_back(entry.icon);
                }
                break;
            case 'c':
                args.push_back(entry.name);
                break;
            case 'k':
                if (!entryFile.empty())
                    args.push_back(entryFile);
                break;
            default: // deprecated or unknown: nothing
                break;
            }
            continue;
        }
        // Within a longer word a code gives one value; list codes give their first item.
        std::string arg;
        std::size_t at = 0;
        // For "--file=%f" with files {"x"}, the text "--file=" has the code at position 7, which
        // gives "--file=x". Codes other than f, u, F, U, c and k add nothing here.
        for (const auto& [position, code] : word.codes) {
            arg.append(word.text, at, position - at);
            at = position;
            if (std::string_view("fuFU").find(code) != std::string_view::npos)
                arg += firstFile;
            else if (code == 'c')
                arg += entry.name;
            else if (code == 'k')
                arg += entryFile;
        }
        // The text after the last code is appended. A longer word yields exactly one argument,
        // even when that argument ends up empty.
        arg.append(word.text, at);
        args.push_back(std::move(arg));
    }
    return args;
}

} // namespace velm::platform
