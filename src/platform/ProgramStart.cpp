/*
 * Runs command lines as WinExec reads them. commandReadings offers the program names a line could
 * mean, and findProgram looks each one up in the program's folder, the current folder and PATH.
 * splitArguments turns the rest of the line into argv, and startDetached runs the first file found
 * in a new session, returning a kExec code. A ProgramSearch carries every folder and the PATH
 * used, so lookups can run against a given environment; processProgramSearch builds one from this
 * process. Lines that desktopAliasOf recognises go to the program desktopAliasTarget names.
 */
#include "platform/ProgramStart.h"

#include "platform/DesktopAlias.h"
#include "platform/ProgramFile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velm::platform {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Maps the errno of a failed chdir, execv or fork to WinExec's code. For example, chdir into a
// missing folder gives ENOENT and so kExecFileNotFound. Any errno not listed, such as ENOMEM or
// EAGAIN, counts as out of resources.
unsigned codeForError(int error) {
    switch (error) {
    case ENOENT:
        return kExecFileNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
        return kExecPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
        return kExecAccessDenied;
    case ENOEXEC:
    case ELIBBAD:
        return kExecBadFormat;
    default:
        return kExecOutOfResources;
    }
}

// Writes the whole errno value, or nothing; only async-signal-safe calls.
void report(int fd, int error) {
    // Retries only when a signal interrupts the write; the int is sent raw, since both ends run
    // the same program image.
    ssize_t written;
    do {
        written = ::write(fd, &error, sizeof error);
    } while (written < 0 && errno == EINTR);
}

// Starts the file detached: a first child makes a new session and forks the program, then ends
// at once, so the program is adopted by the system (no zombie of ours) and no terminal signal
// of ours reaches it. A pipe closed by exec tells whether exec worked. An empty working folder
// keeps ours.
unsigned startDetached(const std::filesystem::path& file, const std::vector<std::string>& args,
                       const std::filesystem::path& workingFolder = {}) {
    // The strings and argv are built before fork, since the children make only async-signal-safe
    // calls. argv's pointers stay valid because args outlives the call.
    const std::string fileName = file.string();
    const std::string folderName = workingFolder.string();
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    int pipeFds[2];
    // With O_CLOEXEC, a successful exec closes the program's write end, so the parent reads
    // end-of-file; a failure sends an errno instead.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return kExecOutOfResources;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return kExecOutOfResources;
    }
    if (child == 0) {
        ::setsid();
        const pid_t program = ::fork();
        if (program == 0) {
            // A forked process keeps its signal mask and ignored dispositions across exec, so the
            // program is started with no signal blocked and SIGPIPE at its default.
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::signal(SIGPIPE, SIG_DFL);
            if (!folderName.empty() && ::chdir(folderName.c_str()) != 0) {
                report(pipeFds[1], errno);
                ::_exit(127);
            }
            ::execv(fileName.c_str(), argv.data());
            report(pipeFds[1], errno);
            ::_exit(127);
        }
        // A failed second fork is also reported through the pipe. The intermediate child exits 0
        // either way, since the outcome travels by the pipe and not by its exit status.
        if (program < 0)
            report(pipeFds[1], errno);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    // Our write end was closed first, so the read below ends once the intermediate child has
    // exited and the program has either exec'd or reported. Reaping the intermediate child here
    // keeps it from lingering as a zombie.
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    do {
        got = ::read(pipeFds[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(pipeFds[0]);
    // Exactly sizeof(int) bytes means an errno came back; for example, ENOENT from execv gives
    // kExecFileNotFound. End-of-file means exec succeeded.
    if (got == static_cast<ssize_t>(sizeof error))
        return codeForError(error);
    return kExecStarted;
}

bool isRunnableFile(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
}

// PATH's folders in order; an empty entry stands for the current folder.
std::vector<std::filesystem::path> pathFolders(const ProgramSearch& search) {
    std::vector<std::filesystem::path> folders;
    std::string_view path = search.path;
    while (true) {
        const std::size_t colon = path.find(':');
        const std::string_view entry = path.substr(0, colon);
        // E.g. "/bin::/usr/bin" gives /bin, then the current folder, then /usr/bin; an empty PATH
        // gives the current folder alone.
        folders.push_back(entry.empty() ? search.currentFolder : std::filesystem::path(entry));
        if (colon == std::string_view::npos)
            return folders;
        path.remove_prefix(colon + 1);
    }
}

} // namespace

// Splits as Windows splits command lines. Blanks separate arguments except inside double quotes,
// which group text and are dropped, so "a b" c gives the two arguments a b and c, and a bare pair
// of quotes gives an empty argument.
std::vector<std::string> splitArguments(std::string_view text) {
    std::vector<std::string> args;
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && isSpace(text[i]))
            ++i;
        if (i >= text.size())
            return args;
        std::string arg;
        bool quoted = false;
        while (i < text.size() && (quoted || !isSpace(text[i]))) {
            // Backslashes are literal unless a quote follows. Then each pair of backslashes gives
            // one, and an odd one left over makes the quote literal. So three backslashes before a
            // quote give one backslash and a quote, while two give one backslash and the quote
            // then toggles grouping.
            if (text[i] == '\\') {
                std::size_t slashes = 0;
                while (i < text.size() && text[i] == '\\') {
                    ++slashes;
                    ++i;
                }
                if (i < text.size() && text[i] == '"') {
                    arg.append(slashes / 2, '\\');
                    if (slashes % 2 == 1) {
                        arg += '"';
                        ++i;
                    }
                    // An even run leaves the quote to group, below.
                } else {
                    arg.append(slashes, '\\');
                }
            } else if (text[i] == '"') {
                // Inside quotes, a doubled quote gives one literal quote and grouping goes on, so
                // "a""b" gives a"b.
                if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += text[i++];
            }
        }
        args.push_back(std::move(arg));
    }
}

std::filesystem::path findProgram(const std::string& name, const ProgramSearch& search) {
    namespace fs = std::filesystem;
    if (name.empty())
        return {};
    // Like a shell, a file that may not be run is taken only when no runnable one is found,
    // so that its start then fails with "access denied".
    fs::path notRunnable;
    auto runnable = [&](const fs::path& candidate) {
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec))
            return false;
        if (::access(candidate.c_str(), X_OK) == 0)
            return true;
        if (notRunnable.empty())
            notRunnable = candidate;
        return false;
    };
    // A name with a slash is taken as one path, relative ones from the search's current folder. It
    // is returned when it is a regular file, whether runnable or not.
    if (name.find('/') != std::string::npos) {
        const fs::path file =
            fs::path(name).is_absolute() ? fs::path(name) : search.currentFolder / name;
        return runnable(file) || !notRunnable.empty() ? file : fs::path();
    }
    // The program's own folder is searched first, then the current folder, then PATH, skipping
    // empty folders. If the current folder's tool is not executable and /usr/bin/tool is,
    // /usr/bin/tool wins. With only the current folder's tool, that file is returned and its start
    // fails with access denied.
    std::vector<fs::path> folders{search.programFolder, search.currentFolder};
    for (fs::path& folder : pathFolders(search))
        folders.push_back(std::move(folder));
    for (const fs::path& folder : folders) {
        if (!folder.empty() && runnable(folder / name))
            return folder / name;
    }
    return notRunnable;
}

// Unlike findProgram, this looks only in PATH, or at the file a slash names, and never returns a
// file that may not be run.
std::filesystem::path findOnPath(const std::string& name, const ProgramSearch& search) {
    namespace fs = std::filesystem;
    if (name.empty())
        return {};
    if (name.find('/') != std::string::npos) {
        const fs::path file =
            fs::path(name).is_absolute() ? fs::path(name) : search.currentFolder / name;
        return isRunnableFile(file) ? file : fs::path();
    }
    for (const fs::path& folder : pathFolders(search)) {
        if (!folder.empty() && isRunnableFile(folder / name))
            return folder / name;
    }
    return {};
}

ProgramSearch processProgramSearch() {
    std::error_code ec;
    const char* path = std::getenv("PATH");
    // An unset PATH falls back to a fixed list. A current folder that cannot be read becomes an
    // empty path, which the folder loops skip.
    return {programFilePath().parent_path(), std::filesystem::current_path(ec),
            path ? path : "/usr/local/bin:/usr/bin:/bin", XdgDirs::fromEnvironment()};
}

std::vector<CommandReading> commandReadings(std::string_view commandLine) {
    std::size_t start = 0;
    while (start < commandLine.size() && isSpace(commandLine[start]))
        ++start;
    const std::string_view line = commandLine.substr(start);
    std::vector<CommandReading> readings;
    if (line.empty())
        return readings;
    // A leading quote makes the quoted text the only reading, and the rest starts after the
    // closing quote. With no closing quote, the whole rest of the line is the name.
    if (line.front() == '"') {
        const std::size_t close = line.find('"', 1);
        const std::size_t end = close == std::string_view::npos ? line.size() : close;
        readings.push_back(
            {std::string(line.substr(1, end - 1)), line.substr(std::min(line.size(), end + 1))});
    } else {
        // Otherwise each point where a run of blanks starts ends one candidate, shortest first and
        // the whole line last. "/opt/my app/run -v" gives "/opt/my", "/opt/my app/run" and the
        // full line, each with what follows as its rest. Leading blanks were stripped, so line[i -
        // 1] is never read when i is 0.
        for (std::size_t i = 0; i <= line.size(); ++i) {
            if (i == line.size() || (isSpace(line[i]) && !isSpace(line[i - 1])))
                readings.push_back({std::string(line.substr(0, i)), line.substr(i)});
        }
    }
    return readings;
}

unsigned WinExec(std::string_view commandLine, int showCommand) {
    return WinExec(commandLine, showCommand, processProgramSearch());
}

unsigned WinExec(std::string_view commandLine, int /*showCommand*/, const ProgramSearch& search) {
    if (const DesktopAlias alias = desktopAliasOf(commandLine); alias != DesktopAlias::None) {
        const std::optional<DesktopAliasTarget> target =
            desktopAliasTarget(alias, commandLine, search);
        if (!target)
            return kExecFileNotFound;
        // An alias whose desktop program cannot be found gives kExecFileNotFound above.
        return startDetached(target->program, target->arguments, target->workingFolder);
    }

    const std::vector<CommandReading> readings = commandReadings(commandLine);
    if (readings.empty())
        return kExecFileNotFound;
    // The first reading whose program is found is started; later readings are not tried, even when
    // that start fails.
    for (const auto& [program, rest] : readings) {
        const std::filesystem::path file = findProgram(program, search);
        if (file.empty())
            continue;
        // argv[0] is the name as written in the line, not the path that was found.
        std::vector<std::string> args{program};
        for (std::string& arg : splitArguments(rest))
            args.push_back(std::move(arg));
        return startDetached(file, args);
    }
    // Not found: a named folder that does not exist is "path not found".
    const std::string& first = readings.front().program;
    const std::size_t slash = first.rfind('/');
    // slash > 0 leaves out names directly under /. E.g. "nodir/prog", with no nodir in the current
    // folder, gives kExecPathNotFound rather than kExecFileNotFound.
    if (slash != std::string::npos && slash > 0) {
        std::filesystem::path folder(first.substr(0, slash));
        if (folder.is_relative())
            folder = search.currentFolder / folder;
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec))
            return kExecPathNotFound;
    }
    return kExecFileNotFound;
}

} // namespace velm::platform
