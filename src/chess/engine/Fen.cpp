/*
 * Parses the first four FEN fields into a FenPosition. SplitFields cuts the record at runs of
 * blanks, and ReadPlacement turns the first field into 64 letters with rank 8 first. ParseFen then
 * checks the side, castling and en passant fields in turn. Any field it rejects makes the whole
 * result empty, and fields after the fourth are ignored.
 */
#include "chess/engine/Fen.h"

#include <vector>

namespace velm::chess {

namespace {

// Runs of spaces and tabs, including leading and trailing ones, produce no empty field: "w  KQ\t"
// gives ["w", "KQ"].
std::vector<std::string_view> SplitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') {
            ++i;
        }
        if (i > start) {
            fields.push_back(text.substr(start, i - start));
        }
    }
    return fields;
}

// rank counts slashes from 0 (rank 8) to 7 (rank 1), and file counts squares already filled on
// that rank. A slash is accepted only once the rank is exactly full, so "7/..." and a ninth rank
// are both refused.
bool ReadPlacement(std::string_view placement, std::string& squares) {
    constexpr std::string_view pieces = "PNBRQKpnbrqk";
    squares.assign(64, ' ');
    int rank = 0;
    int file = 0;
    for (const char c : placement) {
        if (c == '/') {
            if (file != 8 || rank == 7) {
                return false;
            }
            ++rank;
            file = 0;
        } else if (c >= '1' && c <= '8') {
            // A digit skips that many squares, which stay blank. For example "4P3" puts P at file
            // index 4 and ends with file = 8.
            file += c - '0';
            if (file > 8) {
                return false;
            }
        } else if (pieces.find(c) != std::string_view::npos) {
            if (file >= 8) {
                return false;
            }
            squares[static_cast<std::size_t>(rank * 8 + file)] = c;
            ++file;
        } else {
            return false;
        }
    }
    // Exactly eight full ranks are required, so a placement with too few ranks or a short last
    // rank is refused.
    return rank == 7 && file == 8;
}

} // namespace

std::optional<FenPosition> ParseFen(std::string_view fen) {
    const std::vector<std::string_view> fields = SplitFields(fen);
    // The halfmove and fullmove fields may be absent, and extra fields are never read.
    if (fields.size() < 4) {
        return std::nullopt;
    }
    FenPosition position;
    if (!ReadPlacement(fields[0], position.squares)) {
        return std::nullopt;
    }
    if (fields[1] == "w" || fields[1] == "b") {
        position.whiteToMove = fields[1] == "w";
    } else {
        return std::nullopt;
    }
    if (fields[2] != "-") {
        // The field may list letters in any order, and a repeated letter simply includes the same
        // right again. Any other character, including a dash that appears among letters, rejects
        // the record.
        for (const char c : fields[2]) {
            switch (c) {
            case 'K':
                position.castling.Include(CanStillCastle::WhiteKingSide);
                break;
            case 'Q':
                position.castling.Include(CanStillCastle::WhiteQueenSide);
                break;
            case 'k':
                position.castling.Include(CanStillCastle::BlackKingSide);
                break;
            case 'q':
                position.castling.Include(CanStillCastle::BlackQueenSide);
                break;
            default:
                return std::nullopt;
            }
        }
    }
    if (fields[3] != "-") {
        const std::string_view e = fields[3];
        // Only ranks 3 and 6 can carry an en passant square; "e3" becomes SquareAt(5, 3), with a
        // 1-based file.
        if (e.size() != 2 || e[0] < 'a' || e[0] > 'h' || (e[1] != '3' && e[1] != '6')) {
            return std::nullopt;
        }
        position.enPassant = ToSquare(SquareAt(e[0] - 'a' + 1, e[1] - '0'));
    }
    return position;
}

} // namespace velm::chess
