#pragma once
// The user's base folders as freedesktop desktops define them. Plain C++.
//
// A variable counts only when it holds an absolute path; the defaults hang off $HOME. Without
// a usable $HOME (and no variable) the folder is empty, so callers can refuse it instead of
// writing relative to whatever the current folder happens to be.

#include <filesystem>

namespace velm::platform {

// $HOME when it is an absolute path, else empty.
std::filesystem::path homeFolder();

// $XDG_DATA_HOME, else ~/.local/share.
std::filesystem::path dataHome();

// $XDG_CONFIG_HOME, else ~/.config.
std::filesystem::path configHome();

} // namespace velm::platform
