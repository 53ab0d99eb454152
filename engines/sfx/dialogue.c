/*
 * Reads answers line by line from standard input, once sfx_dialogue_open has decided whether
 * anyone is there to ask. Each question prints its prompt, flushes it so it shows before the read,
 * and falls back when asking is off or the line is empty. The secret question turns terminal echo
 * off only around its one read and puts the saved settings back after it. Parsing a choice is kept
 * apart from asking, so an answer from sfx_ask can be handed to sfx_parse_choice.
 */
#include "dialogue.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

void sfx_dialogue_open(struct sfx_dialogue* dialogue) {
    struct stat input;
    // Anything else on standard input, such as a redirected regular file, leaves asking at zero,
    // so every question takes its default.
    dialogue->terminal = isatty(STDIN_FILENO);
    dialogue->asking =
        dialogue->terminal || (fstat(STDIN_FILENO, &input) == 0 && S_ISFIFO(input.st_mode));
}

// A line of standard input without its end; zero at the end of the input.
static int read_line(char* line, size_t size) {
    if (!fgets(line, (int)size, stdin))
        return 0;
    const size_t length = strcspn(line, "\r\n");
    // No line end in the buffer and not at the end of the input means fgets stopped mid-line; the
    // rest is read away so it is not taken as the next answer.
    if (line[length] == '\0' && !feof(stdin)) {
        // Longer than the buffer: the rest of the line is dropped.
        int c;
        while ((c = getchar()) != EOF && c != '\n') {
        }
    }
    line[length] = '\0';
    return 1;
}

void sfx_ask(const struct sfx_dialogue* dialogue, const char* question, const char* fallback,
             char* answer, size_t size) {
    if (dialogue->asking) {
        fputs(question, stdout);
        fflush(stdout);
        // An empty line counts as no answer, so Enter alone takes the fallback.
        if (read_line(answer, size) && answer[0] != '\0')
            return;
    }
    snprintf(answer, size, "%s", fallback);
}

void sfx_ask_secret(const struct sfx_dialogue* dialogue, const char* question, char* answer,
                    size_t size) {
    answer[0] = '\0';
    if (!dialogue->asking)
        return;
    fputs(question, stdout);
    fflush(stdout);
    struct termios saved, quiet;
    // Echo is turned off only when the current settings could be saved, so they can always be
    // restored.
    const int hide = dialogue->terminal && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (hide) {
        quiet = saved;
        quiet.c_lflag &= ~(tcflag_t)ECHO;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    if (!read_line(answer, size))
        answer[0] = '\0';
    if (hide) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        // The typed line end was not echoed, so one is printed to end the prompt's line.
        fputs("\n", stdout);
    }
}

int sfx_ask_yes_no(const struct sfx_dialogue* dialogue, const char* question, int fallback) {
    char answer[16];
    // The empty fallback leaves answer[0] as '\0', neither 'y' nor 'n', so Enter or nobody asking
    // gives `fallback`.
    sfx_ask(dialogue, question, "", answer, sizeof answer);
    const int c = tolower((unsigned char)answer[0]);
    return c == 'y' ? 1 : c == 'n' ? 0 : fallback;
}

int sfx_parse_choice(const char* answer, unsigned char* chosen, size_t count) {
    const char* at = answer;
    while (isspace((unsigned char)*at))
        ++at;
    if (*at == '\0') {
        memset(chosen, 1, count);
        return 1;
    }
    memset(chosen, 0, count);
    int any = 0;
    while (*at) {
        if (isspace((unsigned char)*at) || *at == ',') {
            ++at;
            continue;
        }
        char* end;
        const unsigned long first = strtoul(at, &end, 10);
        // The isdigit test refuses what strtoul would accept before a number, such as "+3".
        if (end == at || !isdigit((unsigned char)*at))
            return 0;
        unsigned long last = first;
        at = end;
        if (*at == '-') {
            ++at;
            if (!isdigit((unsigned char)*at))
                return 0;
            last = strtoul(at, &end, 10);
            at = end;
        }
        // Numbers count from 1: with count 5, "3-5" marks chosen[2] to chosen[4], while "0", "4-2"
        // or "6" refuses the whole answer.
        if (first < 1 || last < first || last > count)
            return 0;
        for (unsigned long i = first; i <= last; ++i)
            chosen[i - 1] = 1;
        any = 1;
    }
    return any;
}
