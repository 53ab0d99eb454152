// VELMSFX.BIN: the stub of a self-extracting program. It reads the archive appended to its
// own file, asks where to extract it and how, extracts it, and runs the command line the
// archive was made with.

#include "archive.h"
#include "dialogue.h"
#include "extraction.h"
#include "sfx_header.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// fatal returns kExitNoArchive for every setup failure, out of memory included. kExitFailed covers
// the folder, any failed entry and the command.
enum { kExitFailed = 1, kExitNoArchive = 2, kLineSize = 4096 };

// Returns the exit code so main can write `return fatal(...)`.
static int fatal(const char* text) {
    fprintf(stderr, "Cannot extract: %s\n", text);
    return kExitNoArchive;
}

// The program's own bytes, mapped whole.
static const uint8_t* map_own_file(uint64_t* size) {
    // On Linux this names the running executable, however it was started. The mapping outlives
    // close(fd).
    const int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0 || info.st_size <= 0) {
        if (fd >= 0)
            close(fd);
        return NULL;
    }
    void* bytes = mmap(NULL, (size_t)info.st_size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (bytes == MAP_FAILED)
        return NULL;
    *size = (uint64_t)info.st_size;
    return bytes;
}

// Makes the folder and those above it where missing, then opens it.
static int open_target(const char* folder) {
    char path[kLineSize];
    snprintf(path, sizeof path, "%s", folder);
    // Starts after the first character, so an absolute path does not make an empty name. For
    // "a/b/c" this makes "a", then "a/b". Errors here are ignored; only the last mkdir is checked,
    // and an existing folder is accepted.
    for (char* slash = strchr(path + 1, '/'); slash; slash = strchr(slash + 1, '/')) {
        *slash = '\0';
        mkdir(path, 0777);
        *slash = '/';
    }
    if (mkdir(path, 0777) != 0 && errno != EEXIST)
        return -1;
    return open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

static enum sfx_overwrite header_overwrite(uint8_t flags) {
    // When both flags are set, always-replace wins.
    return flags & SFX_OVERWRITE_ALWAYS  ? SFX_ALWAYS
           : flags & SFX_OVERWRITE_NEVER ? SFX_NEVER
                                         : SFX_CONFIRM;
}

static enum sfx_overwrite ask_overwrite(const struct sfx_dialogue* dialogue,
                                        enum sfx_overwrite fallback) {
    // Indexed by the enum value, so it relies on SFX_CONFIRM, SFX_ALWAYS and SFX_NEVER being 0, 1
    // and 2. Any unrecognised answer keeps the fallback.
    static const char letters[] = "can";
    const char given[2] = {letters[fallback], '\0'};
    char question[128], answer[16];
    snprintf(
        question, sizeof question,
        "Existing files: c = confirm each, a = always replace, n = never replace [%s]: ", given);
    sfx_ask(dialogue, question, given, answer, sizeof answer);
    switch (answer[0]) {
    case 'a':
    case 'A':
        return SFX_ALWAYS;
    case 'n':
    case 'N':
        return SFX_NEVER;
    case 'c':
    case 'C':
        return SFX_CONFIRM;
    }
    return fallback;
}

static void choose_entries(const struct sfx_dialogue* dialogue, const struct sfx_archive* archive,
                           const struct sfx_entry* entries, unsigned char* chosen) {
    // Entries are listed from 1, matching the numbers sfx_parse_choice accepts; the question
    // repeats until it accepts an answer.
    for (uint64_t i = 0; i < archive->entry_count; ++i)
        printf("%4llu  %s\n", (unsigned long long)i + 1, entries[i].name);
    char answer[kLineSize];
    for (;;) {
        sfx_ask(dialogue, "Entries to extract (numbers and ranges, Enter for all): ", "", answer,
                sizeof answer);
        if (sfx_parse_choice(answer, chosen, archive->entry_count))
            return;
        printf("Answer with numbers from 1 to %llu, such as 1 3-5.\n",
               (unsigned long long)archive->entry_count);
    }
}

// `context` is the dialogue given in questions.context. "none" is compared in full before the
// first letter, because a plain "n" means no. Any other answer also means no.
static enum sfx_replace ask_replace(void* context, const char* name) {
    char question[kLineSize + 80], answer[16];
    snprintf(question, sizeof question,
             "Replace %s? y = yes, n = no, a = all, none = no to all [n]: ", name);
    sfx_ask(context, question, "n", answer, sizeof answer);
    if (strcmp(answer, "none") == 0)
        return SFX_REPLACE_NONE;
    switch (answer[0]) {
    case 'y':
    case 'Y':
        return SFX_REPLACE_YES;
    case 'a':
    case 'A':
        return SFX_REPLACE_ALL;
    }
    return SFX_REPLACE_NO;
}

static void ask_password(void* context, char* buffer, size_t size) {
    sfx_ask_secret(context, "Password: ", buffer, size);
}

// The command through the shell, in the extraction folder; zero when it ran and succeeded.
static int run_command(const char* command, int folder) {
    // Flushing first keeps buffered output from being written a second time by the forked child.
    fflush(stdout);
    fflush(stderr);
    const pid_t child = fork();
    if (child < 0)
        return 1;
    if (child == 0) {
        // A failed fchdir or exec ends the child with 127, which the parent reports as a failure.
        if (fchdir(folder) == 0)
            execl("/bin/sh", "sh", "-c", command, (char*)NULL);
        _exit(127);
    }
    int status = 0;
    // Retries a wait that a signal interrupted. A child killed by a signal counts as failed, the
    // same as a non-zero exit.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return 1;
    }
    return !WIFEXITED(status) || WEXITSTATUS(status) != 0;
}

int main(void) {
    uint64_t size = 0;
    const uint8_t* file = map_own_file(&size);
    if (!file)
        return fatal("this program cannot read its own file");
    struct sfx_archive archive;
    const char* error = sfx_archive_locate(file, size, &archive);
    if (error)
        return fatal(error);
    static struct sfx_header header;
    // The header sits immediately before the archive. The size check keeps the subtraction from
    // going below the start of the mapping.
    if (archive.start < SFX_HEADER_SIZE ||
        sfx_header_parse(file + archive.start - SFX_HEADER_SIZE, &header) != 0)
        return fatal("the self-extractor's header is missing before the archive");
    struct sfx_entry* entries = NULL;
    error = sfx_archive_entries(&archive, &entries);
    if (error)
        return fatal(error);

    struct sfx_dialogue dialogue;
    sfx_dialogue_open(&dialogue);
    if (header.caption[0])
        printf("%s\n\n", header.caption);
    const char* fallback_folder = header.default_folder[0] ? header.default_folder : ".";
    if (!dialogue.asking)
        fprintf(stderr,
                "No terminal or pipe to ask through: extracting into %s with the archive's "
                "settings\n",
                fallback_folder);

    char folder_name[kLineSize], question[kLineSize + 64];
    snprintf(question, sizeof question, "Extract to folder [%s]: ", fallback_folder);
    sfx_ask(&dialogue, question, fallback_folder, folder_name, sizeof folder_name);
    const int folder = open_target(folder_name);
    if (folder < 0) {
        fprintf(stderr, "Cannot extract: cannot make or open the folder %s: %s\n", folder_name,
                strerror(errno));
        return kExitFailed;
    }

    // Allocates at least one byte even with no entries. Every entry starts out chosen, and
    // choosing may narrow the set.
    unsigned char* chosen = malloc(archive.entry_count ? archive.entry_count : 1);
    if (!chosen)
        return fatal("out of memory");
    memset(chosen, 1, archive.entry_count);
    if (header.flags & SFX_ASK_FILES)
        choose_entries(&dialogue, &archive, entries, chosen);

    enum sfx_overwrite overwrite = header_overwrite(header.flags);
    if (!(header.flags & SFX_HIDE_OVERWRITE_BOX))
        overwrite = ask_overwrite(&dialogue, overwrite);
    if (!dialogue.asking && overwrite == SFX_CONFIRM)
        overwrite = SFX_NEVER; // nobody to confirm with

    struct sfx_extraction extraction = {.archive = &archive,
                                        .entries = entries,
                                        .chosen = chosen,
                                        .folder = folder,
                                        .overwrite = overwrite,
                                        .questions = {&dialogue, ask_replace, ask_password},
                                        .messages = stderr};
    sfx_extract(&extraction);
    // Every chosen entry lands in exactly one of the three counts, so this is the number chosen.
    const size_t total = extraction.extracted + extraction.skipped + extraction.failed;
    fflush(stderr);
    printf("%zu of %zu entries extracted into %s", extraction.extracted, total, folder_name);
    if (extraction.skipped)
        printf(", %zu existing files kept", extraction.skipped);
    if (extraction.failed)
        printf(", %zu failed", extraction.failed);
    printf("\n");

    int status = extraction.failed ? kExitFailed : 0;
    // The command runs only when no entry failed. It runs without asking unless the header asks
    // for confirmation, defaulting to yes.
    if (header.command_line[0] && status == 0) {
        snprintf(question, sizeof question, "Run \"%s\"? [Y/n]: ", header.command_line);
        if (!(header.flags & SFX_ASK_COMMAND_LINE) || sfx_ask_yes_no(&dialogue, question, 1)) {
            if (run_command(header.command_line, folder) != 0) {
                fprintf(stderr, "The command \"%s\" failed\n", header.command_line);
                status = kExitFailed;
            }
        }
    }
    // The folder handle stays open until now because run_command changes into it.
    close(folder);
    free(chosen);
    sfx_entries_free(entries, archive.entry_count);
    return status;
}
