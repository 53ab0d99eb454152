#pragma once
// Extracting an archive into the current folder, the work of UnzEngExec.

#include "engines/common/EngineReport.h"
#include "engines/unzip/ExtractRequest.h"

#include <cstdint>

namespace velm::engines {

// Extracts (or only tests) the entries the request names. Each file is written beside its
// final name and takes it only when complete and checked. Entries that would be unsafe to
// write are refused with a message and the others go on: names leading out of the folder,
// links, devices, entries sharing their data with others, and folders reached through a link.
// Stops with a message where the next file would not fit on the target's free space, or when
// the caller asks. Returns the number of files extracted (or tested without fault), or
// kEngineFailed when the archive cannot be read at all.
std::int32_t extractArchive(const ExtractRequest& request, EngineReport& report);

} // namespace velm::engines
