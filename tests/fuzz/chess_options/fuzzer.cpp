// Options files from the fuzzer, read onto a dialog state taken from the first byte. Reading
// never fails, only switches things on and keeps every choice in range; whatever state it
// leaves, the file written for it restores exactly that state on a dialog with everything off.
#include "chess/view/ChessOptionsFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using velm::chess::GameOptions;

void check(bool condition) {
    if (!condition)
        std::abort();
}

// An empty choice counts as in range; a set one must lie in 0..count-1.
bool inRange(const std::optional<int>& choice, int count) {
    return !choice || (*choice >= 0 && *choice < count);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velm::chess;
    // Without bytes there is no first byte to build the starting state from.
    if (size == 0)
        return 0;
    const std::uint8_t bits = data[0];
    auto bit = [&](int n) {
        return (bits >> n & 1) != 0;
    };
    // Each bit of the first byte sets one flag, and the same byte also picks the two choices. 0x5C
    // sets bits 2, 3, 4 and 6, giving darkSquares 92 % 5 = 2 and timedFor 92 % 7 = 1.
    const GameOptions before{.timedGame = bit(0),
                             .showMessage = bit(1),
                             .computerPlay = bit(2),
                             .computerPlaysWhite = bit(3),
                             .darkSquares = bit(4) ? std::optional<int>(bits % 5) : std::nullopt,
                             .lineBorders = bit(5),
                             .timedFor = bit(6) ? std::optional<int>(bits % 7) : std::nullopt,
                             .whiteOnBottom = bit(7)};
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    GameOptions after = before;
    // The result is ignored here: reading arbitrary text may report failure, but it must still
    // leave a valid state.
    ReadGameOptions(SplitLines(text), after);
    check(inRange(after.darkSquares, kDarkSquareChoiceCount));
    check(inRange(after.timedFor, kTimedGameChoiceCount));
    // On bools, >= means a flag that was on stays on, so reading can only switch these four on.
    check(after.timedGame >= before.timedGame && after.computerPlay >= before.computerPlay &&
          after.lineBorders >= before.lineBorders && after.whiteOnBottom >= before.whiteOnBottom);
    // A choice that was set before reading is never cleared.
    check(after.darkSquares.has_value() >= before.darkSquares.has_value());
    check(after.timedFor.has_value() >= before.timedFor.has_value());

    const GameOptions allOff{.timedGame = false,
                             .showMessage = false,
                             .computerPlay = false,
                             .computerPlaysWhite = false,
                             .darkSquares = std::nullopt,
                             .lineBorders = false,
                             .timedFor = std::nullopt,
                             .whiteOnBottom = false};
    // The file is written both ways and read onto a fresh all-off state. The read must succeed and
    // give back every field exactly.
    for (const bool clockAtDefault : {false, true}) {
        GameOptions restored = allOff;
        check(ReadGameOptions(SplitLines(JoinLines(WriteGameOptions(after, clockAtDefault))),
                              restored));
        check(restored == after);
    }
    return 0;
}
