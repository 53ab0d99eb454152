#ifndef VELMSFX_DIALOGUE_H
#define VELMSFX_DIALOGUE_H
// The questions of the self-extractor, one answer per line on standard input: a terminal, or
// a pipe that a script (or a test) writes the answers into. With neither there is nobody to
// ask, and every question takes its default.

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

struct sfx_dialogue {
    int asking;   // standard input is a terminal or a pipe
    int terminal; // it is a terminal: the password is read without echo
};

void sfx_dialogue_open(struct sfx_dialogue* dialogue);

// The answer without its line end, or `fallback` for an empty line, the end of the input, or
// when nobody is asked.
void sfx_ask(const struct sfx_dialogue* dialogue, const char* question, const char* fallback,
             char* answer, size_t size);

// Like sfx_ask without a default, not echoing on a terminal.
void sfx_ask_secret(const struct sfx_dialogue* dialogue, const char* question, char* answer,
                    size_t size);

// Yes (1) or no (0), `fallback` when the answer is neither.
int sfx_ask_yes_no(const struct sfx_dialogue* dialogue, const char* question, int fallback);

// The entries chosen by a list of numbers from 1 and ranges ("1 3-5,7"); all for an empty
// answer. Zero when the answer holds anything else or no number in range.
int sfx_parse_choice(const char* answer, unsigned char* chosen, size_t count);

#ifdef __cplusplus
}
#endif

#endif
