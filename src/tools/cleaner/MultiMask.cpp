/*
 * Splits a comma-separated mask text into trimmed pieces and compiles each into a TMask; a name
 * matches when any piece does, so a text with no pieces matches nothing.
 */
#include "tools/cleaner/MultiMask.h"

namespace velm::tools {

std::vector<std::string> splitFileMask(std::string_view fileMask) {
    std::vector<std::string> masks;
    std::string current;
    // For " *.tmp , ,*.bak " the pieces are "*.tmp" and "*.bak": leading blanks never enter
    // current, trailing ones are cut here, and the empty piece is dropped.
    auto finish = [&] {
        while (!current.empty() && current.back() == ' ')
            current.pop_back();
        if (!current.empty())
            masks.push_back(current);
        current.clear();
    };
    for (char c : fileMask) {
        if (c == ',')
            finish();
        else if (c != ' ' || !current.empty())
            current += c;
    }
    finish();
    return masks;
}

TMultiMasks::TMultiMasks(std::string_view fileMask) {
    for (const auto& mask : splitFileMask(fileMask))
        items_.emplace_back(mask);
}

bool TMultiMasks::Matches(std::string_view name) const {
    for (const auto& item : items_) {
        if (item.FMask->Matches(name))
            return true;
    }
    return false;
}

} // namespace velm::tools
