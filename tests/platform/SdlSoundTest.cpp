#include "platform/SdlSound.h"
#include "support/DiskAudioTap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace velm::platform {
namespace {

using test::DiskAudioTap;

// The shipped sound's samples: what follows the "data" chunk header of the WAV file.
DiskAudioTap::Bytes shippedSamples() {
    std::ifstream in(VELM_ALARM_SOUND, std::ios::binary);
    const DiskAudioTap::Bytes file{std::istreambuf_iterator<char>(in), {}};
    const std::uint8_t tag[] = {'d', 'a', 't', 'a'};
    const auto at = std::search(file.begin(), file.end(), std::begin(tag), std::end(tag));
    if (at == file.end())
        return {};
    return {at + 8, file.end()};
}

template <class Condition> bool waitFor(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class SdlSoundTest : public testing::Test {
protected:
    void SetUp() override {
        samples = shippedSamples();
        ASSERT_GT(samples.size(), 40000u);
    }
    DiskAudioTap::Bytes samples;
};

// The device writes a buffer of 1024 frames at a time.
constexpr std::size_t kBuffer = 2048;

TEST_F(SdlSoundTest, PlaysTheShippedSoundToItsEndThenRewinds) {
    DiskAudioTap tap;
    SdlSound sound;
    sound.Open(VELM_ALARM_SOUND);
    ASSERT_FALSE(sound.OpenError());
    EXPECT_EQ(sound.Length(), samples.size());
    EXPECT_FALSE(sound.IsPlaying());

    sound.Play();
    EXPECT_TRUE(sound.IsPlaying());
    ASSERT_TRUE(waitFor([&] { return !sound.IsPlaying(); }));
    EXPECT_EQ(sound.Position(), samples.size());
    // At its end the sound starts again from the beginning.
    sound.Play();
    ASSERT_TRUE(waitFor([&] { return !sound.IsPlaying(); }));
    sound.Close();

    // What the device wrote last may still be on its way.
    waitFor([&] { return DiskAudioTap::count(tap.heard(), samples) >= 2; });
    const auto heard = tap.heard();
    EXPECT_EQ(DiskAudioTap::count(heard, samples), 2);
    // The device closes soon after each end: a few buffers of silence at most.
    EXPECT_LT(heard.size(), 2 * (samples.size() + 8 * kBuffer));
}

TEST_F(SdlSoundTest, StopEndsAtOnceAndPlayGoesOnFromThere) {
    DiskAudioTap tap;
    SdlSound sound;
    sound.Open(VELM_ALARM_SOUND);
    sound.Play();
    ASSERT_TRUE(waitFor([&] { return sound.Position() > samples.size() / 3; }));
    sound.Stop();
    EXPECT_FALSE(sound.IsPlaying());
    const std::size_t stoppedAt = sound.Position();
    ASSERT_LT(stoppedAt, samples.size());
    ASSERT_TRUE(waitFor([&] { return tap.bytesHeard() >= stoppedAt - kBuffer; }));
    const std::size_t heardBeforeReplay = tap.bytesHeard();
    EXPECT_LT(heardBeforeReplay, stoppedAt + 2 * kBuffer); // stopped at once

    sound.Play();
    ASSERT_TRUE(waitFor([&] { return !sound.IsPlaying(); }));
    sound.Close();
    const DiskAudioTap::Bytes rest(samples.begin() + static_cast<long>(stoppedAt), samples.end());
    waitFor([&] { return DiskAudioTap::count(tap.heard(), rest) > 0; });
    const auto heard = tap.heard();
    // The start up to where it stopped (less the one buffer the device may have taken without
    // playing it), then the rest from there.
    const DiskAudioTap::Bytes start(samples.begin(),
                                    samples.begin() + static_cast<long>(stoppedAt - kBuffer));
    EXPECT_EQ(DiskAudioTap::count(heard, start), 1);
    EXPECT_EQ(DiskAudioTap::count(heard, rest), 1);
    const auto restAt = std::search(heard.begin(), heard.end(), rest.begin(), rest.end());
    EXPECT_GE(restAt - heard.begin(), static_cast<long>(start.size()));
}

TEST_F(SdlSoundTest, FailuresAreKeptUntilPlayAndCarrySdlsText) {
    {
        DiskAudioTap tap;
        SdlSound sound;
        sound.Open("/nonexistent/velmmus.wav"); // no error yet: the program goes on
        ASSERT_TRUE(sound.OpenError());
        EXPECT_NE(sound.OpenError()->find("/nonexistent/velmmus.wav"), std::string::npos)
            << *sound.OpenError();
        try {
            sound.Play();
            FAIL() << "no error";
        } catch (const SoundError& error) {
            EXPECT_EQ(error.what(), *sound.OpenError());
        }
        EXPECT_FALSE(sound.IsPlaying());
    }
    {
        DiskAudioTap tap("nonexistent");
        SdlSound sound;
        sound.Open(VELM_ALARM_SOUND);
        EXPECT_FALSE(sound.OpenError()); // the device is sought only when the sound plays
        try {
            sound.Play();
            FAIL() << "no error";
        } catch (const SoundError& error) {
            EXPECT_NE(std::string(error.what()).find("nonexistent"), std::string::npos)
                << error.what();
        }
        EXPECT_FALSE(sound.IsPlaying());
        EXPECT_EQ(tap.bytesHeard(), 0u);
    }
}

} // namespace
} // namespace velm::platform
