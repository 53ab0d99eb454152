#pragma once
// File names as the archive operations treat them: the extension is what follows the last dot
// of the last path element, dot included, and compares without regard to ASCII case.

#include <string>

namespace velm::tools::archive {

// The extension of `name` in upper case (".ZIP"), "" when it has none.
std::string upperCaseExtension(const std::string& name);

// `name` with its extension replaced by `extension` (".exe"), or with it added when there is
// none.
std::string changeFileExtension(const std::string& name, const std::string& extension);

// Whether `name` leads to a regular file (through symbolic links).
bool fileExists(const std::string& name);

} // namespace velm::tools::archive
