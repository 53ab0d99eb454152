#pragma once
// The name a file gets in the archive.

#include <string>

namespace velm::engines {

// `path` without its leading "/", and without "." and ".." parts (an archive never names a
// place above where it is extracted); only its last part when `dropDirNames`; every part made
// a DOS name when `forceDos`. Empty when nothing is left.
std::string entryNameFor(const std::string& path, bool dropDirNames, bool forceDos);

// A name of eight characters at most and an extension of three, in upper case, with every
// character DOS does not allow in a name (and every byte past ASCII) as "_".
std::string dosName(const std::string& name);

} // namespace velm::engines
