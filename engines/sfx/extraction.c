/*
 * Extracts the chosen entries into a folder held as a descriptor, walking every path one part at a
 * time with openat and O_NOFOLLOW so no link on the way is followed. For a file, its parent
 * folders are opened or made, the overwrite policy and free space are checked, and the data are
 * written under an exclusively created temporary name, given their mode and time, and renamed to
 * the entry's name only when sfx_entry_read reports every check passed. Counts of extracted,
 * skipped and failed entries build up in the extraction record; lack of space stops the run, and
 * each later chosen entry counts as failed.
 */
#include "extraction.h"

#include "entry_data.h"
#include "entry_path.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

// kDosDirectory is the MS-DOS directory bit of the external attributes.
enum { kDetailSize = 160, kPasswordSize = 256, kDosDirectory = 0x10 };

static const int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

enum kind { kFile, kFolder, kLink, kSpecial };

// Per run: the password once asked, and the file creation mask for entries without a mode.
struct run {
    struct sfx_extraction* x;
    char password[kPasswordSize];
    // The password question is asked once per run, at the first encrypted entry, and its answer,
    // even an empty one, serves every later one.
    int password_asked;
    mode_t umask;
};

static void say(struct run* run, const char* name, const char* text) {
    fprintf(run->x->messages, "%s: %s\n", name, text);
}

static enum kind kind_of(const struct sfx_entry* entry, int folder_name) {
    // Archives made on Unix keep st_mode in the upper 16 bits of the external attributes.
    const uint32_t mode = entry->external_attributes >> 16;
    if (entry->system == SFX_SYSTEM_UNIX && mode != 0) {
        switch (mode & S_IFMT) {
        case S_IFLNK:
            return kLink;
        case S_IFDIR:
            return kFolder;
        case S_IFREG:
        // A type of 0 with some mode bits set is taken as a plain file, and then the name's
        // trailing separator decides.
        case 0:
            return folder_name ? kFolder : kFile;
        default:
            return kSpecial;
        }
    }
    // Other systems, or a mode of 0: a trailing separator or the DOS directory bit makes a folder.
    return folder_name || (entry->external_attributes & kDosDirectory) ? kFolder : kFile;
}

// Permission bits only: no set-user-id, set-group-id or sticky bit comes from an archive.
static mode_t permissions_of(const struct run* run, const struct sfx_entry* entry) {
    const uint32_t mode = entry->external_attributes >> 16;
    if (entry->system == SFX_SYSTEM_UNIX && (mode & 0777))
        return mode & 0777;
    // No permission bits stored: the mode a new file would get, so with umask 022 this is 0644.
    return 0666 & ~run->umask;
}

static time_t time_of(const struct sfx_entry* entry) {
    if (entry->has_unix_time)
        return (time_t)entry->unix_time;
    struct tm local = {0};
    // DOS years count from 1980 and tm_year from 1900, hence +80; DOS months start at 1 and tm_mon
    // at 0, and DOS seconds are stored halved.
    local.tm_year = (entry->dos_date >> 9) + 80;
    local.tm_mon = ((entry->dos_date >> 5) & 15) - 1;
    local.tm_mday = entry->dos_date & 31;
    local.tm_hour = entry->dos_time >> 11;
    local.tm_min = (entry->dos_time >> 5) & 63;
    local.tm_sec = (entry->dos_time & 31) * 2;
    // The DOS time is local; -1 lets mktime decide whether daylight saving applies.
    local.tm_isdst = -1;
    return mktime(&local);
}

// The folder `path` names beneath the extraction folder, up to `parts` of its parts (all of
// them when negative), made where missing. -1 with a message when a link or a file stands in
// the way or a folder cannot be made.
static int open_folder(struct run* run, const char* name, const char* path, int parts) {
    // A duplicate, so closing whatever is returned never closes the extraction folder itself.
    int current = fcntl(run->x->folder, F_DUPFD_CLOEXEC, 0);
    if (current < 0) {
        say(run, name, strerror(errno));
        return -1;
    }
    char part[4096];
    const char* at = path;
    // With parts 2 on "a/b/c" only "a" and "b" are opened, leaving the file's name to the caller;
    // with -1 all three are.
    for (int i = 0; *at && (parts < 0 || i < parts); ++i) {
        const char* slash = strchr(at, '/');
        const size_t size = slash ? (size_t)(slash - at) : strlen(at);
        if (size >= sizeof part) {
            say(run, name, "refused, a part of its name is too long");
            close(current);
            return -1;
        }
        memcpy(part, at, size);
        part[size] = '\0';
        at += size + (slash ? 1 : 0);
        // O_NOFOLLOW with O_DIRECTORY fails with ELOOP on a link and ENOTDIR on a file, which the
        // message below relies on.
        int next = openat(current, part, kFolderFlags);
        if (next < 0 && errno == ENOENT) {
            // Made by someone else meanwhile is as good as made here.
            if (mkdirat(current, part, 0777) != 0 && errno != EEXIST) {
                char text[kDetailSize + 4096];
                snprintf(text, sizeof text, "cannot make the folder %s: %s", part, strerror(errno));
                say(run, name, text);
                close(current);
                return -1;
            }
            // Opened again with the same flags, so a link put there after mkdirat is still
            // refused.
            next = openat(current, part, kFolderFlags);
        }
        if (next < 0) {
            char text[kDetailSize + 4096];
            if (errno == ELOOP || errno == ENOTDIR)
                snprintf(text, sizeof text, "refused, %s is a link or a file", part);
            else
                snprintf(text, sizeof text, "cannot open the folder %s: %s", part, strerror(errno));
            say(run, name, text);
            close(current);
            return -1;
        }
        // The previous folder is closed only once the next is open, so exactly one descriptor is
        // held between steps.
        close(current);
        current = next;
    }
    return current;
}

static int count_parts(const char* path) {
    // One more than the slashes; sfx_entry_path leaves no leading, trailing or doubled slash, so
    // this is the number of parts.
    int parts = 1;
    for (; *path; ++path)
        parts += *path == '/';
    return parts;
}

// Whether to write over what stands under the file's name; -1 when a folder does.
static int wanted(struct run* run, int parent, const char* file, const char* name) {
    struct stat existing;
    // Nothing there, or nothing that can be looked at, means nothing to overwrite.
    // AT_SYMLINK_NOFOLLOW judges a link as a link; the rename later replaces the link itself,
    // never what it points to.
    if (fstatat(parent, file, &existing, AT_SYMLINK_NOFOLLOW) != 0)
        return 1;
    if (S_ISDIR(existing.st_mode)) {
        say(run, name, "a folder of that name is in the way");
        return -1;
    }
    switch (run->x->overwrite) {
    case SFX_ALWAYS:
        return 1;
    case SFX_NEVER:
        return 0;
    case SFX_CONFIRM:
        break;
    }
    // "All" and "none" change the policy, so later files are not asked again.
    switch (run->x->questions.replace(run->x->questions.context, name)) {
    case SFX_REPLACE_ALL:
        run->x->overwrite = SFX_ALWAYS;
        return 1;
    case SFX_REPLACE_NONE:
        run->x->overwrite = SFX_NEVER;
        return 0;
    case SFX_REPLACE_YES:
        return 1;
    case SFX_REPLACE_NO:
        break;
    }
    return 0;
}

static int fits(struct run* run, int parent, const struct sfx_entry* entry) {
    struct statvfs space;
    // When the free space cannot be read, the entry is tried anyway.
    if (fstatvfs(parent, &space) != 0)
        return 1;
    // f_bavail counts the blocks usable without privilege, in units of f_frsize: 1000 blocks of
    // 4096 bytes give 4096000.
    const uint64_t free_bytes = (uint64_t)space.f_bavail * space.f_frsize;
    if (entry->size <= free_bytes)
        return 1;
    char text[kDetailSize];
    snprintf(text, sizeof text, "needs %llu bytes, %llu are free; extraction stopped",
             (unsigned long long)entry->size, (unsigned long long)free_bytes);
    say(run, entry->name, text);
    return 0;
}

struct file_sink {
    int fd;
    int error; // errno of a failed write
};

static int write_file(void* context, const uint8_t* data, size_t size) {
    struct file_sink* sink = context;
    while (size > 0) {
        const ssize_t done = write(sink->fd, data, size);
        // An interrupted write is retried with the same bytes.
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            // A write of nothing for a nonzero size is reported as no space.
            sink->error = done < 0 ? errno : ENOSPC;
            return 1;
        }
        data += done;
        size -= (size_t)done;
    }
    return 0;
}

// A name of our own beside the file, created exclusively so nothing planted there is used.
static int create_temporary(int parent, char* temporary, size_t size) {
    static unsigned counter;
    for (int tries = 0; tries < 100; ++tries) {
        // The counter keeps counting across calls, so each try uses a new name; after 100 taken
        // names in a row it gives up with errno EEXIST.
        snprintf(temporary, size, ".velmsfx-%ld-%u", (long)getpid(), counter++);
        const int fd =
            openat(parent, temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Any error other than a taken name ends the tries at once, with errno as openat left it.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

static const char* password_for(struct run* run) {
    if (!run->password_asked) {
        run->password[0] = '\0';
        run->x->questions.password(run->x->questions.context, run->password, sizeof run->password);
        run->password_asked = 1;
    }
    return run->password;
}

// 1 written, 0 failed (told).
static int write_entry(struct run* run, const struct sfx_entry* entry, int parent,
                       const char* file) {
    // Unencrypted entries never bring up the password question.
    const char* password = entry->flags & SFX_FLAG_ENCRYPTED ? password_for(run) : "";
    char temporary[64];
    const int fd = create_temporary(parent, temporary, sizeof temporary);
    if (fd < 0) {
        char text[kDetailSize];
        snprintf(text, sizeof text, "cannot create a file: %s", strerror(errno));
        say(run, entry->name, text);
        return 0;
    }
    struct file_sink sink = {fd, 0};
    char detail[kDetailSize];
    enum sfx_entry_result result =
        sfx_entry_read(run->x->archive, entry, password, write_file, &sink, detail, sizeof detail);
    if (result == SFX_ENTRY_STOPPED)
        snprintf(detail, sizeof detail, "cannot write: %s", strerror(sink.error));
    else if (result == SFX_ENTRY_NO_MEMORY)
        snprintf(detail, sizeof detail, "out of memory");
    if (result == SFX_ENTRY_OK) {
        const struct timespec times[2] = {{time_of(entry), 0}, {time_of(entry), 0}};
        // Mode and time are set on the open descriptor before the rename, so the file appears
        // under its name already finished.
        if (fchmod(fd, permissions_of(run, entry)) != 0 || futimens(fd, times) != 0) {
            snprintf(detail, sizeof detail, "cannot set its attributes: %s", strerror(errno));
            result = SFX_ENTRY_DAMAGED;
        }
    }
    // close can report a delayed write error, and that fails the entry.
    if (close(fd) != 0 && result == SFX_ENTRY_OK) {
        snprintf(detail, sizeof detail, "cannot write: %s", strerror(errno));
        result = SFX_ENTRY_DAMAGED;
    }
    if (result == SFX_ENTRY_OK && renameat(parent, temporary, parent, file) != 0) {
        snprintf(detail, sizeof detail, "cannot give the file its name: %s", strerror(errno));
        result = SFX_ENTRY_DAMAGED;
    }
    if (result != SFX_ENTRY_OK) {
        // The temporary name is removed after every failure, including a failed rename.
        unlinkat(parent, temporary, 0);
        say(run, entry->name, detail);
        return 0;
    }
    return 1;
}

enum outcome { kExtracted, kSkipped, kFailed, kStop };

static enum outcome extract_entry(struct run* run, const struct sfx_entry* entry) {
    const char* name = entry->name;
    if (entry->overlaps) {
        say(run, name, "refused, its data overlap another entry's");
        return kFailed;
    }
    // sfx_entry_path writes at most strlen(name) + 1 bytes.
    char* path = malloc(strlen(name) + 1);
    if (!path) {
        say(run, name, "out of memory");
        return kFailed;
    }
    int folder_name = 0;
    const char* refusal = sfx_entry_path(name, path, &folder_name);
    enum outcome outcome = kFailed;
    char detail[kDetailSize];
    // A refused name never has its kind used.
    const enum kind kind = refusal ? kFile : kind_of(entry, folder_name);
    if (refusal) {
        snprintf(detail, sizeof detail, "refused, %s", refusal);
        say(run, name, detail);
    } else if (kind == kLink) {
        say(run, name, "refused, symbolic links are not created");
    } else if (kind == kSpecial) {
        say(run, name, "refused, it is no file or folder");
    } else if (kind == kFolder) {
        const int fd = open_folder(run, name, path, -1);
        if (fd >= 0) {
            close(fd);
            outcome = kExtracted;
        }
    } else if (sfx_entry_supported(entry, detail, sizeof detail) != 0) {
        say(run, name, detail);
    } else {
        const int parts = count_parts(path);
        // Opens every part but the last, which is the file's own name.
        const int parent = open_folder(run, name, path, parts - 1);
        const char* file = strrchr(path, '/') ? strrchr(path, '/') + 1 : path;
        if (parent >= 0) {
            const int want = wanted(run, parent, file, name);
            if (want == 0)
                outcome = kSkipped;
            else if (want > 0 && !fits(run, parent, entry))
                outcome = kStop;
            else if (want > 0 && write_entry(run, entry, parent, file))
                outcome = kExtracted;
            close(parent);
        }
    }
    free(path);
    return outcome;
}

void sfx_extract(struct sfx_extraction* x) {
    struct run run = {x, "", 0, 0};
    // The umask can only be read by setting it, so it is set and at once put back.
    run.umask = umask(022);
    umask(run.umask);
    for (uint64_t i = 0; i < x->archive->entry_count; ++i) {
        if (!x->chosen[i])
            continue;
        // Once stopped, each remaining chosen entry is counted as failed without being tried.
        if (x->stopped) {
            ++x->failed;
            continue;
        }
        switch (extract_entry(&run, &x->entries[i])) {
        case kExtracted:
            ++x->extracted;
            break;
        case kSkipped:
            ++x->skipped;
            break;
        case kStop:
            x->stopped = 1;
            // fall through
        case kFailed:
            ++x->failed;
            break;
        }
    }
}
