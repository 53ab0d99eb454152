#pragma once
// One compiled wildcard mask: "*" for any run of characters, "?" for one character, "[...]"
// for a set ("[!...]" negated, "a-z" ranges); letters compare without regard to ASCII case,
// every other character code exactly. Matching allocates nothing.

#include <bitset>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velm::tools {

// The error a mask that cannot be compiled raises; the position is 1-based in the mask.
class EInvalidMask : public std::runtime_error {
public:
    EInvalidMask(std::string mask, int position);
    const std::string& mask() const { return mask_; }
    int position() const { return position_; }

private:
    std::string mask_;
    int position_;
};

class TMask {
public:
    // Each "*" run sets a skip-to flag on the state after it; a mask may have this many.
    static constexpr int kMaxSkipStates = 30;

    explicit TMask(std::string_view mask); // throws EInvalidMask
    bool Matches(std::string_view name) const;

private:
    enum class Kind : std::uint8_t { Literal, Any, Set, EndOfName };
    struct State {
        explicit State(Kind kind, unsigned char literal = 0) : kind(kind), literal(literal) {}
        Kind kind;
        unsigned char literal;
        bool skipTo = false;
        bool negate = false;
        std::bitset<256> set;
    };

    static bool accepts(const State& state, std::string_view name, std::size_t at);

    std::vector<State> states_;
};

} // namespace velm::tools
