#include "tools/cleaner/Mask.h"

#include <array>
#include <tuple>
#include <utility>

namespace velm::tools {

namespace {

// Only the ASCII letters fold; every other code compares as it is.
constexpr unsigned char upper(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

} // namespace

EInvalidMask::EInvalidMask(std::string mask, int position)
    : std::runtime_error("'" + mask + "' is an invalid mask at (" + std::to_string(position) + ")"),
      mask_(std::move(mask)), position_(position) {
}

TMask::TMask(std::string_view mask) {
    const auto size = mask.size();
    bool pendingSkip = false;
    int skipStates = 0;
    // `completedAt` is the 1-based position of the character that completes the state.
    auto add = [&](State state, std::size_t completedAt) {
        state.skipTo = pendingSkip;
        if (pendingSkip) {
            if (++skipStates > kMaxSkipStates)
                throw EInvalidMask(std::string(mask), static_cast<int>(completedAt));
            state.skipOrdinal = static_cast<std::uint8_t>(skipStates - 1);
        }
        pendingSkip = false;
        states_.push_back(state);
    };

    std::size_t i = 0;
    while (i < size) {
        const auto c = static_cast<unsigned char>(mask[i]);
        if (c == '*') {
            pendingSkip = true;
            ++i;
        } else if (c == '?') {
            // After "*" a single "?" adds nothing: "*?" is the same as "*".
            if (!pendingSkip)
                add(State{Kind::Any}, i + 1);
            ++i;
        } else if (c == '[') {
            State set{Kind::Set};
            ++i;
            if (i < size && mask[i] == '!') {
                set.negate = true;
                ++i;
            }
            if (i < size && mask[i] == '-')
                throw EInvalidMask(std::string(mask), static_cast<int>(i + 1));
            unsigned char rangeStart = 0;
            while (true) {
                if (i >= size)
                    throw EInvalidMask(std::string(mask), static_cast<int>(size + 1));
                const auto member = static_cast<unsigned char>(mask[i]);
                if (member == ']')
                    break;
                if (member == '-') {
                    // Whatever follows ends the range, even "]"; the range start stays.
                    if (++i >= size)
                        throw EInvalidMask(std::string(mask), static_cast<int>(size + 1));
                    const unsigned char rangeEnd = upper(static_cast<unsigned char>(mask[i]));
                    for (unsigned code = rangeStart; code <= rangeEnd; ++code)
                        set.set.set(code);
                } else {
                    rangeStart = upper(member);
                    set.set.set(rangeStart);
                }
                ++i;
            }
            if (set.set.none())
                throw EInvalidMask(std::string(mask), static_cast<int>(i + 1));
            add(set, i + 1);
            ++i;
        } else {
            add(State{Kind::Literal, upper(c)}, i + 1);
            ++i;
        }
    }
    add(State{Kind::EndOfName}, size + 1);
}

// One entry per skip-to state at most: a retry from state k only pushes states k and later
// on top of entries for earlier states.
//
// Trying every resume point is exponential in the number of "*" (a 30-star mask against a long
// name would take minutes), so resume points already tried are remembered: by the time a point
// comes off the stack again, everything it led to has failed.
struct TMask::ResumeStack {
    static constexpr std::size_t kRememberedPositions = 256; // names are at most 255 bytes
    std::array<std::pair<std::size_t, std::size_t>, kMaxSkipStates> points;
    std::size_t count = 0;
    std::bitset<kRememberedPositions * kMaxSkipStates> tried;

    // Whether the point was tried before; marks it tried.
    bool triedBefore(std::size_t position, std::size_t skipOrdinal) {
        if (position >= kRememberedPositions)
            return false;
        const std::size_t bit = position * kMaxSkipStates + skipOrdinal;
        const bool before = tried.test(bit);
        tried.set(bit);
        return before;
    }
};

bool TMask::accepts(const State& state, std::string_view name, std::size_t at) {
    if (state.kind == Kind::EndOfName)
        return at == name.size();
    if (at >= name.size())
        return false;
    const unsigned char c = upper(static_cast<unsigned char>(name[at]));
    switch (state.kind) {
    case Kind::Literal:
        return c == state.literal;
    case Kind::Set:
        return state.set.test(c) != state.negate;
    default:
        return true;
    }
}

bool TMask::tryFrom(std::string_view name, std::size_t position, std::size_t state,
                    ResumeStack& stack) const {
    for (; state < states_.size(); ++state) {
        const State& s = states_[state];
        if (s.skipTo) {
            while (position < name.size() && !accepts(s, name, position))
                ++position;
            if (position < name.size() && stack.count < stack.points.size())
                stack.points[stack.count++] = {position + 1, state};
        }
        if (!accepts(s, name, position))
            return false;
        ++position;
    }
    return true;
}

bool TMask::Matches(std::string_view name) const {
    ResumeStack stack;
    std::size_t position = 0;
    std::size_t state = 0;
    while (!tryFrom(name, position, state, stack)) {
        do {
            if (stack.count == 0)
                return false;
            std::tie(position, state) = stack.points[--stack.count];
        } while (stack.triedBefore(position, states_[state].skipOrdinal));
    }
    return true;
}

} // namespace velm::tools
