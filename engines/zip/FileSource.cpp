/*
 * Feeds one file to libzip through a callback source: fileSource allocates a FileReading that the
 * callback owns until libzip sends ZIP_SOURCE_FREE. Each command goes to open, read, stat or close
 * on a raw descriptor, and a failure sets libzip's error and keeps the first readable reason in
 * the shared SourceFailure. Opening announces the file to the report once, each non-empty read
 * reports a block, and both fail with ZIP_ER_CANCELLED when a stop was asked for.
 */
#include "engines/zip/FileSource.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velm::engines {

namespace {

class FileReading {
public:
    FileReading(const SourceFile& file, EngineReport& report, SourceFailure& failure)
        : file_(file), report_(report), failure_(failure) {
        zip_error_init(&error_);
    }
    ~FileReading() {
        closeFile();
        zip_error_fini(&error_);
    }
    FileReading(const FileReading&) = delete;
    FileReading& operator=(const FileReading&) = delete;

    // ZIP_SOURCE_FREE never reaches this switch: the callback handles it before dispatching here.
    zip_int64_t command(void* data, zip_uint64_t length, zip_source_cmd_t command) {
        switch (command) {
        case ZIP_SOURCE_OPEN:
            return open();
        case ZIP_SOURCE_READ:
            return read(data, length);
        case ZIP_SOURCE_CLOSE:
            closeFile();
            return 0;
        case ZIP_SOURCE_STAT:
            return stat(data, length);
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error_, data, length);
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    // Used when an exception leaves command; it sets libzip's error without touching the failure
    // text.
    zip_int64_t failWith(int zipError) {
        zip_error_set(&error_, zipError, 0);
        return -1;
    }

private:
    zip_int64_t fail(int zipError, int systemError, const std::string& text,
                     MessageCode code = MessageCode::FileError) {
        zip_error_set(&error_, zipError, systemError);
        // Only the first failure with a text is kept, so the cause of a stop or read error is not
        // replaced by what follows it.
        if (failure_.text.empty())
            failure_ = {text, code};
        return -1;
    }

    zip_int64_t open() {
        fd_ = ::open(file_.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0)
            return fail(ZIP_ER_OPEN, errno,
                        "Cannot read file " + file_.path + ": " + std::strerror(errno));
        // libzip may read a source twice; the caller hears of each file once.
        if (!begun_) {
            begun_ = true;
            report_.fileBegins(file_.entryName, static_cast<std::uint64_t>(file_.info.st_size));
        }
        // A stop asked for before the first read fails the open; the descriptor is then closed on
        // ZIP_SOURCE_CLOSE or by the destructor.
        return stopIfAsked();
    }

    zip_int64_t read(void* data, zip_uint64_t length) {
        ssize_t count;
        // Reads cut short by a signal are retried; a count of 0 is end of file and is passed on
        // without a block report.
        do {
            count = ::read(fd_, data, length);
        } while (count < 0 && errno == EINTR);
        if (count < 0)
            return fail(ZIP_ER_READ, errno,
                        "Cannot read file " + file_.path + ": " + std::strerror(errno));
        if (count > 0) {
            report_.blockDone();
            if (stopIfAsked() < 0)
                return -1;
        }
        return count;
    }

    zip_int64_t stopIfAsked() {
        if (!report_.stopRequested())
            return 0;
        return fail(ZIP_ER_CANCELLED, 0, "Stopped: the archive was left as it was",
                    MessageCode::Stopped);
    }

    zip_int64_t stat(void* data, zip_uint64_t length) {
        // With an empty text the failure stays without one, so a later failure can still fill it
        // in.
        if (length < sizeof(zip_stat_t))
            return fail(ZIP_ER_INVAL, 0, "");
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        // Size and time come from the stat taken when the file was found, not from the open
        // descriptor.
        st->size = static_cast<zip_uint64_t>(file_.info.st_size);
        st->mtime = file_.info.st_mtime;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }

    void closeFile() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    SourceFile file_;
    EngineReport& report_;
    SourceFailure& failure_;
    zip_error_t error_;
    int fd_ = -1;
    bool begun_ = false;
};

// libzip's C callback; `state` is the FileReading made by fileSource.
zip_int64_t fileReadingCallback(void* state, void* data, zip_uint64_t length,
                                zip_source_cmd_t command) {
    auto* reading = static_cast<FileReading*>(state);
    if (command == ZIP_SOURCE_FREE) {
        delete reading;
        return 0;
    }
    // Nothing may unwind through libzip, which is plain C.
    try {
        return reading->command(data, length, command);
    } catch (...) {
        return reading->failWith(ZIP_ER_MEMORY);
    }
}

} // namespace

zip_source_t* fileSource(zip_t* archive, const SourceFile& file, EngineReport& report,
                         SourceFailure& failure) {
    auto* reading = new FileReading(file, report, failure);
    zip_source_t* source = zip_source_function(archive, fileReadingCallback, reading);
    // When no source is made libzip never takes the state, so it is deleted here; otherwise
    // ZIP_SOURCE_FREE deletes it.
    if (!source)
        delete reading;
    return source;
}

} // namespace velm::engines
