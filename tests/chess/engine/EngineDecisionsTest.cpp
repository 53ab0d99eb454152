// What the engine decides, held against a record: for each position and each depth of the
// iterative deepening, the root score, the best move and the principal variation. A change
// to the board, generation, ordering or evaluation that alters any decision shows here line
// by line; a change meant to alter them rewrites decisions.txt and says why.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace velm::chess::test {
namespace {

using namespace engine;

struct Recorded {
    std::string fen;
    std::string decision; // "<depth> <score> <best move> pv <moves...>"
};

std::vector<Recorded> ReadRecord() {
    std::ifstream in(VELM_ENGINE_DECISIONS);
    std::vector<Recorded> lines;
    for (std::string line; std::getline(in, line);) {
        const auto bar = line.find(" | ");
        if (bar != std::string::npos) {
            lines.push_back({line.substr(0, bar), line.substr(bar + 3)});
        }
    }
    return lines;
}

TEST(EngineDecisions, MatchTheRecordAtEveryDepth) {
    const std::vector<Recorded> record = ReadRecord();
    ASSERT_FALSE(record.empty()) << "no record at " << VELM_ENGINE_DECISIONS;
    std::size_t i = 0;
    while (i < record.size()) {
        const std::string fen = record[i].fen;
        auto engine = EngineFromFen(fen);
        engine->PrepareTables();
        engine->history = {};
        // Deepens like Think, keeping the tables, history and PV of the earlier iterations.
        for (int depth = 1; i < record.size() && record[i].fen == fen; ++depth, ++i) {
            engine->FollowPv = true;
            const int score = engine->Search(-Infinity, Infinity, depth);
            std::string decision = std::to_string(depth) + " " + std::to_string(score) + " " +
                                   MoveName(engine->BestMove()) + " pv";
            for (int j = 0; j < engine->pvLength[0]; ++j) {
                decision += " " + MoveName(engine->pv[0][j]);
            }
            EXPECT_EQ(decision, record[i].decision) << fen;
        }
    }
}

} // namespace
} // namespace velm::chess::test
