#pragma once
// Castling rights: a set of four members kept in the four low bits of one byte.

#include <cstdint>
#include <initializer_list>

namespace velm::chess {

enum class CanStillCastle : std::uint8_t {
    WhiteKingSide,
    WhiteQueenSide,
    BlackKingSide,
    BlackQueenSide,
};

class CastleSet {
public:
    constexpr CastleSet() = default;
    constexpr CastleSet(std::initializer_list<CanStillCastle> members) {
        for (CanStillCastle m : members) {
            Include(m);
        }
    }

    static constexpr CastleSet All() { return FromBits(0x0F); }
    // Bits above the four members do not belong to the set and are dropped.
    static constexpr CastleSet FromBits(std::uint8_t bits) {
        CastleSet s;
        s.bits_ = bits & 0x0F;
        return s;
    }

    constexpr std::uint8_t Bits() const { return bits_; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr bool Contains(CanStillCastle m) const { return (bits_ & Bit(m)) != 0; }
    constexpr void Include(CanStillCastle m) { bits_ |= Bit(m); }
    constexpr void Exclude(CanStillCastle m) { bits_ &= static_cast<std::uint8_t>(~Bit(m)); }

    friend constexpr bool operator==(CastleSet, CastleSet) = default;

private:
    static constexpr std::uint8_t Bit(CanStillCastle m) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(m));
    }

    std::uint8_t bits_ = 0;
};

} // namespace velm::chess
