#pragma once
// The sound device on SDL2's audio: a WAV file held in memory and fed to an audio device that
// is open only while the sound plays, so an idle program holds no audio stream.
//
// SDL picks its output through SDL_AUDIODRIVER; the `disk` driver writes what is played to the
// file named by SDL_DISKAUDIOFILE, which is how tests hear it.

#include "platform/Sound.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace velm::platform {

class SdlSound : public SoundDevice {
public:
    SdlSound() = default;
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    void Open(const std::string& file) override;
    void Play() override;
    void Stop() override;
    bool IsPlaying() override;
    void Close() override;

    // Bytes of sound data played so far from the start, and the data's whole length.
    std::size_t Position() const { return position_.load(); }
    std::size_t Length() const { return length_; }
    // The text Play will raise, when the file did not open.
    const std::optional<std::string>& OpenError() const { return openError_; }

private:
    static void feed(void* self, std::uint8_t* stream, int length);
    void closeDevice();

    std::optional<std::string> openError_;
    std::uint8_t* data_ = nullptr; // SDL_LoadWAV's buffer
    std::uint32_t length_ = 0;
    int frequency_ = 0;
    std::uint16_t format_ = 0;
    std::uint8_t channels_ = 0;
    std::uint8_t silence_ = 0;
    bool audioStarted_ = false; // SDL's audio subsystem, started at the first Play
    std::uint32_t device_ = 0;  // open only while playing
    // Written by SDL's audio thread, read here.
    std::atomic<std::size_t> position_{0};
    std::atomic<bool> finished_{false};
};

} // namespace velm::platform
