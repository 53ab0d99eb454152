#pragma once
// A private X server (Xvfb) for tests that need a real one. Xvfb picks a free display itself and
// reports it through -displayfd once it accepts connections; the server ends with this object.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace velm::test {

class PrivateXServer {
public:
    PrivateXServer() {
        int report[2];
        if (pipe2(report, O_CLOEXEC) != 0) {
            failure_ = std::string("cannot make a pipe: ") + std::strerror(errno);
            return;
        }
        const std::string reportFd = std::to_string(report[1]);
        pid_ = fork();
        if (pid_ == 0) {
            // The write end alone survives exec: Xvfb writes the display number into it.
            fcntl(report[1], F_SETFD, 0);
            execlp("Xvfb", "Xvfb", "-displayfd", reportFd.c_str(), "-screen", "0", "640x480x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(report[1]);
        if (pid_ < 0)
            failure_ = std::string("cannot fork: ") + std::strerror(errno);
        else
            readDisplay(report[0]);
        close(report[0]);
        if (!failure_.empty())
            stop();
    }
    ~PrivateXServer() { stop(); }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool running() const { return pid_ > 0; }
    // Why the server is not running, when it is not.
    const std::string& failure() const { return failure_; }
    // The display name to connect to, such as ":1".
    const std::string& display() const { return display_; }

    void stop() {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    void readDisplay(int fd) {
        std::string number;
        for (;;) {
            pollfd ready{fd, POLLIN, 0};
            if (poll(&ready, 1, 20000) <= 0) {
                failure_ = "Xvfb did not report a display within 20 s";
                return;
            }
            char c = 0;
            const ssize_t got = read(fd, &c, 1);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                failure_ = "Xvfb could not be started (is it installed?)";
                return;
            }
            if (c == '\n')
                break;
            number += c;
        }
        display_ = ":" + number;
    }

    pid_t pid_ = -1;
    std::string display_;
    std::string failure_;
};

} // namespace velm::test
