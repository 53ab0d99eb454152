#pragma once
// The board array and its 64-character position text.

#include <array>
#include <string>
#include <string_view>

namespace velm::chess {

// Index 0 is a placeholder that belongs to no square, so a lookup of square None finds no
// colour; indices 1..64 are the squares; index 65 is always a zero byte.
using BoardArray = std::array<char, 66>;

// The 64 characters of squares 1..64.
std::string ReadPosition(const BoardArray& board);

// Placeholder '_', the start position, the terminating zero.
void LoadStartPosition(BoardArray& board);

// Never fails: the text is cut at 64 characters, a zero character ends it, characters other
// than a space or a piece letter leave their square empty, and missing squares stay empty.
// "init" and "newgame" (any case) load the start position.
void WritePosition(BoardArray& board, std::string_view text);

} // namespace velm::chess
