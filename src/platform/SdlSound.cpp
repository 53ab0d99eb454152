#include "platform/SdlSound.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace velm::platform {

SdlSound::~SdlSound() {
    Close();
}

void SdlSound::Open(const std::string& file) {
    Close();
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    // Loading needs no audio device; so a machine without one starts as quickly as any.
    if (!SDL_LoadWAV(file.c_str(), &spec, &data, &length)) {
        openError_ = SDL_GetError();
        return;
    }
    openError_.reset();
    data_ = data;
    length_ = length;
    frequency_ = spec.freq;
    format_ = spec.format;
    channels_ = spec.channels;
    silence_ = spec.silence;
    position_ = 0;
    finished_ = false;
}

// Runs on SDL's audio thread: hands over the next piece and silence after the end.
void SdlSound::feed(void* self, std::uint8_t* stream, int length) {
    auto* sound = static_cast<SdlSound*>(self);
    const std::size_t position = sound->position_.load();
    const std::size_t wanted = static_cast<std::size_t>(length);
    const std::size_t count = std::min(wanted, sound->length_ - position);
    std::memcpy(stream, sound->data_ + position, count);
    std::memset(stream + count, sound->silence_, wanted - count);
    sound->position_ = position + count;
    if (position + count == sound->length_)
        sound->finished_ = true;
}

void SdlSound::Play() {
    if (openError_)
        throw SoundError(*openError_);
    if (!data_)
        throw SoundError("No sound file is open");
    if (device_ && !finished_)
        return; // playing already
    closeDevice();
    if (!audioStarted_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            throw SoundError(SDL_GetError());
        audioStarted_ = true;
    }
    if (position_ >= length_)
        position_ = 0; // rewinds at the end
    finished_ = false;

    SDL_AudioSpec wanted{};
    wanted.freq = frequency_;
    wanted.format = format_;
    wanted.channels = channels_;
    wanted.samples = 1024;
    wanted.callback = &SdlSound::feed;
    wanted.userdata = this;
    // No changes allowed: SDL converts to the device's format itself, so the data goes out as
    // it is in the file.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0)
        throw SoundError(SDL_GetError());
    SDL_PauseAudioDevice(device_, 0);
}

void SdlSound::Stop() {
    closeDevice();
}

bool SdlSound::IsPlaying() {
    // A sound that reached its end closes its device here, the first time anyone asks.
    if (device_ && finished_)
        closeDevice();
    return device_ != 0;
}

void SdlSound::closeDevice() {
    if (device_) {
        SDL_CloseAudioDevice(device_); // waits for the audio thread
        device_ = 0;
    }
}

void SdlSound::Close() {
    closeDevice();
    if (data_) {
        SDL_FreeWAV(data_);
        data_ = nullptr;
        length_ = 0;
    }
    if (audioStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioStarted_ = false;
    }
    position_ = 0;
    finished_ = false;
}

} // namespace velm::platform
