// Arbitrary positions for the engine: any 64 square letters with any side, rights and
// en-passant square (the board accepts positions no game reaches), generated and counted two
// plies deep, with the evaluation at the end; and the same bytes read as a FEN record.
// (No search: its capture sequences on a board of queens could run for minutes.)

#include "chess/engine/EngineSearch.h"
#include "chess/engine/Fen.h"
#include "chess/engine/Perft.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velm::chess;
    static const auto engine = std::make_unique<engine::EngineSearch>();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (const auto fen = ParseFen(text)) {
        engine->LoadPosition(fen->squares, fen->whiteToMove, fen->castling, fen->enPassant);
        engine::Perft(*engine, 2);
    }

    if (size < 67) {
        return 0;
    }
    // Squares, then side, rights and en-passant square from the next three bytes.
    engine->LoadPosition(text.substr(0, 64), (data[64] & 1) != 0, CastleSet::FromBits(data[65]),
                         ToSquare(data[66] % 65));
    engine::Perft(*engine, 2);
    engine->PrepareTables();
    engine->Evaluate();
    return 0;
}
