#pragma once
// Hears what SDL2 plays. Points SDL at its `disk` driver and that driver's output at a named
// pipe, and collects everything that arrives across openings of the audio device (the driver
// truncates a plain file at every opening, which would leave only the last one).

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velm::test {

class DiskAudioTap {
public:
    using Bytes = std::vector<std::uint8_t>;

    // `driver` other than "disk" (a missing one) leaves nothing to hear.
    explicit DiskAudioTap(const char* driver = "disk") {
        std::string folder = std::filesystem::temp_directory_path() / "velm-audio-XXXXXX";
        if (::mkdtemp(folder.data()))
            folder_ = folder;
        pipe_ = folder_ / "audio.fifo";
        ::mkfifo(pipe_.c_str(), 0600);
        // Held open for writing too, so the driver's opening never waits for us and a device
        // left playing cannot keep the reader from stopping.
        fd_ = ::open(pipe_.c_str(), O_RDWR | O_NONBLOCK);
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        ::setenv("SDL_DISKAUDIOFILE", pipe_.c_str(), 1);
        ::setenv("SDL_DISKAUDIODELAY", "5", 1); // ms per 1024 frames: about 10 times real time
        reader_ = std::thread([this] { collect(); });
    }
    ~DiskAudioTap() {
        stop_ = true;
        reader_.join();
        ::close(fd_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        ::unsetenv("SDL_DISKAUDIODELAY");
    }
    DiskAudioTap(const DiskAudioTap&) = delete;
    DiskAudioTap& operator=(const DiskAudioTap&) = delete;

    // All that was played so far.
    Bytes heard() const {
        std::lock_guard lock(mutex_);
        return heard_;
    }
    std::size_t bytesHeard() const {
        std::lock_guard lock(mutex_);
        return heard_.size();
    }

    // How often `part` was heard whole, one after another.
    static int count(const Bytes& heard, const Bytes& part) {
        int found = 0;
        auto from = heard.begin();
        while (true) {
            from = std::search(from, heard.end(), part.begin(), part.end());
            if (from == heard.end())
                return found;
            ++found;
            from += static_cast<long>(part.size());
        }
    }

private:
    void collect() {
        std::uint8_t buffer[8192];
        while (true) {
            const bool stopping = stop_;
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, 20) > 0) {
                const ssize_t got = ::read(fd_, buffer, sizeof buffer);
                if (got > 0) {
                    std::lock_guard lock(mutex_);
                    heard_.insert(heard_.end(), buffer, buffer + got);
                    continue;
                }
            }
            if (stopping)
                return; // asked to stop and found nothing more
        }
    }

    std::filesystem::path folder_;
    std::string pipe_;
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    Bytes heard_;
    std::thread reader_;
};

} // namespace velm::test
