// The component's own work on archive files: the listing and the conversions to a
// self-extracting program and back, with its properties and events.

#include "tools/archive/Archiver.h"
#include "tools/archive/SelfExtractor.h"

namespace velm::tools {

// Builds a fresh ArchiveEvents on each call. OnDirUpdate is wrapped so the component's handler is
// looked up when the listing raises it, and a handler set after this call is still reached.
// ShowBusy and PumpMessages are copied as they are now.
archive::ArchiveEvents TArchiver::listingEvents() {
    archive::ArchiveEvents events;
    events.ShowMessage = showMessage_;
    events.OnDirUpdate = [this] {
        if (OnDirUpdate)
            OnDirUpdate(*this);
    };
    events.ShowBusy = ShowBusy;
    events.PumpMessages = PumpMessages;
    return events;
}

// The listing writes straight into directory_, and its errors pass on to the caller.
void TArchiver::ReadDirectory() {
    archive::ReadDirectory(zipFilename_, directory_, listingEvents());
}

// An empty name counts 0, whatever entries the last listing left in directory_.
int TArchiver::EntryCount() const {
    return zipFilename_.empty() ? 0 : static_cast<int>(directory_.Entries.size());
}

int TArchiver::ZipToSelfExtractor() {
    // Each SFX flag is read from the option set. Any overwrite mode other than OvrAlways or
    // OvrNever becomes OvrConfirm.
    const archive::SfxSettings settings{
        .SFXOptions = {.SFXAskCmdLine = SFXOptions.contains(SFXOptsEnum::SFXAskCmdLine),
                       .SFXAskFiles = SFXOptions.contains(SFXOptsEnum::SFXAskFiles),
                       .SFXHideOverWriteBox =
                           SFXOptions.contains(SFXOptsEnum::SFXHideOverWriteBox)},
        .SFXOverWriteMode =
            SFXOverWriteMode == OvrOpts::OvrAlways  ? archive::SfxOverWriteMode::OvrAlways
            : SFXOverWriteMode == OvrOpts::OvrNever ? archive::SfxOverWriteMode::OvrNever
                                                    : archive::SfxOverWriteMode::OvrConfirm,
        .SFXCaption = SFXCaption,
        .SFXDefaultDir = SFXDefaultDir,
        .SFXCommandLine = SFXCommandLine,
    };
    // directory_ is passed so that on success the new file's listing replaces the old one.
    return archive::ZipToSelfExtractor(zipFilename_, SFXPath, dllDirectory_, settings, directory_,
                                       listingEvents());
}

int TArchiver::SelfExtractorToZip() {
    return archive::SelfExtractorToZip(zipFilename_, directory_, listingEvents());
}

} // namespace velm::tools
