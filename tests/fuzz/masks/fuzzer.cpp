// Mask lists and names from the fuzzer: the text up to the first newline is a comma-separated
// mask list, the rest a name. Compiling either works or raises EInvalidMask; matching must
// agree with a plain recursive matcher wherever the mask has no sets.
#include "tools/cleaner/Mask.h"
#include "tools/cleaner/MultiMask.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

unsigned char upper(unsigned char c) {
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}

// '*' is any run, '?' one character except right after '*', where it adds nothing.
bool reference(std::string_view mask, std::string_view name) {
    if (mask.empty())
        return name.empty();
    if (mask[0] == '*') {
        std::size_t rest = 1;
        while (rest < mask.size() && (mask[rest] == '*' || mask[rest] == '?'))
            ++rest;
        for (std::size_t skip = 0; skip <= name.size(); ++skip)
            if (reference(mask.substr(rest), name.substr(skip)))
                return true;
        return false;
    }
    if (name.empty())
        return false;
    if (mask[0] != '?' && upper(mask[0]) != upper(name[0]))
        return false;
    return reference(mask.substr(1), name.substr(1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto newline = input.find('\n');
    const std::string_view masks = input.substr(0, newline);
    const std::string_view name =
        newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
    try {
        velm::tools::TMultiMasks list(masks);
        (void)list.Matches(name);
    } catch (const velm::tools::EInvalidMask&) {
    }
    try {
        const velm::tools::TMask mask(masks);
        const bool matches = mask.Matches(name);
        // The reference tries every split, so it only gets short inputs.
        if (masks.find('[') == std::string_view::npos && masks.size() <= 12 && name.size() <= 12 &&
            matches != reference(masks, name))
            std::abort();
    } catch (const velm::tools::EInvalidMask& error) {
        if (error.position() < 1 || static_cast<std::size_t>(error.position()) > masks.size() + 1)
            std::abort();
    }
    return 0;
}
