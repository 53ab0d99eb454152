#pragma once
// A ZIP archive turned into a self-extracting program and back. The program is the stub
// VELMSFX.BIN, the 256-byte header made from the SFX settings (SfxHeader.h), and the archive,
// byte for byte; converting back copies the archive out from where the listing found it. The
// offsets stored inside the archive are not rewritten either way.
//
// Both write their output next to the input, with the extension changed, replacing a file of
// that name only once the output is complete; on success the input is deleted, `zipFilename`
// names the output and `directory` holds its listing. A failure leaves every file as it was.
// Messages go to events.ShowMessage; failures of the copy are told only by the result.

#include "tools/archive/ArchiveEvents.h"
#include "tools/archive/ArchiveListing.h"
#include "tools/archive/SfxHeader.h"

#include <string>

namespace velm::tools::archive {

// Results of the conversions.
constexpr int kConversionDone = 0;
constexpr int kOutputNotCreated = -1;
constexpr int kOutputWriteFailed = -2;
constexpr int kInputNotRead = -3; // not opened, not positioned or empty
constexpr int kOutputSizeWrong = -9;

inline constexpr char kStubName[] = "VELMSFX.BIN";

// Where the stub is looked for after SFXPath and the current folder, in this order (and then in
// DLLDirectory).
struct StubFolders {
    std::string ProgramFolder; // the running program's
    std::string SystemFolder;  // the system's shared libraries
    std::string WindowsFolder; // the system's shared data
    // The running program's folder, /usr/lib and /usr/share.
    static StubFolders ofThisSystem();
};

// Writes <zipFilename with .exe>. Checks, in order, each ending in a message and result 0: that
// the archive exists ("Error - no zip file specified"), that the SFX texts fit ("Error - The
// total size of the 3 text properties exceeds 249!" ...), that a stub is found ("Error -
// VELMSFX.BIN not found"; `sfxPath` is left at each name tried in turn and ends at the stub
// used), and that the archive is named .zip ("Error: input file is not a zip file"). Then
// copies, with the results above.
// Raises platform::FileError "Cannot delete file <zipFilename>" when the program is written but
// the archive cannot be deleted, and what ReadDirectory raises.
int ZipToSelfExtractor(std::string& zipFilename, std::string& sfxPath,
                       const std::string& dllDirectory, const SfxSettings& settings,
                       ArchiveDirectory& directory, const ArchiveEvents& events,
                       const StubFolders& folders = StubFolders::ofThisSystem());

// Writes <zipFilename with .zip> from directory.ArchiveOffset to the end. A program that does
// not exist ("Error - no archive filename specified") or is not named .exe ("Error: input file
// is not an .EXE file") gives kInputNotRead; one whose last listing found no archive ("Error
// determining the type of SFX archive") gives 0. Raises as ZipToSelfExtractor does.
int SelfExtractorToZip(std::string& zipFilename, ArchiveDirectory& directory,
                       const ArchiveEvents& events);

} // namespace velm::tools::archive
