/*
 * Builds the 256-byte header that goes between the self-extracting stub and the archive. It checks
 * the texts' total length first, then packs the option and overwrite settings into one flags byte,
 * writes the three lengths, and copies the texts back to back.
 */
#include "tools/archive/SfxHeader.h"

#include <algorithm>
#include <stdexcept>

namespace velm::tools::archive {

std::size_t sfxTextLength(const SfxSettings& settings) {
    return settings.SFXCaption.size() + settings.SFXDefaultDir.size() +
           settings.SFXCommandLine.size();
}

SfxHeader makeSfxHeader(const SfxSettings& settings) {
    // The check comes before anything is written, so no text can be longer than 249 bytes and each
    // one-byte length below holds its size exactly. For example, a 200-byte caption, a 40-byte
    // folder and a 9-byte command line make 249, which passes; one byte more raises.
    if (sfxTextLength(settings) > kSfxTextLimit)
        throw std::length_error("the SFX texts do not fit their header");
    std::uint8_t flags = 0;
    if (settings.SFXOptions.SFXAskCmdLine)
        flags |= SfxFlag::AskCmdLine;
    if (settings.SFXOptions.SFXAskFiles)
        flags |= SfxFlag::AskFiles;
    if (settings.SFXOptions.SFXHideOverWriteBox)
        flags |= SfxFlag::HideOverWriteBox;
    // OvrConfirm sets neither overwrite bit, so the two bits are never set together.
    if (settings.SFXOverWriteMode == SfxOverWriteMode::OvrAlways)
        flags |= SfxFlag::OverWriteAlways;
    if (settings.SFXOverWriteMode == SfxOverWriteMode::OvrNever)
        flags |= SfxFlag::OverWriteNever;

    SfxHeader header{}; // the filler stays zero
    header[0] = 'M';
    header[1] = 'P';
    header[2] = 'U';
    header[3] = flags;
    header[4] = static_cast<std::uint8_t>(settings.SFXCaption.size());
    header[5] = static_cast<std::uint8_t>(settings.SFXDefaultDir.size());
    header[6] = static_cast<std::uint8_t>(settings.SFXCommandLine.size());
    // The texts start at byte 7 and end at byte 7+n, at most 256, so the copy stays inside the
    // array.
    auto out = header.begin() + 7;
    for (const std::string* text :
         {&settings.SFXCaption, &settings.SFXDefaultDir, &settings.SFXCommandLine})
        out = std::copy(text->begin(), text->end(), out);
    return header;
}

} // namespace velm::tools::archive
