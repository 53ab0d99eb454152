#include "chess/view/ChessOptionsFile.h"

#include "platform/AtomicFileWriter.h"
#include "platform/FileError.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace velm::chess {

namespace {

constexpr std::string_view kOn = "1";
constexpr std::string_view kOff = "0";

std::string flag(bool on) {
    return std::string(on ? kOn : kOff);
}

bool isFlag(std::string_view line) {
    return line == kOn || line == kOff;
}

template <typename Choices>
std::optional<int> choiceNamed(const Choices& choices, std::string_view line) {
    const auto found = std::find_if(std::begin(choices), std::end(choices),
                                    [&](const auto& choice) { return choice.word == line; });
    if (found == std::end(choices))
        return std::nullopt;
    return static_cast<int>(found - std::begin(choices));
}

// The grid-lines line is followed by up to two optional "1" lines: the clock at its default,
// then White at the bottom. A lone one is the clock's, except in the layout the earliest
// reader took by position (a colour line and no game length), where it was White's; those
// files keep meaning what they meant.
bool loneFlagIsWhiteOnBottom(bool hasColour, bool hasGameLength) {
    return hasColour && !hasGameLength;
}

} // namespace

std::vector<std::string> WriteGameOptions(const GameOptions& options, bool clockAtDefault) {
    std::vector<std::string> lines{
        std::string(kOptionsFileWarning), std::string(kOptionsFileBegin),
        flag(options.timedGame),          flag(options.showMessage),
        flag(options.computerPlay),       flag(options.computerPlaysWhite)};
    if (options.darkSquares)
        lines.emplace_back(kDarkSquareChoices[*options.darkSquares].word);
    lines.push_back(flag(options.lineBorders));
    if (options.timedFor)
        lines.emplace_back(kTimedGameChoices[*options.timedFor].word);

    // Where a lone "1" would be read as the other line, both lines are written, the one not
    // due as "0", so that every file reads back as written.
    const bool loneIsWhite =
        loneFlagIsWhiteOnBottom(options.darkSquares.has_value(), options.timedFor.has_value());
    const bool loneMisread =
        clockAtDefault != options.whiteOnBottom && loneIsWhite == clockAtDefault;
    if ((clockAtDefault && options.whiteOnBottom) || loneMisread) {
        lines.push_back(flag(clockAtDefault));
        lines.push_back(flag(options.whiteOnBottom));
    } else if (clockAtDefault || options.whiteOnBottom) {
        lines.emplace_back(kOn);
    }
    lines.emplace_back(kOptionsFileEnd);
    return lines;
}

bool ReadGameOptions(const std::vector<std::string>& lines, GameOptions& options) {
    // Nothing at or after the end marker counts; a file that ends early reads as empty lines.
    const std::size_t end =
        static_cast<std::size_t>(std::find(lines.begin() + std::min<std::size_t>(2, lines.size()),
                                           lines.end(), kOptionsFileEnd) -
                                 lines.begin());
    auto line = [&](std::size_t index) -> std::string_view {
        return index < end ? std::string_view(lines[index]) : std::string_view();
    };
    const bool isOptionsFile = lines.size() > 1 && lines[1] == kOptionsFileBegin;

    if (line(2) == kOn)
        options.timedGame = true;
    if (isFlag(line(3)))
        options.showMessage = line(3) == kOn;
    if (line(4) == kOn)
        options.computerPlay = true;
    if (isFlag(line(5)))
        options.computerPlaysWhite = line(5) == kOn;

    // The optional lines are known by their words, in the order the writer puts them; a line
    // out of that order is passed over.
    enum class Next { Colour, GridLines, GameLength, Flags } next = Next::Colour;
    bool hasColour = false;
    bool hasGameLength = false;
    std::vector<std::string_view> flags;
    for (std::size_t i = 6; i < end; ++i) {
        const std::string_view text = lines[i];
        if (next == Next::Colour) {
            if (const auto colour = choiceNamed(kDarkSquareChoices, text)) {
                options.darkSquares = colour;
                hasColour = true;
                next = Next::GridLines;
                continue;
            }
        }
        if (next <= Next::GridLines && isFlag(text)) {
            if (text == kOn)
                options.lineBorders = true;
            next = Next::GameLength;
            continue;
        }
        if (next == Next::GameLength) {
            if (const auto length = choiceNamed(kTimedGameChoices, text)) {
                options.timedFor = length;
                hasGameLength = true;
                next = Next::Flags;
                continue;
            }
        }
        if (next >= Next::GameLength && isFlag(text) && flags.size() < 2) {
            flags.push_back(text);
            next = Next::Flags;
        }
    }
    const bool whiteLine = flags.size() == 2 ||
                           (flags.size() == 1 && loneFlagIsWhiteOnBottom(hasColour, hasGameLength));
    if (whiteLine && flags.back() == kOn)
        options.whiteOnBottom = true;
    return isOptionsFile;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        if (newline == std::string_view::npos)
            break;
        text.remove_prefix(newline + 1);
    }
    return lines;
}

std::vector<std::string> LoadOptionsFile(const std::string& fileName) {
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw platform::FileError("Cannot open file " + fileName);
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0) {
            text.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            ::close(fd);
            throw platform::FileError("Cannot read file " + fileName);
        }
    }
    ::close(fd);
    return SplitLines(text);
}

void SaveOptionsFile(const std::string& fileName, const std::vector<std::string>& lines) {
    const std::string text = JoinLines(lines);
    platform::AtomicFileWriter writer(fileName);
    writer.write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    writer.commit();
}

} // namespace velm::chess
