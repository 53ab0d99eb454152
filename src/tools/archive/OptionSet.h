#pragma once
// A set of the members of a small enumeration, as the archiver's option properties are: bit n
// of the word is the member with the value n.

#include <cstdint>
#include <initializer_list>

namespace velm::tools {

template <class Enum> class OptionSet {
public:
    constexpr OptionSet() = default;
    constexpr OptionSet(std::initializer_list<Enum> members) {
        for (auto member : members)
            include(member);
    }
    constexpr bool contains(Enum member) const { return word_ & bit(member); }
    constexpr OptionSet& include(Enum member) {
        word_ |= bit(member);
        return *this;
    }
    constexpr OptionSet& exclude(Enum member) {
        word_ &= ~bit(member);
        return *this;
    }
    constexpr std::uint32_t word() const { return word_; }
    friend constexpr bool operator==(OptionSet, OptionSet) = default;

private:
    static constexpr std::uint32_t bit(Enum member) {
        return std::uint32_t{1} << static_cast<unsigned>(member);
    }

    std::uint32_t word_ = 0;
};

} // namespace velm::tools
