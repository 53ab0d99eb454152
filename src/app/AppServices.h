#pragma once
// What the windows need from the process: where settings live and which file is running.
// Tests hand in temporary stores.

#include <filesystem>

namespace velm::platform {
class Registry;
}

namespace velm::app {

struct AppServices {
    platform::Registry& registry;
    std::filesystem::path programFile;
};

} // namespace velm::app
