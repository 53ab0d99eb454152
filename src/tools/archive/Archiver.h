#pragma once
// The archiver component: adds files to ZIP archives and extracts them through the two engine
// libraries (ZIPENG.DLL, UNZENG.DLL), which it loads for each operation, and relays their
// progress reports and messages to its events. It fills the engines' parameter records from
// its properties and hands them the owner window's handle in every call.
//
// Everything runs on the thread that owns the component: the engine call is synchronous and
// its callbacks raise the events during the call. An error raised by a handler stops the
// engine (the callback answers "stop") and is raised again once the operation has cleaned up.
// Messages for the user go to the TShowMessage the component is created with.

#include "tools/archive/ArchiveListing.h"
#include "tools/archive/ArchiverOptions.h"
#include "tools/archive/EngineLibrary.h"
#include "tools/archive/EngineRecords.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velm::tools {

class EngineTexts;
class TArchiver;

using TNotifyEvent = std::function<void(TArchiver& Sender)>;
using TProgressEvent = std::function<void(TArchiver& Sender, ProgressType ProgrType,
                                          const std::string& Filename, std::int32_t FileSize)>;
using TMessageEvent =
    std::function<void(TArchiver& Sender, std::int32_t ErrCode, const std::string& Message)>;

// The owner window's native handle, passed to the engines untouched.
using OwnerWindowHandle = std::uintptr_t;

class TArchiver {
public:
    static constexpr std::size_t kMaxPasswordLength = 255;

    // Raises std::invalid_argument without a way to show messages.
    TArchiver(OwnerWindowHandle ownerWindow, TShowMessage showMessage);
    ~TArchiver();
    TArchiver(const TArchiver&) = delete;
    TArchiver& operator=(const TArchiver&) = delete;

    bool Verbose = false;
    // Also shows each library load.
    bool Trace = false;
    // 0 stores.
    int AddCompLevel = 9;
    AddOpts AddOptions;
    std::string ExtrBaseDir;
    ExtrOpts ExtrOptions;
    SFXOpts SFXOptions;
    // The file specifications of the next add or extract, emptied by it.
    std::vector<std::string> FSpecArgs;

    const std::string& ZipFilename() const { return zipFilename_; }
    // Lists the archive at once (ReadDirectory), which may raise the listing's errors.
    void SetZipFilename(const std::string& value);
    // The name a window's component starts with: not listed until it changes, as nothing can
    // be shown yet.
    void SetInitialZipFilename(const std::string& value) { zipFilename_ = value; }
    const std::string& Password() const { return password_; }
    // Raises std::length_error for more than kMaxPasswordLength characters.
    void SetPassword(const std::string& value);
    std::string SFXPath;
    const std::string& DLLDirectory() const { return dllDirectory_; }
    // One trailing "/" or "\" is dropped (the root "/" stays).
    void SetDLLDirectory(const std::string& value);
    OvrOpts SFXOverWriteMode = OvrOpts::OvrConfirm;
    std::string SFXCaption = "Self-extracting Archive";
    std::string SFXDefaultDir;
    std::string SFXCommandLine;

    // Raised after every listing.
    TNotifyEvent OnDirUpdate;
    TProgressEvent OnProgress;
    TMessageEvent OnMessage;

    // 0 from the start of an add or extract; the engine's result after it.
    std::int32_t EngineResult() const { return engineResult_; }
    // Whether the last add or extract got as far as calling the engine.
    bool EngineCalled() const { return engineCalled_; }
    // Answered to the engine at every callback: set, it asks the engine to stop. Cleared when
    // an add or extract starts and when it ends.
    bool CancelRequested = false;
    bool AddBusy() const { return addBusy_; }
    bool ExtractBusy() const { return extractBusy_; }
    OwnerWindowHandle OwnerWindow() const { return ownerWindow_; }

    // Adds FSpecArgs to the archive ZipFilename through ZIPENG.DLL and lists the archive again
    // when the engine added anything. Ignored while an add of this component runs.
    void AddFiles();
    // Extracts FSpecArgs (all entries when empty) from ZipFilename through UNZENG.DLL into
    // ExtrBaseDir, which becomes the process's current folder when it exists. Ignored while an
    // extraction of this component runs.
    void ExtractFiles();
    // Library handling for the whole process; an add or extract loads what is not loaded and
    // frees it again afterwards.
    void LoadZipEngine();
    void LoadUnzipEngine();
    void FreeZipEngine();
    void FreeUnzipEngine();

    // Lists ZipFilename into Entries and ArchiveOffset and raises OnDirUpdate, also when the
    // listing fails; raises archive::ArchiveListingError and platform::FileError.
    void ReadDirectory();
    const std::vector<archive::ZipDirEntry>& Entries() const { return directory_.Entries; }
    // 0 while ZipFilename is empty.
    int EntryCount() const;
    // Where the last listing found the archive in the file.
    std::int64_t ArchiveOffset() const { return directory_.ArchiveOffset; }

    // Turns the archive ZipFilename into a self-extracting program beside it and back (see
    // SelfExtractor.h for the results); on success ZipFilename names the new file, listed.
    int ZipToSelfExtractor();
    int SelfExtractorToZip();
    // The window's hourglass cursor and message pump while a conversion copies; either may be
    // left empty.
    std::function<void(bool busy)> ShowBusy;
    std::function<void()> PumpMessages;

    // The callback handed to the engines in every record: relays one report to the events of
    // the component named in it and answers ENG_TRUE (stop) when CancelRequested is set or a
    // handler raised an error, else ENG_FALSE.
    static std::int32_t ENG_CALL EngineCallback(const EngCallbackRecord* record);

private:
    using EngineCall = std::function<std::int32_t(const EngineTexts& texts, void* exec)>;

    // What adding and extracting share: the busy flag, the library for the length of the
    // call, the texts, the call and the clean-up afterwards.
    void runEngine(bool& busy, EngineLibrary& library, const std::function<void()>& prepare,
                   const EngineCall& call);
    std::int32_t relayReport(const EngCallbackRecord& record);
    archive::ArchiveEvents listingEvents();
    void rethrowHandlerError();

    OwnerWindowHandle ownerWindow_;
    TShowMessage showMessage_;
    std::string zipFilename_;
    std::string password_;
    std::string dllDirectory_;
    std::int32_t engineResult_ = 0;
    bool engineCalled_ = false;
    bool addBusy_ = false;
    bool extractBusy_ = false;
    std::exception_ptr handlerError_;
    archive::ArchiveDirectory directory_;
    // Refilled before each call; large enough to live apart from the component.
    std::unique_ptr<ZipEngParams> zipRecord_;
    std::unique_ptr<UnzEngParams> unzipRecord_;
};

} // namespace velm::tools
