#pragma once
#include <filesystem>
#include <string_view>

namespace velm::platform {

// Full path of the running program file.
std::filesystem::path programFilePath();

// What the platform appends to a program's base name ("" here, ".exe" on Windows).
constexpr std::string_view executableSuffix() {
#ifdef _WIN32
    return ".exe";
#else
    return "";
#endif
}

} // namespace velm::platform
