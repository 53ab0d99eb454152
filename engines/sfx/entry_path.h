#ifndef VELMSFX_ENTRY_PATH_H
#define VELMSFX_ENTRY_PATH_H
// Where an entry's name says it goes, checked before anything is made: only names that stay
// inside the extraction folder pass ("zip slip" is refused).

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// "/" and "\" both separate the parts, as archives made on either kind of system mean them;
// "." and empty parts are dropped. Writes the path that is left, parts joined by "/", into
// `path` (strlen(name) + 1 bytes), and whether the name is a folder's (ends in a separator).
// NULL, or why the name is refused: an absolute path, a network share ("//server/share"), a
// drive letter ("C:"), any ".." part, or a name left empty.
const char* sfx_entry_path(const char* name, char* path, int* folder);

#ifdef __cplusplus
}
#endif

#endif
