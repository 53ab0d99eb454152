/*
 * Walks directory trees for names matching a mask list and reports through OnProcess and
 * OnEndProcess. Execute resets the list and counts and copies the settings. It then walks inline,
 * or, with a Host, on a worker thread while Host->Wait blocks until the end step sets finished_.
 * With a Host every handler runs through Synchronize. The first handler exception stops the walk,
 * later handlers are skipped, and Execute raises it again. Each walk stays on its root's mount,
 * and a root on a pseudo mount is skipped.
 */
#include "tools/cleaner/FilesScan.h"

#include "platform/Drives.h"
#include "tools/cleaner/MultiMask.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace velm::tools {

std::vector<std::string> scannedDriveRoots() {
    std::vector<std::string> roots;
    for (const auto& drive : platform::logicalDrives()) {
        // Only these four drive types become roots; any other type falls to default and is left
        // out.
        switch (drive.type) {
        case platform::DriveType::Fixed:
        case platform::DriveType::Remote:
        case platform::DriveType::CDRom:
        case platform::DriveType::RamDisk:
            roots.push_back(drive.mountPoint);
            break;
        default:
            break;
        }
    }
    return roots;
}

TFilesScan::TFilesScan() : GlobalRoots(scannedDriveRoots) {
}

TFilesScan::~TFilesScan() = default;

void TFilesScan::Execute() {
    if (running_)
        return;
    filesList_.Clear();
    filesCount_ = 0;
    filesSize_ = 0;
    const TMultiMasks masks(FileMask);
    settings_ = {Attributes, BuildList, ScanOptions,
                 ScanDir,    Recursive, ProcessMsg && !Host && ProcessMessages};
    stopped_ = false;
    running_ = true;
    finished_ = false;
    handlerError_ = nullptr;
    // Clears running_ on every exit, including the rethrow below, so a later Execute can start.
    struct Running {
        bool& flag;
        ~Running() { flag = false; }
    } running{running_};

    if (Host) {
        // The worker captures locals by reference; it is joined only after Wait sees finished_.
        std::thread worker([&] { walk(masks); });
        Host->Wait([&] { return finished_; });
        worker.join();
    } else {
        walk(masks);
    }
    if (handlerError_)
        std::rethrow_exception(std::exchange(handlerError_, nullptr));
}

void TFilesScan::runHandler(const std::function<void()>& event) {
    if (handlerError_)
        return;
    try {
        event();
    } catch (...) {
        handlerError_ = std::current_exception();
        // Setting stopped_ ends the loops in scanRoot and scanDirectory.
        stopped_ = true;
    }
}

void TFilesScan::raise(const std::function<void()>& event) {
    if (Host)
        Host->Synchronize([&] { runHandler(event); });
    else
        runHandler(event);
}

void TFilesScan::walk(const TMultiMasks& masks) {
    std::vector<std::string> roots;
    switch (settings_.scanOptions) {
    case TScanOptions::soGlobal:
        if (GlobalRoots)
            roots = GlobalRoots();
        break;
    case TScanOptions::soSpecifiedDisk:
        // The volume that holds the named place, as a drive letter names its disk.
        if (auto mount = platform::mountHolding(settings_.scanDir))
            roots.push_back(mount->mountPoint);
        else
            roots.push_back(settings_.scanDir);
        break;
    case TScanOptions::soSpecifiedDir:
        roots.push_back(settings_.scanDir);
        break;
    }
    for (const auto& root : roots)
        scanRoot(root, masks);

    auto end = [&] {
        if (OnEndProcess)
            OnEndProcess(*this, filesList_, filesCount_, filesSize_);
    };
    if (Host) {
        Host->Synchronize([&] {
            runHandler(end);
            // finished_ is set even when the end handler threw; otherwise Wait would never return.
            finished_ = true;
        });
    } else {
        runHandler(end);
    }
}

void TFilesScan::scanRoot(const std::string& root, const TMultiMasks& masks) {
    std::string dir = root;
    if (OnProcess)
        raise([&] { OnProcess(*this, dir, filesCount_, filesSize_); });
    if (stopped_ || dir.empty())
        return;
    auto reader = platform::DirectoryReader::open(dir);
    if (!reader)
        return;
    const std::uint64_t mount = platform::mountIdOf(reader->fd());
    // Kernel interfaces are not storage: nothing in them is ever listed.
    for (const auto& entry : platform::readMountTable()) {
        if (entry.pseudo && static_cast<std::uint64_t>(entry.mountId) == mount)
            return;
    }
    scanDirectory(dir, *reader, mount, masks);
}

void TFilesScan::scanDirectory(std::string& dir, platform::DirectoryReader& reader,
                               std::uint64_t mount, const TMultiMasks& masks) {
    while (!stopped_ && reader.next()) {
        const std::string_view name = reader.name();
        if (name == "." || name == "..")
            continue;
        // Only a matching name costs a look at the entry itself.
        if (masks.Matches(name)) {
            if (const auto details = reader.details();
                details && settings_.attributes.allIn(details->attributes)) {
                ++filesCount_;
                filesSize_ += static_cast<std::int64_t>(details->size);
                if (settings_.buildList) {
                    std::string path = dir;
                    // A slash is added only when it is missing: "/" plus "a.tmp" gives "/a.tmp",
                    // and "/home" gives "/home/a.tmp".
                    if (path.empty() || path.back() != '/')
                        path += '/';
                    path += name;
                    filesList_.Add({std::move(path), details->identity});
                }
            }
        }
        if (settings_.recursive && reader.isDirectory()) {
            auto child = reader.openChild();
            // Other volumes mounted inside this one are walked on their own, if at all.
            if (!child || platform::mountIdOf(child->fd()) == mount) {
                const std::size_t parentLength = dir.size();
                if (dir.empty() || dir.back() != '/')
                    dir += '/';
                dir += name;
                if (OnProcess)
                    raise([&] { OnProcess(*this, dir, filesCount_, filesSize_); });
                if (child)
                    scanDirectory(dir, *child, mount, masks);
                // dir is grown in place and cut back: "/home" (5 bytes) becomes "/home/x" for the
                // child, then returns to "/home".
                dir.resize(parentLength);
            }
        }
        // Calls ProcessMessages once per entry, only when pumping was set for an inline scan.
        if (settings_.pump)
            ProcessMessages();
    }
}

} // namespace velm::tools
