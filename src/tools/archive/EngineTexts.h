#pragma once
// The texts one engine call reads: the archive name, the password and the file specifications.
// They are copies, each sized to its text, so that names and passwords of any length reach the
// engine whole and nothing a handler changes during the call can move them.

#include <cstdint>
#include <string>
#include <vector>

namespace velm::tools {

class EngineTexts {
public:
    // Raises std::length_error when there are more specifications than a 32-bit count holds.
    EngineTexts(std::string archiveName, std::string password,
                const std::vector<std::string>& fileSpecs);
    EngineTexts(const EngineTexts&) = delete;
    EngineTexts& operator=(const EngineTexts&) = delete;

    const char* archiveName() const { return archiveName_.c_str(); }
    const char* password() const { return password_.c_str(); }
    std::int32_t fileSpecCount() const { return static_cast<std::int32_t>(pointers_.size()); }
    // All of them, in order.
    const char* const* fileSpecs() const { return pointers_.data(); }

private:
    std::string archiveName_;
    std::string password_;
    std::vector<std::string> fileSpecs_;
    std::vector<const char*> pointers_;
};

} // namespace velm::tools
