/*
 * Checks single wildcard masks, the comma-separated mask list, and the errors raised for malformed
 * masks. TMask compiles a mask once and then matches names against it. * spans any run, ? takes
 * one character, and [...] is a set with ranges and ! for negation. ASCII case is folded and other
 * bytes are compared exactly. Errors carry the mask and a position counted from 1, which may lie
 * one past the end. splitFileMask cuts a list at commas and trims each piece, and TMultiMasks
 * accepts a name if any piece matches it.
 */
#include "tools/cleaner/Mask.h"
#include "support/ExpectError.h"
#include "tools/cleaner/MultiMask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velm::tools {
namespace {

std::string repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

struct MatchCase {
    const char* why;
    std::string mask;
    std::string name;
    bool matches;
};

TEST(MaskTest, MatchesNamesAsTheWildcardsSay) {
    // Thirty "*a" pairs is the most skip-to states a mask may hold; the invalid cases show that a
    // thirty-first is refused. The failing long names must be refused quickly rather than by
    // trying every split.
    const std::string thirtyStars = repeat("*a", 30);
    const MatchCase cases[] = {
        {"*? is *, even for the empty name", "*?", "", true},
        {"*? is *", "*?", "abc", true},
        {"? needs a character", "a?", "a", false},
        {"? takes one character", "a?", "aB", true},
        {"ASCII case folds", "*.tmp", "X.TMP", true},
        {"same case", "*.tmp", "x.tmp", true},
        {"the extension must end the name", "*.tmp", "a.tmp.txt", false},
        {"backtracks over earlier dots", "*.tmp", "a.b.tmp", true},
        {"* may match nothing", "*.tmp", ".tmp", true},
        {"the dot is needed", "*.tmp", "tmp", false},
        {"*. wants a trailing dot", "*.", "name.", true},
        {"*. refuses a name without one", "*.", "name", false},
        {"*. refuses the empty name", "*.", "", false},
        {"trailing * takes the rest", "ab*", "abc", true},
        {"trailing * takes nothing", "ab*", "ab", true},
        {"a literal mask is exact", "ab", "abc", false},
        {"stars run together", "**a", "xxa", true},
        {"second star backtracks", "a*b*c", "aXbYbZc", true},
        {"no c after the last b", "a*b*c", "abcb", false},
        {"star inside", "*a*", "bab", true},
        {"set with a range", "[a-c]x", "Bx", true},
        {"outside the range", "[a-c]x", "dx", false},
        {"negated set", "[!a-c]x", "dx", true},
        {"negated set refuses its members", "[!a-c]x", "ax", false},
        {"a set needs a character", "[!a-c]x", "x", false},
        {"a range below its start adds nothing", "[b-a]", "a", false},
        {"the range start is still a member", "[b-a]", "b", true},
        {"] ends a range", "[a-]]", "]", true},
        {"the range up to ] holds Z", "[a-]]", "z", true},
        {"^ lies past ]", "[a-]]", "^", false},
        {"wildcards are members inside a set", "[*?[!]", "?", true},
        {"so is a later !", "[*?[!]", "!", true},
        {"and nothing else", "[*?[!]", "a", false},
        {"a range keeps its start", "[a-c-e]", "d", true},
        {"set after a star", "*[0-9]", "file7", true},
        {"set after a star must end the name", "*[0-9]", "7file", false},
        {"Latin-1 letters compare exactly", "*.\xe9", "x.\xc9", false},
        {"Latin-1 letters match themselves", "*.\xe9", "x.\xe9", true},
        {"UTF-8 letters compare exactly", "*.\xc3\xa9", "x.\xc3\x89", false},
        {"30 skip-to states work", thirtyStars, repeat("a", 30), true},
        {"30 skip-to states backtrack", thirtyStars, "b" + repeat("ba", 30), true},
        {"a hopeless name is refused without trying every split", thirtyStars,
         "b" + repeat("ab", 30), false},
        {"and so is a long one", repeat("*a", 29) + "*b", repeat("a", 4000), false},
        {"30 skip-to states need 30 a", thirtyStars, repeat("a", 29), false},
    };
    // Each case builds its mask afresh; an unexpected compile error would escape and fail the
    // whole test.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.why) + ": '" + c.mask + "' on '" + c.name + "'");
        EXPECT_EQ(TMask(c.mask).Matches(c.name), c.matches);
    }
}

struct InvalidCase {
    const char* why;
    std::string mask;
    int position;
};

TEST(MaskTest, RefusesInvalidMasksAtTheFaultyCharacter) {
    // "[" fails at 2, one past its end. "[]" fails at the ] that would close it empty, and a "-"
    // first in a set is refused where it stands. Thirty-one "*a" pairs make 62 characters and fail
    // at 62, the literal after the 31st star; with a set there instead, the error is at 65, that
    // set's closing ].
    const InvalidCase cases[] = {
        {"unclosed set", "[", 2},
        {"empty set", "[]", 2},
        {"empty negated set", "[!]", 3},
        {"- first in a set", "[-a]", 2},
        {"- first in a negated set", "[!-a]", 3},
        {"- with nothing after it", "[a-", 4},
        {"set runs to the end", "x[abc", 6},
        {"user extension [", "*.[", 4},
        {"user extension []", "*.[]", 4},
        {"31st skip-to on a literal", repeat("*a", 31), 62},
        {"31st skip-to on a set", repeat("*a", 30) + "*[xy]", 65},
        {"31st skip-to on the end of the name", repeat("*a", 30) + "*", 62},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.why) + ": '" + c.mask + "'");
        const auto error = test::expectError<EInvalidMask>(
            [&] { TMask mask(c.mask); },
            "'" + c.mask + "' is an invalid mask at (" + std::to_string(c.position) + ")");
        // Position and mask are read only when expectError gave an error back.
        if (error) {
            EXPECT_EQ(error->position(), c.position);
            EXPECT_EQ(error->mask(), c.mask);
        }
    }
}

TEST(MaskTest, SplitsTheMaskListAtCommas) {
    // Pieces are trimmed at both ends but keep inner spaces. Empty or blank pieces are dropped, so
    // an all-blank text yields no masks.
    const struct {
        const char* text;
        std::vector<std::string> masks;
    } cases[] = {
        {"", {}},
        {"*.tmp,*.bak,*.chk,*.old,*.usr", {"*.tmp", "*.bak", "*.chk", "*.old", "*.usr"}},
        {"  *.tmp  , *.bak ", {"*.tmp", "*.bak"}},
        {"a b , c", {"a b", "c"}},
        {",,*.a, ,*.b,", {"*.a", "*.b"}},
        {"*.usr, log", {"*.usr", "log"}},
        {"   ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        EXPECT_EQ(splitFileMask(c.text), c.masks);
    }
}

TEST(MaskTest, MaskListAcceptsANameAnyMaskMatches) {
    // The space after the comma is trimmed, so "[ab]*" matches Beta with folded case. An empty
    // list matches nothing, and one bad piece fails the whole list when it is built.
    const TMultiMasks masks("*.tmp, [ab]*");
    EXPECT_EQ(masks.Count(), 2u);
    EXPECT_TRUE(masks.Matches("x.TMP"));
    EXPECT_TRUE(masks.Matches("Beta"));
    EXPECT_FALSE(masks.Matches("gamma"));
    EXPECT_FALSE(TMultiMasks("").Matches("anything"));
    EXPECT_THROW(TMultiMasks("*.tmp,*.["), EInvalidMask);
}

} // namespace
} // namespace velm::tools
