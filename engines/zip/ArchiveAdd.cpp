/*
 * Adds files and folders to an archive through libzip. scanSources lists the sources before the
 * archive is opened; run opens or creates the archive and stages each source through addFolder or
 * addFile, with describe setting the entry's time and attributes. Nothing reaches the disk until
 * zip_close, and only after it succeeds are moved sources deleted and the archive's time set. The
 * first source for each entry name wins, and failure_, filled by fileSource, supplies the message
 * when zip_close fails.
 */
#include "engines/zip/ArchiveAdd.h"

#include "engines/common/ZipHandles.h"
#include "engines/zip/FileSource.h"
#include "engines/zip/SourceScan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <optional>

namespace velm::engines {

namespace {

// DOS file attributes, as an archive made on DOS carries them.
constexpr std::uint32_t kDosReadOnly = 0x01;
constexpr std::uint32_t kDosDirectory = 0x10;
constexpr std::uint32_t kDosArchive = 0x20;

// Whether a file is newer than its entry. DOS times, which entries keep, count in steps of
// two seconds, so a file is newer only when it is more than one step ahead.
bool newerThanEntry(const struct stat& file, time_t entryTime) {
    // With an entry time of 100, a file time of 101 is not newer and 102 is.
    return file.st_mtime > entryTime + 1;
}

class Adding {
public:
    Adding(const AddRequest& request, EngineReport& report) : request_(request), report_(report) {}

    std::int32_t run() {
        if (request_.archive.empty()) {
            report_.message(MessageCode::ArchiveError, "No archive named");
            return kEngineFailed;
        }
        if (request_.encrypt && request_.password.empty()) {
            report_.message(MessageCode::PasswordError, "Encrypting needs a password");
            return kEngineFailed;
        }
        // The archive's own status, when it exists, goes to scanSources before the archive is
        // opened.
        std::optional<struct stat> existing;
        struct stat info {};
        if (::stat(request_.archive.c_str(), &info) == 0)
            existing = info;
        const SourceScan scan = scanSources(request_, existing, report_);

        int error = 0;
        // ZIP_CREATE opens an existing archive or starts a new one; changes stay staged until
        // zip_close.
        archive_.reset(zip_open(request_.archive.c_str(), ZIP_CREATE, &error));
        if (!archive_) {
            report_.message(MessageCode::ArchiveError, "Cannot open the archive " +
                                                           request_.archive + ": " +
                                                           zipErrorText(error));
            return kEngineFailed;
        }
        std::vector<const SourceFile*> added;
        bool changed = false;
        // Entry names already taken; the same file found twice is skipped quietly, and a different
        // file with the same name is reported.
        std::map<std::string, const SourceFile*> taken;
        for (const SourceFile& source : scan.sources) {
            const auto [place, isNew] = taken.emplace(source.entryName, &source);
            if (!isNew) {
                const struct stat& first = place->second->info;
                if (first.st_dev != source.info.st_dev || first.st_ino != source.info.st_ino)
                    report_.message(MessageCode::Skipped,
                                    source.path + ": left out, " + place->second->path +
                                        " has the same name " + source.entryName);
                continue;
            }
            // Added folders count as a change but not toward the returned count or the files
            // removed by move.
            if (source.folder ? addFolder(source) : addFile(source)) {
                changed = true;
                if (!source.folder)
                    added.push_back(&source);
            }
        }
        // Nothing staged: zip_close is never called and 0 is returned.
        if (!changed)
            return 0;
        if (zip_close(archive_.get()) != 0) {
            // The text fileSource left in failure_ is preferred over libzip's own message.
            if (failure_.text.empty())
                failure_.text = "Cannot write the archive " + request_.archive + ": " +
                                zip_strerror(archive_.get());
            report_.message(failure_.code, failure_.text);
            return kEngineFailed;
        }
        archive_.release(); // closed, and freed by zip_close
        // Sources are removed only after the archive was written.
        if (request_.move)
            removeSources(added, scan.folders);
        if (request_.zipTime)
            setArchiveTime();
        return static_cast<std::int32_t>(added.size());
    }

private:
    // The index of the entry with this name, or -1.
    zip_int64_t entryNamed(const std::string& name) {
        return zip_name_locate(archive_.get(), name.c_str(), 0);
    }

    bool addFolder(const SourceFile& source) {
        // Freshen never adds folders, and an existing folder entry is left as it is.
        if (request_.freshen || entryNamed(source.entryName) >= 0)
            return false;
        const zip_int64_t index =
            zip_dir_add(archive_.get(), source.entryName.c_str(), ZIP_FL_ENC_GUESS);
        if (index < 0) {
            report_.message(MessageCode::ArchiveError,
                            source.entryName + ": " + zip_strerror(archive_.get()));
            return false;
        }
        describe(index, source);
        return true;
    }

    bool addFile(const SourceFile& source) {
        const zip_int64_t existing = entryNamed(source.entryName);
        if (request_.update || request_.freshen) {
            zip_stat_t entry;
            // An entry whose status cannot be read counts as absent.
            const bool present =
                existing >= 0 && zip_stat_index(archive_.get(), existing, 0, &entry) == 0;
            const bool wanted =
                present ? newerThanEntry(source.info, entry.mtime) : request_.update;
            if (!wanted) {
                if (request_.verbose)
                    report_.message(MessageCode::Skipped,
                                    source.entryName +
                                        (present ? ": not newer" : ": not in the archive"));
                return false;
            }
        }
        zip_source_t* data = fileSource(archive_.get(), source, report_, failure_);
        const zip_int64_t index = data ? zip_file_add(archive_.get(), source.entryName.c_str(),
                                                      data, ZIP_FL_ENC_GUESS | ZIP_FL_OVERWRITE)
                                       : -1;
        // After a failed zip_file_add the source is still the caller's to free.
        if (index < 0) {
            zip_source_free(data);
            report_.message(MessageCode::ArchiveError,
                            source.entryName + ": " + zip_strerror(archive_.get()));
            return false;
        }
        // Out-of-range levels are clamped: 12 becomes 9, -1 becomes 0, which stores.
        const int level = std::clamp(request_.level, 0, 9);
        zip_set_file_compression(archive_.get(), index, level == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 static_cast<zip_uint32_t>(level));
        if (request_.encrypt && zip_file_set_encryption(archive_.get(), index, ZIP_EM_AES_256,
                                                        request_.password.c_str()) != 0) {
            report_.message(MessageCode::PasswordError,
                            source.entryName + ": " + zip_strerror(archive_.get()));
            // The staged entry is dropped, so the file is not written unencrypted.
            zip_delete(archive_.get(), index);
            return false;
        }
        describe(index, source);
        if (request_.verbose)
            report_.message(MessageCode::Note,
                            (existing >= 0 ? "updating: " : "adding: ") + source.entryName);
        return true;
    }

    // The entry's time and attributes: the file's own, or DOS ones when names are DOS names.
    void describe(zip_int64_t index, const SourceFile& source) {
        const auto index64 = static_cast<zip_uint64_t>(index);
        zip_file_set_mtime(archive_.get(), index64, source.info.st_mtime, 0);
        if (request_.forceDos) {
            std::uint32_t attributes = source.folder ? kDosDirectory : kDosArchive;
            // DOS has only a read-only flag, taken from the owner's write permission.
            if (!(source.info.st_mode & S_IWUSR))
                attributes |= kDosReadOnly;
            zip_file_set_external_attributes(archive_.get(), index64, 0, ZIP_OPSYS_DOS, attributes);
        } else {
            // The Unix type and mode go in the high 16 bits, with the DOS folder bit in the low
            // ones for folders; a regular file of mode 0100644 gives 0x81A40000.
            const std::uint32_t mode = source.info.st_mode & (S_IFMT | 07777);
            zip_file_set_external_attributes(archive_.get(), index64, 0, ZIP_OPSYS_UNIX,
                                             mode << 16 | (source.folder ? kDosDirectory : 0));
        }
    }

    // The sources are in the archive now. A file changed since it was read stays, and so does
    // a folder that is not empty.
    void removeSources(const std::vector<const SourceFile*>& added,
                       const std::vector<std::string>& folders) {
        for (const SourceFile* source : added) {
            struct stat now {};
            // The file counts as unchanged only when its inode, size and modification time to the
            // nanosecond are as scanned.
            const bool same = ::stat(source->path.c_str(), &now) == 0 &&
                              now.st_ino == source->info.st_ino &&
                              now.st_size == source->info.st_size &&
                              now.st_mtim.tv_sec == source->info.st_mtim.tv_sec &&
                              now.st_mtim.tv_nsec == source->info.st_mtim.tv_nsec;
            if (!same)
                report_.message(MessageCode::FileError,
                                source->path + ": kept, it changed while it was added");
            else if (::unlink(source->path.c_str()) != 0)
                report_.message(MessageCode::FileError, "Cannot delete " + source->path);
        }
        // The folders are taken in reverse order; rmdir fails quietly on any that still holds
        // something.
        for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
            ::rmdir(folder->c_str());
    }

    void setArchiveTime() {
        int error = 0;
        // The written archive is reopened read-only to read the entries' times back.
        const ZipArchive written(zip_open(request_.archive.c_str(), ZIP_RDONLY, &error));
        if (!written)
            return;
        std::optional<time_t> newest;
        const zip_int64_t count = zip_get_num_entries(written.get(), 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t entry;
            if (zip_stat_index(written.get(), static_cast<zip_uint64_t>(i), 0, &entry) == 0 &&
                (entry.valid & ZIP_STAT_MTIME))
                newest = std::max(newest.value_or(entry.mtime), entry.mtime);
        }
        if (!newest)
            return;
        // UTIME_OMIT leaves the access time unchanged; only the modification time is set.
        const timespec times[2] = {{0, UTIME_OMIT}, {*newest, 0}};
        if (::utimensat(AT_FDCWD, request_.archive.c_str(), times, 0) != 0)
            report_.message(MessageCode::FileError,
                            "Cannot set the time of the archive " + request_.archive);
    }

    const AddRequest& request_;
    EngineReport& report_;
    ZipArchive archive_;
    SourceFailure failure_;
};

} // namespace

std::int32_t addToArchive(const AddRequest& request, EngineReport& report) {
    return Adding(request, report).run();
}

} // namespace velm::engines
