#pragma once
// A list of wildcard masks typed as one comma-separated text, such as "*.tmp, *.bak".

#include "tools/cleaner/Mask.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velm::tools {

// The masks of a comma-separated text: blanks before a mask and after it are dropped, blanks
// inside it kept, and empty pieces give nothing.
std::vector<std::string> splitFileMask(std::string_view fileMask);

// One item of the collection: owns its compiled mask.
class TMultiMask {
public:
    explicit TMultiMask(std::string_view mask) : FMask(std::make_unique<TMask>(mask)) {}
    std::unique_ptr<TMask> FMask;
};

// The masks of one scan, compiled once; a name is accepted when any of them matches it.
class TMultiMasks {
public:
    explicit TMultiMasks(std::string_view fileMask); // throws EInvalidMask
    bool Matches(std::string_view name) const;
    std::size_t Count() const { return items_.size(); }

private:
    std::vector<TMultiMask> items_;
};

} // namespace velm::tools
