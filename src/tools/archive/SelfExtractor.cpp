/*
 * Converts between a zip archive and a self-extracting program. ZipToSelfExtractor checks its
 * inputs, finds the stub, and writes stub, header and archive in that order into a new .exe.
 * SelfExtractorToZip copies everything from the recorded archive offset into a new .zip. Both
 * write through ConversionOutput, which counts bytes and commits only after the total matches the
 * sizes taken when the inputs were opened. On success, adoptOutput deletes the input, points the
 * file name at the output and rereads the directory, all while the busy cursor is shown.
 */
#include "tools/archive/SelfExtractor.h"

#include "platform/AtomicFileWriter.h"
#include "platform/FileError.h"
#include "platform/ProgramFile.h"
#include "tools/archive/ArchiveFileName.h"
#include "tools/archive/FileArchiveSource.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <vector>

namespace velm::tools::archive {

namespace {

constexpr std::size_t kCopyBlock = 8192;

void showMessage(const ArchiveEvents& events, const std::string& text) {
    if (events.ShowMessage)
        events.ShowMessage(text);
}

// Shows the busy state for its lifetime, so every way out turns it off again, including an
// exception from adoptOutput.
class BusyCursor {
public:
    explicit BusyCursor(const ArchiveEvents& events) : events_(events) { show(true); }
    ~BusyCursor() { show(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    void show(bool busy) {
        if (events_.ShowBusy)
            events_.ShowBusy(busy);
    }
    const ArchiveEvents& events_;
};

// The file a conversion writes, counting its bytes. Failures come back as false; without
// commit nothing is left behind.
class ConversionOutput {
public:
    bool create(const std::string& name) {
        try {
            // The writer is created here on demand; write and commit assume that create succeeded
            // first.
            writer_.emplace(name);
            return true;
        } catch (const platform::FileError&) {
            return false;
        }
    }
    bool write(const std::uint8_t* data, std::size_t count) {
        try {
            writer_->write(data, count);
            written_ += static_cast<std::int64_t>(count);
            return true;
        } catch (const platform::FileError&) {
            return false;
        }
    }
    // Copies `source` from where it stands in blocks of kCopyBlock until one comes back short,
    // letting the window breathe after each.
    bool copy(ArchiveSource& source, const ArchiveEvents& events) {
        std::array<std::uint8_t, kCopyBlock> block{};
        for (;;) {
            const std::size_t got = source.read(block.data(), block.size());
            // A short block is still written before the loop ends, so the source's tail is kept.
            // At an exact multiple of kCopyBlock, the last pass reads and writes 0 bytes.
            if (!write(block.data(), got))
                return false;
            if (events.PumpMessages)
                events.PumpMessages();
            if (got < block.size())
                return true;
        }
    }
    bool commit() {
        try {
            writer_->commit();
            return true;
        } catch (const platform::FileError&) {
            return false;
        }
    }
    std::int64_t written() const { return written_; }

private:
    std::optional<platform::AtomicFileWriter> writer_;
    std::int64_t written_ = 0;
};

// Leaves `sfxPath` at the stub found, or at the last name tried.
bool findStub(std::string& sfxPath, const std::string& dllDirectory, const StubFolders& folders) {
    // The given path is tried first as it is. Then come the bare stub name, the program, system
    // and Windows folders, and last the DLL directory.
    if (fileExists(sfxPath))
        return true;
    const std::string inFolder = std::string("/") + kStubName;
    std::vector<std::string> candidates{kStubName, folders.ProgramFolder + inFolder,
                                        folders.SystemFolder + inFolder,
                                        folders.WindowsFolder + inFolder};
    if (!dllDirectory.empty())
        candidates.push_back(dllDirectory + inFolder);
    for (const std::string& candidate : candidates) {
        sfxPath = candidate;
        if (fileExists(sfxPath))
            return true;
    }
    return false;
}

int writeSelfExtractor(const std::string& stubName, const SfxHeader& header,
                       const std::string& archiveName, const std::string& outputName,
                       const ArchiveEvents& events) {
    const auto stub = FileArchiveSource::tryOpen(stubName);
    // Each input must open and accept position 0, or nothing is created.
    if (!stub || stub->seek(0) != 0)
        return kInputNotRead;
    ConversionOutput output;
    if (!output.create(outputName))
        return kOutputNotCreated;
    // The header follows the stub's last byte directly, and the archive follows the header, giving
    // stub, header, archive.
    if (!output.copy(*stub, events) || !output.write(header.data(), header.size()))
        return kOutputWriteFailed;
    const auto archive = FileArchiveSource::tryOpen(archiveName);
    if (!archive || archive->seek(0) != 0)
        return kInputNotRead;
    if (!output.copy(*archive, events))
        return kOutputWriteFailed;
    // The sizes as the files were opened: one that changed meanwhile shows here.
    if (output.written() !=
        stub->size() + static_cast<std::int64_t>(header.size()) + archive->size())
        return kOutputSizeWrong;
    // The commit happens only after the size check, so a conversion that fails earlier leaves no
    // output file.
    if (!output.commit())
        return kOutputNotCreated;
    // A program its owner may run. A file written in place that belongs to someone else keeps
    // its mode: the program is complete either way.
    std::error_code notOurs;
    std::filesystem::permissions(outputName, std::filesystem::perms(0755), notOurs);
    return kConversionDone;
}

int writeArchiveOut(const std::string& programName, std::int64_t archiveOffset,
                    const std::string& outputName, const ArchiveEvents& events) {
    const auto program = FileArchiveSource::tryOpen(programName);
    // Example: a 300000-byte program with the archive at 120000 must seek there and yield exactly
    // 180000 bytes.
    if (!program || program->size() == 0 || program->seek(archiveOffset) != archiveOffset)
        return kInputNotRead;
    ConversionOutput output;
    if (!output.create(outputName))
        return kOutputNotCreated;
    if (!output.copy(*program, events))
        return kOutputWriteFailed;
    // The size taken at open is compared, so a program that changed during the copy is refused.
    if (output.written() != program->size() - archiveOffset)
        return kOutputSizeWrong;
    return output.commit() ? kConversionDone : kOutputNotCreated;
}

// After a conversion: only the output is left, and it is the component's file now.
void adoptOutput(std::string& zipFilename, const std::string& output, ArchiveDirectory& directory,
                 const ArchiveEvents& events) {
    // An input that is already gone counts as deleted; any other failure raises.
    if (::unlink(zipFilename.c_str()) != 0 && errno != ENOENT)
        throw platform::FileError("Cannot delete file " + zipFilename);
    zipFilename = output;
    // Rereading fills the directory from the new file, so the directory's entries and
    // ArchiveOffset describe the output.
    ReadDirectory(zipFilename, directory, events);
}

} // namespace

StubFolders StubFolders::ofThisSystem() {
    // The program's folder is the parent of the running program's path.
    return {platform::programFilePath().parent_path().string(), "/usr/lib", "/usr/share"};
}

int ZipToSelfExtractor(std::string& zipFilename, std::string& sfxPath,
                       const std::string& dllDirectory, const SfxSettings& settings,
                       ArchiveDirectory& directory, const ArchiveEvents& events,
                       const StubFolders& folders) {
    // Each precondition failure is shown and returns 0 before any file is opened.
    if (!fileExists(zipFilename)) {
        showMessage(events, "Error - no zip file specified");
        return 0;
    }
    const std::size_t textLength = sfxTextLength(settings);
    // The three texts share one limit: their combined length must not exceed kSfxTextLimit.
    if (textLength > kSfxTextLimit) {
        showMessage(events, "Error - The total size of the 3 text properties exceeds 249!\r\n"
                            "SFXCaption + SFXDefaultDir + SFXCommandLine = " +
                                std::to_string(textLength));
        return 0;
    }
    if (!findStub(sfxPath, dllDirectory, folders)) {
        showMessage(events, "Error - VELMSFX.BIN not found");
        return 0;
    }
    // The comparison is against the upper-cased extension, so ".zip" and ".Zip" both pass.
    if (upperCaseExtension(zipFilename) != ".ZIP") {
        showMessage(events, "Error: input file is not a zip file");
        return 0;
    }
    const BusyCursor busy(events);
    const std::string output = changeFileExtension(zipFilename, ".exe");
    const int result =
        writeSelfExtractor(sfxPath, makeSfxHeader(settings), zipFilename, output, events);
    // The input is removed only on success; after a failure, the zip stays the component's file.
    if (result == kConversionDone)
        adoptOutput(zipFilename, output, directory, events);
    return result;
}

int SelfExtractorToZip(std::string& zipFilename, ArchiveDirectory& directory,
                       const ArchiveEvents& events) {
    if (!fileExists(zipFilename)) {
        showMessage(events, "Error - no archive filename specified");
        return kInputNotRead;
    }
    if (upperCaseExtension(zipFilename) != ".EXE") {
        showMessage(events, "Error: input file is not an .EXE file");
        return kInputNotRead;
    }
    // A zero ArchiveOffset is refused, since copying from 0 would reproduce the whole program.
    if (directory.ArchiveOffset == 0) {
        showMessage(events, "Error determining the type of SFX archive");
        return 0;
    }
    const BusyCursor busy(events);
    const std::string output = changeFileExtension(zipFilename, ".zip");
    // The offset comes from the directory's last read of this file.
    const int result = writeArchiveOut(zipFilename, directory.ArchiveOffset, output, events);
    if (result == kConversionDone)
        adoptOutput(zipFilename, output, directory, events);
    return result;
}

} // namespace velm::tools::archive
