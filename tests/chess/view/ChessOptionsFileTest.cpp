// The options file without a window: the lines the dialog's state gives, what each file
// restores, and the file itself on disk.

#include "chess/view/ChessOptionsFile.h"
#include "platform/FileError.h"
#include "support/ExpectError.h"
#include "support/FileContents.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>

namespace velm::chess {

// Prints GameOptions in failure output; an optional field with no value prints "-".
void PrintTo(const GameOptions& o, std::ostream* os) {
    *os << "{timed " << o.timedGame << ", message " << o.showMessage << ", computer "
        << o.computerPlay << ", white " << o.computerPlaysWhite << ", colour "
        << (o.darkSquares ? std::to_string(*o.darkSquares) : "-") << ", lines " << o.lineBorders
        << ", length " << (o.timedFor ? std::to_string(*o.timedFor) : "-") << ", bottom "
        << o.whiteOnBottom << "}";
}

namespace {

using Lines = std::vector<std::string>;

// String copies of the markers, so they can sit in Lines and be joined with "\r" below.
const std::string kWarning(kOptionsFileWarning);
const std::string kBegin(kOptionsFileBegin);
const std::string kEnd(kOptionsFileEnd);

// A file of the dialog's first four lines ("0", "1", "0", "0") and then `rest`.
Lines fileWith(Lines rest) {
    Lines lines{kWarning, kBegin, "0", "1", "0", "0"};
    // rest follows the six fixed lines unchanged, so a case lists only the optional tail.
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

// Reads onto a copy of the given state, by default GameOptions{}, and drops the bool result, so
// callers check only the fields.
GameOptions read(const Lines& lines, GameOptions options = {}) {
    ReadGameOptions(lines, options);
    return options;
}

// After the six fixed lines the defaults write a "1" for grid lines and, since the clock is at its
// default, a second "1", as the cases below bear out.
TEST(ChessOptionsFile, TheStartingDialogWritesItsKnownLines) {
    EXPECT_EQ(WriteGameOptions(GameOptions{}, true),
              (Lines{kWarning, kBegin, "0", "1", "0", "0", "1", "1", kEnd}));
}

// Each timed choice writes a word to the file that differs from its period: 5 minutes writes
// "30000" while TimedGamePeriodMs gives 5 × 60000 = 300000 ms.
TEST(ChessOptionsFile, ChoicesGiveTheirWordsPeriodsAndOrder) {
    const struct {
        int minutes;
        const char* word;
    } lengths[] = {{5, "30000"},   {10, "60000"},  {20, "120000"}, {30, "180000"},
                   {40, "240000"}, {50, "300000"}, {60, "360000"}};
    for (int i = 0; i < kTimedGameChoiceCount; ++i) {
        EXPECT_EQ(kTimedGameChoices[i].minutes, lengths[i].minutes);
        EXPECT_EQ(kTimedGameChoices[i].word, lengths[i].word);
        EXPECT_EQ(TimedGamePeriodMs(i), lengths[i].minutes * 60'000);
    }
    const struct {
        const char* word;
        std::uint32_t colour;
    } colours[] = {{"green", 0x008000},
                   {"red", 0x0000FF},
                   {"blue", 0xFF0000},
                   {"yellow", 0x00FFFF},
                   {"none", 0x1FFFFFFF}};
    // darkSquares holds an index into this table; in the cases below 0 writes "green", 2 "blue"
    // and 4 "none".
    for (int i = 0; i < kDarkSquareChoiceCount; ++i) {
        EXPECT_EQ(kDarkSquareChoices[i].word, colours[i].word);
        EXPECT_EQ(kDarkSquareChoices[i].colour, colours[i].colour);
    }
}

// The optional lines after line 6, for the states where they could be misread.
TEST(ChessOptionsFile, OptionalLinesReadBackAsWritten) {
    // Each case gives the options, whether the clock is at its default, and the lines expected
    // after the six fixed ones.
    const struct {
        const char* name;
        GameOptions options;
        bool clockAtDefault;
        Lines rest;
    } cases[] = {
        {"nothing optional", {}, false, {"1", kEnd}},
        {"clock alone", {}, true, {"1", "1", kEnd}},
        // A lone "1" here would be the clock's, so White's comes second.
        {"bottom alone", {.whiteOnBottom = true}, false, {"1", "0", "1", kEnd}},
        {"clock and bottom", {.whiteOnBottom = true}, true, {"1", "1", "1", kEnd}},
        // After a colour and no length a lone "1" is White's, as older files had it.
        {"colour, bottom alone",
         {.darkSquares = 2, .whiteOnBottom = true},
         false,
         {"blue", "1", "1", kEnd}},
        {"colour, clock alone", {.darkSquares = 0}, true, {"green", "1", "1", "0", kEnd}},
        {"colour and length, clock alone",
         {.darkSquares = 4, .timedFor = 6},
         true,
         {"none", "1", "360000", "1", kEnd}},
        {"length, bottom alone",
         {.lineBorders = false, .timedFor = 0, .whiteOnBottom = true},
         false,
         {"0", "30000", "0", "1", kEnd}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole written file is compared, so a change in order or in which optional lines
        // appear shows here.
        const Lines lines = WriteGameOptions(c.options, c.clockAtDefault);
        EXPECT_EQ(lines, fileWith(c.rest));
        // Read onto a dialog with grid lines off, so that every line shows.
        EXPECT_EQ(read(lines, {.lineBorders = false}), c.options);
    }
}

// Walks all 256 values of eight bits: four flags, whether a colour and a length exist (their index
// taken from bits by modulo 5 and 7), White at the bottom, and the clock at its default.
TEST(ChessOptionsFile, EveryStateRestoresOntoTheStartingDialog) {
    for (int bits = 0; bits < 1 << 8; ++bits) {
        auto bit = [&](int n) {
            return (bits >> n & 1) != 0;
        };
        GameOptions options{.timedGame = bit(0),
                            .showMessage = bit(1),
                            .computerPlay = bit(2),
                            .computerPlaysWhite = bit(3),
                            .darkSquares = bit(4) ? std::optional<int>(bits % 5) : std::nullopt,
                            .lineBorders = true,
                            .timedFor = bit(5) ? std::optional<int>(bits % 7) : std::nullopt,
                            .whiteOnBottom = bit(6)};
        const bool clockAtDefault = bit(7);
        SCOPED_TRACE(testing::PrintToString(options) + " clock " + std::to_string(clockAtDefault));
        const Lines lines = WriteGameOptions(options, clockAtDefault);
        GameOptions restored;
        // A file WriteGameOptions produced must be recognised, which is what the true result
        // reports.
        EXPECT_TRUE(ReadGameOptions(lines, restored));
        EXPECT_EQ(restored, options);
        // A round trip through CR LF text and back onto fresh defaults must give the same options.
        EXPECT_EQ(read(SplitLines(JoinLines(lines))), options);
    }
}

TEST(ChessOptionsFile, OlderPositionalFileLoads) {
    // Line 7 colour, line 8 grid lines, line 9 White at the bottom.
    const Lines older{kWarning, kBegin, "1", "0", "1", "1", "red", "0", "1", kEnd};
    EXPECT_EQ(read(older), (GameOptions{.timedGame = true,
                                        .showMessage = false,
                                        .computerPlay = true,
                                        .computerPlaysWhite = true,
                                        .darkSquares = 1,
                                        .whiteOnBottom = true}));
}

// Reading zeros onto an all-on state leaves the colour and length as they were, because no line in
// the file names them.
TEST(ChessOptionsFile, ZeroNeverClearsAndMissingChoicesStay) {
    const GameOptions allOn{.timedGame = true,
                            .showMessage = true,
                            .computerPlay = true,
                            .computerPlaysWhite = true,
                            .darkSquares = 3,
                            .lineBorders = true,
                            .timedFor = 2,
                            .whiteOnBottom = true};
    const Lines allOff{kWarning, kBegin, "0", "0", "0", "0", "0", "0", "0", kEnd};
    GameOptions expected = allOn;
    // The radio pairs are the only lines a "0" moves.
    expected.showMessage = false;
    expected.computerPlaysWhite = false;
    EXPECT_EQ(read(allOff, allOn), expected);
}

// Each case gives the return and the resulting fields; reading stops at the end marker or end of
// input, and lines after a header that does not match exactly are still applied by position,
// though the call returns false.
TEST(ChessOptionsFile, FilesEndingEarlyOrNotOptionsFilesChangeOnlyWhatTheySay) {
    const GameOptions start{};
    const struct {
        const char* name;
        Lines lines;
        bool isOptionsFile;
        GameOptions expected;
    } cases[] = {
        {"empty file", {}, false, start},
        {"header only", {kWarning, kBegin}, true, start},
        {"ends after line 3", {kWarning, kBegin, "1"}, true, {.timedGame = true}},
        {"ends after the colour",
         {kWarning, kBegin, "0", "0", "0", "1", "yellow"},
         true,
         {.showMessage = false, .computerPlaysWhite = true, .darkSquares = 3}},
        {"end marker early",
         {kWarning, kBegin, "1", kEnd, "1", "1", "green", "1", "1"},
         true,
         {.timedGame = true}},
        {"shell script",
         {"#!/bin/sh", "echo hello", "1", "yes", "", "maybe", "blue", "purple", "0", "60000", "1"},
         false,
         {.timedGame = true, .darkSquares = 2, .timedFor = 1}},
        {"begin marker in lower case",
         {kWarning, "begin quillet info file code alpha4", "0", "0", "1", "1", "Green", "0", kEnd},
         false,
         {.showMessage = false, .computerPlay = true, .computerPlaysWhite = true}},
        {"CR LF left in the lines", {kWarning, kBegin + "\r", "1\r"}, false, start},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameOptions options = start;
        // Only the exact header makes the call return true; the "CR LF" case fails because "\r"
        // stays on both the header and the "1", so nothing is applied.
        EXPECT_EQ(ReadGameOptions(c.lines, options), c.isOptionsFile);
        EXPECT_EQ(options, c.expected);
    }
}

// JoinLines ends every line, the last one too, in CR LF; SplitLines takes LF or CR LF and an
// unended last line, and an empty string gives no lines at all.
TEST(ChessOptionsFile, LinesEndInCrLfAndEitherEndingReads) {
    EXPECT_EQ(JoinLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_EQ(SplitLines("a\r\n\r\nb\r\n"), (Lines{"a", "", "b"}));
    EXPECT_EQ(SplitLines("a\nb\r\nc"), (Lines{"a", "b", "c"}));
    EXPECT_EQ(SplitLines(""), Lines{});
}

// Each test gets its own temporary folder, named by process id and test name, which is removed
// with everything in it when the fixture is destroyed.
class ChessOptionsFileOnDisk : public testing::Test {
protected:
    std::string path(const std::string& name) const { return (folder / name).string(); }
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                      std::filesystem::directory_iterator()));
    }
    ~ChessOptionsFileOnDisk() override { std::filesystem::remove_all(folder); }

    // Runs while the fixture is built, when current_test_info already names the test being run.
    std::filesystem::path folder = [] {
        auto dir = std::filesystem::temp_directory_path() /
                   ("chess-options-" + std::to_string(::getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        return dir;
    }();
};

// The longer old content checks that saving replaces the whole file, and one entry shows no other
// file is left behind.
TEST_F(ChessOptionsFileOnDisk, SavedLinesLoadBackAndReplaceTheOldFile) {
    const std::string file = path("mine.rkw");
    std::ofstream(file) << "an older and much longer file than the new one\n";
    const Lines lines = WriteGameOptions(GameOptions{}, true);
    SaveOptionsFile(file, lines);
    EXPECT_EQ(test::fileContents(file), JoinLines(lines));
    EXPECT_EQ(LoadOptionsFile(file), lines);
    EXPECT_EQ(entries(), 1u);
}

// Saving onto a directory or into a missing folder throws FileError naming the path and leaves
// only the directory; a missing file and a directory give different load errors.
TEST_F(ChessOptionsFileOnDisk, ErrorsNameTheFileAndLeaveNothingBehind) {
    std::filesystem::create_directory(path("folder.rkw"));
    test::expectError<platform::FileError>([&] { SaveOptionsFile(path("folder.rkw"), {"1"}); },
                                           "Cannot create file " + path("folder.rkw"));
    test::expectError<platform::FileError>(
        [&] { SaveOptionsFile(path("no/such/folder.rkw"), {"1"}); },
        "Cannot create file " + path("no/such/folder.rkw"));
    EXPECT_EQ(entries(), 1u) << "only the folder";
    EXPECT_TRUE(std::filesystem::is_directory(path("folder.rkw")));

    test::expectError<platform::FileError>([&] { LoadOptionsFile(path("missing.rkw")); },
                                           "Cannot open file " + path("missing.rkw"));
    test::expectError<platform::FileError>([&] { LoadOptionsFile(path("folder.rkw")); },
                                           "Cannot read file " + path("folder.rkw"));
}

} // namespace
} // namespace velm::chess
