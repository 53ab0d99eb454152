/*
 * Refuses names that could leave the extraction folder, then splits the rest on either separator
 * and rebuilds it with single slashes. The result is never longer than the name, so strlen(name) +
 * 1 bytes always suffice.
 */
#include "entry_path.h"

#include <string.h>

static int is_separator(char c) {
    return c == '/' || c == '\\';
}

static int is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

const char* sfx_entry_path(const char* name, char* path, int* folder) {
    const size_t length = strlen(name);
    if (length >= 2 && is_separator(name[0]) && is_separator(name[1]))
        return "it names a network share";
    if (length >= 1 && is_separator(name[0]))
        return "its path is absolute";
    if (length >= 2 && name[1] == ':' && is_letter(name[0]))
        return "it names a drive";
    size_t out = 0;
    /* Running to begin == length also handles the part after the last separator; "a//./b/" gives
       the parts "a", "", ".", "b" and "", and the path "a/b". */
    for (size_t begin = 0; begin <= length;) {
        size_t end = begin;
        while (end < length && !is_separator(name[end]))
            ++end;
        const size_t part = end - begin;
        if (part == 2 && name[begin] == '.' && name[begin + 1] == '.')
            return "its path leads out of the folder (\"..\")";
        if (part > 0 && !(part == 1 && name[begin] == '.')) {
            if (out > 0)
                path[out++] = '/';
            memcpy(path + out, name + begin, part);
            out += part;
        }
        begin = end + 1;
    }
    path[out] = '\0';
    /* A name made only of "." parts and separators, such as "./", is left empty. */
    if (out == 0)
        return "it names no file or folder";
    *folder = is_separator(name[length - 1]);
    return NULL;
}
