/*
 * Extracts or tests an archive's entries through one Extracting object per call. Its run opens the
 * archive file once, hands a duplicate descriptor to libzip and reads the central directory
 * records itself from the original, going on only when both views agree entry for entry, so the
 * per-entry flags and AES fields can be indexed like libzip's entries. Entries are then taken in
 * order: entry filters by spec, refuses unsafe ones, and either tests them through readEntry or
 * finds their folder, checks wanted and fits, and writes through an AtomicFileWriter. An
 * EntryError or FileError from one entry is reported and the walk goes on; only a lack of space or
 * a stop request ends it early.
 */
#include "engines/unzip/Extraction.h"

#include "engines/common/FileDescriptor.h"
#include "engines/common/ZipHandles.h"
#include "engines/unzip/CentralDirectory.h"
#include "engines/unzip/EntryAttributes.h"
#include "engines/unzip/EntryError.h"
#include "engines/unzip/EntryPath.h"
#include "engines/unzip/EntryStream.h"
#include "engines/unzip/ExtractionFolder.h"
#include "platform/AtomicFileWriter.h"
#include "platform/FileError.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

namespace velm::engines {

namespace {

// Size of the one reusable read buffer; each block read from a stream is at most this long and
// counts as one blockDone.
constexpr std::size_t kBlockSize = 64 * 1024;

// Whether libzip's entries are those read from the archive's records, one for one: only then
// do the entries tell where libzip's entries lie.
bool sameEntries(zip_t* archive, const std::vector<CentralEntry>& entries) {
    // A differing count alone rules out the index-for-index match that overlapping_ and aes_ rely
    // on.
    if (zip_get_num_entries(archive, 0) != static_cast<zip_int64_t>(entries.size()))
        return false;
    for (zip_uint64_t i = 0; i < entries.size(); ++i) {
        const char* name = zip_get_name(archive, i, ZIP_FL_ENC_RAW);
        zip_stat_t entry;
        // Names are compared as raw bytes, so no encoding conversion can make equal records
        // differ; the compressed size is compared only when libzip marks it valid.
        if (!name || name != entries[i].rawName || zip_stat_index(archive, i, 0, &entry) != 0 ||
            ((entry.valid & ZIP_STAT_COMP_SIZE) && entry.comp_size != entries[i].compressedSize))
            return false;
    }
    return true;
}

// Holds the state shared across the entries of one run: which specs matched, the read buffer, the
// open archive, the per-entry flags and the count returned.
class Extracting {
public:
    // matched_ starts with one false flag per spec; the buffer is allocated once here and reused
    // for every entry.
    Extracting(const ExtractRequest& request, EngineReport& report)
        : request_(request), report_(report), matched_(request.specs.size(), false),
          buffer_(kBlockSize) {}

    std::int32_t run() {
        // This descriptor stays owned here and serves only readCentralDirectory below.
        const FileDescriptor file(::open(request_.archive.c_str(), O_RDONLY | O_CLOEXEC));
        if (!file.valid()) {
            report_.message(MessageCode::ArchiveError, "Cannot open the archive " +
                                                           request_.archive + ": " +
                                                           std::strerror(errno));
            return kEngineFailed;
        }
        // A duplicate, so that libzip can own its descriptor while the original stays usable for
        // reading the records directly.
        FileDescriptor forLibzip(::fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
        int error = 0;
        archive_.reset(zip_fdopen(forLibzip.get(), 0, &error));
        if (!archive_) {
            report_.message(MessageCode::ArchiveError, "Cannot read the archive " +
                                                           request_.archive + ": " +
                                                           zipErrorText(error));
            return kEngineFailed;
        }
        // Ownership passes only after zip_fdopen succeeded; on the failure return above, forLibzip
        // still closes the duplicate.
        forLibzip.release(); // libzip's now
        const auto entries = readCentralDirectory(file.get());
        // Any mismatch between the two views is treated as damage to the whole archive and nothing
        // is extracted.
        if (!entries || !sameEntries(archive_.get(), *entries)) {
            report_.message(MessageCode::ArchiveError, "Cannot read the archive " +
                                                           request_.archive +
                                                           ": its directory is damaged");
            return kEngineFailed;
        }
        // One flag per entry, in libzip's index order, which sameEntries has just confirmed.
        overlapping_ = overlappingEntries(*entries);
        for (const CentralEntry& entry : *entries)
            aes_.push_back(entry.aes);
        // With no password, libzip's default stays unset and entry refuses encrypted entries
        // before making any folder.
        if (!request_.password.empty())
            zip_set_default_password(archive_.get(), request_.password.c_str());
        // Only extraction needs the current folder; testing writes nothing, so it never opens one.
        // Failing to open it is fatal, since no entry could be written.
        try {
            if (!request_.testOnly)
                folder_.emplace();
        } catch (const EntryError& failure) {
            report_.message(failure.code, failure.text);
            return kEngineFailed;
        }

        // A stop request is checked before every entry; entry returning false (no space) also ends
        // the walk.
        for (zip_uint64_t i = 0; i < entries->size() && !report_.stopRequested(); ++i) {
            try {
                if (!entry(i))
                    break;
            } catch (const EntryError& failure) {
                // A failure of one entry is reported and the loop goes on with the next.
                report_.message(failure.code, failure.text);
            } catch (const platform::FileError& failure) {
                report_.message(MessageCode::FileError, failure.what());
            }
        }
        if (report_.stopRequested())
            report_.message(MessageCode::Stopped, "Stopped");
        // Only specs that no entry matched at all are reported, once each, after the walk.
        for (std::size_t s = 0; s < matched_.size(); ++s) {
            if (!matched_[s])
                report_.message(MessageCode::Skipped, request_.specs[s] + ": no entry matches");
        }
        // The number of files written or tested without fault, which may be 0.
        return count_;
    }

private:
    // Every spec is tried, without stopping at the first match, so each spec an entry matches is
    // marked. fnmatch with flags 0 lets "*" match across "/", and an empty spec list selects every
    // entry.
    bool selected(const std::string& name) {
        bool any = request_.specs.empty();
        for (std::size_t s = 0; s < request_.specs.size(); ++s) {
            if (::fnmatch(request_.specs[s].c_str(), name.c_str(), 0) == 0) {
                matched_[s] = true;
                any = true;
            }
        }
        return any;
    }

    // One entry; false when the extraction is to stop.
    bool entry(zip_uint64_t index) {
        zip_stat_t stat;
        if (zip_stat_index(archive_.get(), index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            throw EntryError{MessageCode::ArchiveError, "Entry " + std::to_string(index + 1) +
                                                            ": " + zip_strerror(archive_.get())};
        const std::string name = stat.name;
        if (!selected(name))
            return true;
        // Checked only after selection, so entries the request does not name are never reported as
        // refused.
        if (overlapping_[index])
            throw EntryError{MessageCode::Refused,
                             name + ": refused, its data overlap another entry's"};
        const EntryAttributes attributes = entryAttributes(archive_.get(), index, name);
        if (request_.testOnly) {
            // Folders are neither read nor counted; an entry stopped part-way is not counted, and
            // the stop then ends the walk.
            if (attributes.kind != EntryKind::Folder && readEntry(index, stat, name, {})) {
                ++count_;
                if (request_.verbose)
                    report_.message(MessageCode::Note, "testing: " + name + " OK");
            }
            return true;
        }

        std::string refusal;
        const std::optional<EntryPath> path = entryPathOf(name, refusal);
        if (!path)
            throw EntryError{MessageCode::Refused, name + ": refused, " + refusal};
        if (attributes.kind == EntryKind::Link)
            throw EntryError{MessageCode::Refused,
                             name + ": refused, symbolic links are not created"};
        if (attributes.kind == EntryKind::Special)
            throw EntryError{MessageCode::Refused, name + ": refused, it is no file or folder"};
        // A folder entry, or a name ending in "/" with an empty file name: with dirNames the
        // folder and its parents are made, and otherwise nothing happens.
        if (attributes.kind == EntryKind::Folder || path->name.empty()) {
            if (request_.dirNames) {
                std::vector<std::string> folders = path->folders;
                if (!path->name.empty())
                    folders.push_back(path->name);
                folder_->open(folders, true, name);
            }
            return true;
        }
        // Refused before any folder is made for it.
        if (stat.encryption_method != ZIP_EM_NONE && request_.password.empty())
            throw EntryError{MessageCode::PasswordError, name + ": needs a password"};

        // Without dirNames every file lands directly in the current folder.
        const int parent = folder_->open(
            request_.dirNames ? path->folders : std::vector<std::string>{}, true, name);
        if (!wanted(parent, *path, stat, name))
            return true;
        // Lack of space ends the whole extraction rather than skipping this entry.
        if (!fits(parent, stat, name))
            return false;
        write(index, stat, name, parent, path->name, attributes);
        return true;
    }

    // Whether the options ask for this entry, given what is on disk under its name.
    bool wanted(int parent, const EntryPath& path, const zip_stat_t& stat,
                const std::string& name) {
        struct stat existing {};
        // AT_SYMLINK_NOFOLLOW makes a link at the name count as an existing file rather than as
        // whatever it points to.
        const bool exists =
            ::fstatat(parent, path.name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
        // A folder cannot be replaced by a file, whatever the options say.
        if (exists && S_ISDIR(existing.st_mode))
            throw EntryError{MessageCode::FileError,
                             name + ": a folder of that name is in the way"};
        bool wanted;
        const char* reason = "exists";
        // With update, a missing file is extracted; with freshen only, it is skipped as "no file
        // to freshen". In both cases an existing file is replaced only when the entry's time is
        // strictly later than the file's.
        if (request_.update || request_.freshen) {
            const bool newer = exists && stat.mtime > existing.st_mtime;
            wanted = exists ? newer : request_.update;
            reason = exists ? "not newer than the file" : "no file to freshen";
        } else {
            // Without update or freshen, an existing file is replaced only with overwrite.
            wanted = !exists || request_.overwrite;
        }
        if (!wanted && request_.verbose)
            report_.message(MessageCode::Skipped, name + ": " + reason);
        return wanted;
    }

    bool fits(int parent, const zip_stat_t& stat, const std::string& name) {
        struct statvfs space {};
        // An unknown size, or free space that cannot be read, is taken as fitting.
        if (!(stat.valid & ZIP_STAT_SIZE) || ::fstatvfs(parent, &space) != 0)
            return true;
        // Blocks available to unprivileged users times the fragment size; for example 1000 blocks
        // of 4096 bytes give 4,096,000 bytes, so a 5,000,000-byte entry stops the extraction.
        const std::uint64_t free = static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize;
        if (stat.size <= free)
            return true;
        report_.message(MessageCode::NoSpace, name + ": needs " + std::to_string(stat.size) +
                                                  " bytes, " + std::to_string(free) +
                                                  " are free; extraction stopped");
        return false;
    }

    void write(zip_uint64_t index, const zip_stat_t& stat, const std::string& name, int parent,
               const std::string& fileName, const EntryAttributes& attributes) {
        platform::AtomicFileWriter writer(parent, fileName, name);
        const bool complete =
            readEntry(index, stat, name, [&](const std::uint8_t* data, std::size_t size) {
                writer.write(data, size);
            });
        // A read stopped part-way returns without commit, so the partial data never take the
        // entry's name.
        if (!complete)
            return;
        // Time and permissions are set before commit, so the file appears under its name already
        // complete.
        if (stat.valid & ZIP_STAT_MTIME)
            writer.setModificationTime(stat.mtime);
        if (attributes.permissions)
            writer.setPermissions(*attributes.permissions);
        writer.commit();
        // Counted only once the file has taken its name.
        ++count_;
        if (request_.verbose)
            report_.message(MessageCode::Note, "extracting: " + name);
    }

    // Reads the entry's data through its checks (password, size, CRC) into `sink`; false when
    // the caller asked to stop part-way.
    bool readEntry(zip_uint64_t index, const zip_stat_t& stat, const std::string& name,
                   const std::function<void(const std::uint8_t*, std::size_t)>& sink) {
        // openEntryStream chooses how the entry is decrypted and checked, from its AES field.
        const auto stream =
            openEntryStream(archive_.get(), index, stat, aes_[index], request_.password, name);
        const bool sized = stat.valid & ZIP_STAT_SIZE;
        // An unknown size is shown to the progress as 0.
        report_.fileBegins(name, sized ? stat.size : 0);
        std::uint64_t total = 0;
        for (;;) {
            const std::size_t got = stream->read(buffer_.data(), buffer_.size());
            if (got == 0)
                break;
            total += got;
            // Checked on every block, so an entry longer than its stated size is caught before the
            // excess reaches the sink.
            if (sized && total > stat.size)
                throw EntryError{MessageCode::ArchiveError,
                                 name + ": holds more data than it states"};
            // The sink is empty in test mode; the data are still read so that every check runs.
            if (sink)
                sink(buffer_.data(), got);
            report_.blockDone();
            // Returns before the stream reaches its end, so the end checks are never run for a
            // stopped entry.
            if (report_.stopRequested())
                return false;
        }
        // Reached only after read returned 0, which already means the stream's own checks passed;
        // the size is then compared exactly.
        if (sized && total != stat.size)
            throw EntryError{MessageCode::ArchiveError, name + ": holds less data than it states"};
        return true;
    }

    const ExtractRequest& request_;
    EngineReport& report_;
    // One flag per spec, set by selected.
    std::vector<bool> matched_;
    std::vector<std::uint8_t> buffer_;
    ZipArchive archive_;
    // overlapping_ and aes_ are indexed by libzip's entry index.
    std::vector<bool> overlapping_;
    std::vector<std::optional<WinZipAesField>> aes_;
    // Empty in test mode.
    std::optional<ExtractionFolder> folder_;
    std::int32_t count_ = 0;
};

} // namespace

// A fresh Extracting per call, so no state carries over between calls.
std::int32_t extractArchive(const ExtractRequest& request, EngineReport& report) {
    return Extracting(request, report).run();
}

} // namespace velm::engines
