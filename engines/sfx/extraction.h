#ifndef VELMSFX_EXTRACTION_H
#define VELMSFX_EXTRACTION_H
// The chosen entries written beneath an open folder, reached one name at a time without
// following a link. Each file is written under a temporary name in its folder and renamed
// into place only once its data checked out. Refused, with a message, and the rest goes on:
// names that leave the folder, links, devices, entries whose data overlap another's, methods
// other than stored and deflated. The extraction stops before a file would not fit.

#include "archive.h"

#include <stddef.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

enum sfx_overwrite { SFX_CONFIRM, SFX_ALWAYS, SFX_NEVER };
enum sfx_replace { SFX_REPLACE_YES, SFX_REPLACE_NO, SFX_REPLACE_ALL, SFX_REPLACE_NONE };

// What the extraction asks whoever runs it.
struct sfx_questions {
    void* context;
    // Whether to replace the existing file (SFX_CONFIRM only).
    enum sfx_replace (*replace)(void* context, const char* name);
    // The password, asked once at the first encrypted entry; empty when none is given.
    void (*password)(void* context, char* buffer, size_t size);
};

struct sfx_extraction {
    const struct sfx_archive* archive;
    const struct sfx_entry* entries;
    const unsigned char* chosen; // one per entry
    int folder;                  // open O_DIRECTORY handle
    enum sfx_overwrite overwrite;
    struct sfx_questions questions;
    FILE* messages; // one line per entry not extracted

    // Outcomes: each chosen entry is counted once.
    size_t extracted; // files and folders made
    size_t skipped;   // existing files kept, as asked
    size_t failed;    // refused, damaged, or not reached after a stop
    int stopped;      // no space left for a file
};

void sfx_extract(struct sfx_extraction* extraction);

#ifdef __cplusplus
}
#endif

#endif
