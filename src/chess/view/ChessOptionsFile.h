#pragma once
// The chess options file (.rkw): the state of the Game Options dialog as a list of text lines,
// and back. Plain C++, so the format is tested and fuzzed without a window.
//
// The lines, in order: a warning, the begin marker, "1"/"0" for the timed game, the time-up
// message (else the blinking caption), computer play and the computer playing White (else
// Black); then the dark squares' colour word when one is chosen, "1"/"0" for grid lines, the
// word of the chosen game length when one is chosen, "1" when the game clock is at its
// one-second default, "1" when White is at the bottom; last the end marker.
//
// Restoring only switches things on: a "0" never clears a check box, a missing optional line
// leaves its choice alone, and a line that holds none of the words the writer puts in its
// place changes nothing (so a file that ends early, or is no options file at all, changes only
// what its lines clearly say).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velm::chess {

inline constexpr std::string_view kOptionsFileWarning = "Do not modify this file by hand!";
inline constexpr std::string_view kOptionsFileBegin = "BEGIN QUILLET INFO FILE CODE ALPHA4";
inline constexpr std::string_view kOptionsFileEnd = "END QUILLET INFO FILE CODE ALPHA4";

// The dark squares' colours the dialog offers, in the order of its radio buttons, with their
// word in the file and their colour as the board stores it (00BBGGRR). The last is the board's
// "none" colour: the squares show what lies behind the board.
struct DarkSquareChoice {
    std::string_view word;
    std::uint32_t colour;
};
inline constexpr DarkSquareChoice kDarkSquareChoices[] = {
    {"green", 0x008000},  {"red", 0x0000FF},    {"blue", 0xFF0000},
    {"yellow", 0x00FFFF}, {"none", 0x1FFFFFFF},
};
inline constexpr int kDarkSquareChoiceCount = 5;

// The game lengths the dialog lists, in its order. The words name the items in the file;
// they are the clock periods of the earliest files, kept so that every file names the same item.
struct TimedGameChoice {
    int minutes;
    std::string_view word;
};
inline constexpr TimedGameChoice kTimedGameChoices[] = {
    {5, "30000"},   {10, "60000"},  {20, "120000"}, {30, "180000"},
    {40, "240000"}, {50, "300000"}, {60, "360000"},
};
inline constexpr int kTimedGameChoiceCount = 7;

// The game clock's period for a chosen length: the whole game.
constexpr int TimedGamePeriodMs(int choice) {
    return kTimedGameChoices[choice].minutes * 60'000;
}

// The clock's period before any game length has been applied.
inline constexpr int kDefaultClockPeriodMs = 1000;

// The dialog's controls, starting as the dialog starts.
struct GameOptions {
    bool timedGame = false;          // "Enable Timed Game"
    bool showMessage = true;         // "Show Message When Time Up", else "Blink Caption ..."
    bool computerPlay = false;       // "Enable Computer Play"
    bool computerPlaysWhite = false; // "Computer Plays White", else "... Black"
    std::optional<int> darkSquares = std::nullopt; // index into kDarkSquareChoices
    bool lineBorders = true;                       // "Line Borders"
    std::optional<int> timedFor = std::nullopt;    // index into kTimedGameChoices
    bool whiteOnBottom = false;                    // "White on bottom"

    bool operator==(const GameOptions&) const = default;
};

// The file's lines for the dialog's state and whether the game clock is at its default period.
std::vector<std::string> WriteGameOptions(const GameOptions& options, bool clockAtDefault);

// Switches on in `options` what the lines say. False when the second line is not the begin
// marker: the caller warns, and the lines have been read all the same.
bool ReadGameOptions(const std::vector<std::string>& lines, GameOptions& options);

// Text and lines: each line ends in CR LF when written; LF or CR LF end a line when read.
std::string JoinLines(const std::vector<std::string>& lines);
std::vector<std::string> SplitLines(std::string_view text);

// The file's lines. Raise platform::FileError naming the file: "Cannot open file <name>",
// "Cannot read file <name>"; saving through the atomic writer, "Cannot create file <name>",
// "Cannot write file <name>", leaving an existing file as it was.
std::vector<std::string> LoadOptionsFile(const std::string& fileName);
void SaveOptionsFile(const std::string& fileName, const std::vector<std::string>& lines);

} // namespace velm::chess
