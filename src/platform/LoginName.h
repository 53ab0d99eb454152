#pragma once
#include <optional>
#include <string>

namespace velm::platform {

// The effective user's account name; empty when the system cannot tell.
std::optional<std::string> loginName();

} // namespace velm::platform
