#pragma once
// A sound device that plays one file: opened once, played from where it stopped, rewound
// when it stands at its end.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace velm::platform {

// Carries the sound system's own error text.
class SoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;

    // Loads the file. A failure is kept, not raised: the program goes on without sound, and
    // the first Play reports it.
    virtual void Open(const std::string& file) = 0;
    // Plays from the current position; from the start when that is the end. Raises SoundError
    // with the sound system's text when the file did not open or no device plays it.
    virtual void Play() = 0;
    // Stops at once; the position stays where the sound stopped.
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    virtual void Close() = 0;
};

} // namespace velm::platform
