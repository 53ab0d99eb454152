#pragma once
// The 256-byte header between a self-extracting program's stub and its archive: what the stub
// needs to know from the component's SFX settings.
//
//   0    3      "MPU"
//   3    1      flags (SfxFlag)
//   4    1      length of SFXCaption
//   5    1      length of SFXDefaultDir
//   6    1      length of SFXCommandLine
//   7    n      the three texts back to back, without terminators
//   7+n  249-n  zero bytes

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace velm::tools::archive {

enum class SfxOverWriteMode { OvrConfirm, OvrAlways, OvrNever };

struct SfxOptions {
    bool SFXAskCmdLine = false;
    bool SFXAskFiles = false;
    bool SFXHideOverWriteBox = false;
};

// Every member has an initializer, so that designated initializers may leave any out.
struct SfxSettings {
    SfxOptions SFXOptions{};
    SfxOverWriteMode SFXOverWriteMode = SfxOverWriteMode::OvrConfirm;
    std::string SFXCaption{};
    std::string SFXDefaultDir{};
    std::string SFXCommandLine{};
};

// The bits of the flags byte.
namespace SfxFlag {
constexpr std::uint8_t AskCmdLine = 0x01;
constexpr std::uint8_t AskFiles = 0x02;
constexpr std::uint8_t HideOverWriteBox = 0x04;
constexpr std::uint8_t OverWriteAlways = 0x08;
constexpr std::uint8_t OverWriteNever = 0x10; // neither bit: confirm
} // namespace SfxFlag

constexpr std::size_t kSfxHeaderSize = 256;
// The most bytes the three texts may have together.
constexpr std::size_t kSfxTextLimit = kSfxHeaderSize - 7;

using SfxHeader = std::array<std::uint8_t, kSfxHeaderSize>;

// The bytes of the three texts together.
std::size_t sfxTextLength(const SfxSettings& settings);

// Raises std::length_error when the texts are longer than kSfxTextLimit together.
SfxHeader makeSfxHeader(const SfxSettings& settings);

} // namespace velm::tools::archive
