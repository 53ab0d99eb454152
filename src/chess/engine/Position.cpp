/*
 * Converts between the 66-byte BoardArray and a 64-letter position. Index 0 and index 65 lie
 * outside the board and hold sentinels, and the 64 squares occupy indices 1..64.
 */
#include "chess/engine/Position.h"

#include "chess/engine/Piece.h"

#include <algorithm>

namespace velm::chess {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return ToUpper(x) == ToUpper(y);
           });
}

} // namespace

std::string ReadPosition(const BoardArray& board) {
    // Copies indices 1..64 only, leaving out both sentinels.
    return std::string(board.data() + 1, 64);
}

void LoadStartPosition(BoardArray& board) {
    board[0] = '_';
    std::copy(StartPosition.begin(), StartPosition.end(), board.begin() + 1);
    board[65] = '\0';
}

void WritePosition(BoardArray& board, std::string_view text) {
    board.fill(Empty);
    board[65] = '\0';
    constexpr std::string_view accepted = " PNBRQKpnbrqk";
    const std::size_t count = std::min<std::size_t>(text.size(), 64);
    // A character that is not a piece letter or a space leaves its square empty. A NUL ends the
    // copy early, and text beyond 64 characters is ignored.
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[i];
        if (c == '\0') {
            break;
        }
        if (accepted.find(c) != std::string_view::npos) {
            board[i + 1] = c;
        }
    }
    // These words, in any case, replace whatever the loop wrote with the start position and
    // restore the '_' at index 0.
    if (EqualsIgnoringCase(text, "init") || EqualsIgnoringCase(text, "newgame")) {
        LoadStartPosition(board);
    }
}

} // namespace velm::chess
