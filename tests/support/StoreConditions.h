#pragma once
// Conditions a settings file meets on a real desktop: permissions of another user, and another
// program holding it. Both are made for real: modes on scratch files, and the sqlite3 shell as
// the other program. As root, a test uses the files inside an AsOrdinaryUser scope, where the
// modes apply.

#include "support/OrdinaryUser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace velm::test {

// Whether this thread may open `path` with `flags` (O_RDONLY, O_WRONLY). Asked of open() itself,
// apart from the code under test, so that a test whose condition does not hold fails instead of
// passing for the wrong reason.
inline bool mayOpen(const std::filesystem::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Whether this thread may make a file in `folder`; the trial file is removed again.
inline bool mayCreateIn(const std::filesystem::path& folder) {
    const auto trial = folder / ".velm-may-create";
    const int fd = ::open(trial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(trial.c_str());
    return true;
}

// Sets the mode of a file or folder and restores it afterwards, so that the scratch folder
// can still be removed.
class ModeChange {
public:
    ModeChange(std::filesystem::path path, std::filesystem::perms mode) : path_(std::move(path)) {
        before_ = std::filesystem::status(path_).permissions();
        std::filesystem::permissions(path_, mode);
    }
    ~ModeChange() {
        std::error_code ignored;
        std::filesystem::permissions(path_, before_, ignored);
    }
    ModeChange(const ModeChange&) = delete;
    ModeChange& operator=(const ModeChange&) = delete;

private:
    std::filesystem::path path_;
    std::filesystem::perms before_{};
};

// Several mode changes, undone in reverse order: a folder is opened again before the files in it.
class ModeChanges {
public:
    ModeChanges() = default;
    ModeChanges(ModeChanges&&) = default;
    ModeChanges& operator=(ModeChanges&&) = default;
    ~ModeChanges() {
        while (!changes_.empty())
            changes_.pop_back();
    }
    void add(std::filesystem::path path, std::filesystem::perms mode) {
        changes_.push_back(std::make_unique<ModeChange>(std::move(path), mode));
    }

private:
    std::vector<std::unique_ptr<ModeChange>> changes_;
};

// Another program with the database open: the sqlite3 shell runs `sql` and keeps its
// connection (and any transaction `sql` began) until release() or destruction.
class HeldLock {
public:
    HeldLock(const std::filesystem::path& file, const std::string& sql) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0)
            return;
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        std::string name = file.string();
        char shell[] = "sqlite3";
        char bail[] = "-bail"; // a statement that fails ends the shell: no lock, no "held"
        char* argv[] = {shell, bail, name.data(), nullptr};
        const bool started = posix_spawnp(&pid_, "sqlite3", &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        input_ = in[1];
        if (!started) {
            pid_ = -1;
            ::close(out[0]);
            return;
        }
        const std::string script = sql + "\n.print held\n";
        held_ =
            ::write(input_, script.data(), script.size()) == static_cast<ssize_t>(script.size()) &&
            waitForLine(out[0], "held");
        ::close(out[0]);
    }
    ~HeldLock() { release(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    // True once the shell has run `sql` without an error.
    bool held() const { return held_; }

    // Ends the shell, which releases its locks and closes the database.
    void release() {
        if (input_ >= 0)
            ::close(input_);
        input_ = -1;
        if (pid_ > 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
        held_ = false;
    }

private:
    static bool waitForLine(int fd, const std::string& wanted) {
        std::string line;
        char c;
        while (::read(fd, &c, 1) == 1) {
            if (c != '\n') {
                line += c;
                continue;
            }
            if (line == wanted)
                return true;
            line.clear();
        }
        return false;
    }

    pid_t pid_ = -1;
    int input_ = -1;
    bool held_ = false;
};

} // namespace velm::test
