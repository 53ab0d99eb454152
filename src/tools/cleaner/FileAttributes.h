#pragma once
// The attributes a scan can ask of an entry; bit n of the set is bit n of the attribute word.

#include <cstdint>
#include <initializer_list>

namespace velm::tools {

enum class TFileAttribute { faReadOnly, faHidden, faSysFile, faVolumeID, faDirectory, faArchive };

class TFileAttributes {
public:
    constexpr TFileAttributes() = default;
    constexpr TFileAttributes(std::initializer_list<TFileAttribute> attributes) {
        for (auto attribute : attributes)
            word_ |= 1u << static_cast<unsigned>(attribute);
    }
    constexpr bool contains(TFileAttribute attribute) const {
        return word_ & (1u << static_cast<unsigned>(attribute));
    }
    constexpr std::uint32_t word() const { return word_; }
    // Whether an entry with this attribute word carries every attribute of the set.
    constexpr bool allIn(std::uint32_t entryWord) const { return (entryWord & word_) == word_; }
    friend constexpr bool operator==(TFileAttributes, TFileAttributes) = default;

private:
    std::uint32_t word_ = 0;
};

} // namespace velm::tools
