#include "tools/cleaner/Mask.h"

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
        if (pendingSkip && ++skipStates > kMaxSkipStates)
            throw EInvalidMask(std::string(mask), static_cast<int>(completedAt));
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

// Every state but the skip-to flag takes exactly one character, so when a later state fails
// only the latest skip-to needs to take one more character: moving an earlier one could not
// help what the latest one cannot reach. The result is the same as trying every resume point,
// in time bounded by the name's length times the number of states, where trying every resume
// point grows exponentially with the number of "*".
bool TMask::Matches(std::string_view name) const {
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t position = 0;
    std::size_t state = 0;
    std::size_t skipState = kNone; // the latest skip-to state reached
    std::size_t skipFrom = 0;      // where its skip ended
    while (true) {
        const State& s = states_[state];
        if (s.skipTo && skipState != state) {
            skipState = state;
            skipFrom = position;
        }
        if (accepts(s, name, position)) {
            if (s.kind == Kind::EndOfName)
                return true;
            ++state;
            ++position;
            continue;
        }
        if (skipState == kNone || skipFrom >= name.size())
            return false;
        position = ++skipFrom;
        state = skipState;
    }
}

} // namespace velm::tools
