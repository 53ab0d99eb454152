#pragma once
// The file scanner: walks the drives, a disk or a folder depth first and collects the entries
// whose names match the masks and that carry the asked attributes.
//
// Without a host the walk runs inside Execute on the calling thread and pumps the caller's
// messages through ProcessMessages. With a host it runs on a worker thread while the host
// keeps the calling thread's events going; OnProcess and OnEndProcess are still raised on the
// calling thread, in order, and Execute still returns after OnEndProcess. Handlers run while
// the walk waits for them, so they may read the scanner but must not start another scan.

#include "platform/DirectoryEntries.h"
#include "threads/ThreadHost.h"
#include "tools/cleaner/FileAttributes.h"
#include "tools/cleaner/FilesList.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace velm::tools {

class TMultiMasks;

enum class TScanOptions { soGlobal, soSpecifiedDisk, soSpecifiedDir };

class TFilesScan;
using TOnProcessEvent = std::function<void(TFilesScan& Sender, const std::string& Dir,
                                           std::int64_t FilesCount, std::int64_t FilesSize)>;
using TOnEndProcessEvent = std::function<void(TFilesScan& Sender, const TFilesList& FilesList,
                                              std::int64_t FilesCount, std::int64_t FilesSize)>;

class TFilesScan {
public:
    TFilesScan();
    ~TFilesScan();
    TFilesScan(const TFilesScan&) = delete;
    TFilesScan& operator=(const TFilesScan&) = delete;

    std::string FileMask = "*";
    TFileAttributes Attributes{TFileAttribute::faArchive};
    bool BuildList = true;
    TScanOptions ScanOptions = TScanOptions::soGlobal;
    std::string ScanDir;
    bool Recursive = true;
    bool ProcessMsg = true;

    const TFilesList& FilesList() const { return filesList_; }
    std::int64_t FilesCount() const { return filesCount_; }
    std::int64_t FilesSize() const { return filesSize_; }
    bool SortedList() const { return filesList_.Sorted(); }
    void SetSortedList(bool sorted) { filesList_.SetSorted(sorted); }

    TOnProcessEvent OnProcess;
    TOnEndProcessEvent OnEndProcess;

    // Called after each directory entry when ProcessMsg is set and there is no host.
    std::function<void()> ProcessMessages;
    // Where the scan runs; null runs it on the calling thread. Not owned.
    threads::ThreadHost* Host = nullptr;
    // The roots soGlobal walks, in order; by default the mount points of the fixed, remote,
    // CD-ROM and RAM volumes.
    std::function<std::vector<std::string>()> GlobalRoots;

    // Runs one whole scan and returns after OnEndProcess. Throws EInvalidMask before touching
    // any folder; rethrows what a handler threw, once the walk has ended. Ignored while a scan
    // of this scanner runs.
    void Execute();
    // Makes a running scan end at its next directory entry; it still ends through OnEndProcess.
    void Stop() { stopped_ = true; }
    bool Running() const { return running_; }

private:
    void walk(const TMultiMasks& masks);
    void scanRoot(const std::string& root, const TMultiMasks& masks);
    void scanDirectory(std::string& dir, platform::DirectoryReader& reader, std::uint64_t mount,
                       const TMultiMasks& masks);
    // Runs an event on the starting thread.
    void raise(const std::function<void()>& event);
    // A handler's error stops the walk and silences later events; Execute rethrows it.
    void runHandler(const std::function<void()>& event);

    // What the walk reads, fixed when it starts: the properties may change while it runs.
    struct Settings {
        TFileAttributes attributes;
        bool buildList = true;
        TScanOptions scanOptions = TScanOptions::soGlobal;
        std::string scanDir;
        bool recursive = true;
        bool pump = false;
    };

    Settings settings_;
    TFilesList filesList_;
    std::int64_t filesCount_ = 0;
    std::int64_t filesSize_ = 0;
    std::atomic<bool> stopped_{false};
    bool running_ = false;
    bool finished_ = false;
    std::exception_ptr handlerError_;
};

// The mount points soGlobal walks by default: fixed, remote, CD-ROM and RAM volumes.
std::vector<std::string> scannedDriveRoots();

} // namespace velm::tools
