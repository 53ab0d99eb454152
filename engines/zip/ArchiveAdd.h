#pragma once
// Adding files to an archive, the work of ZipEngExec.

#include "engines/common/EngineReport.h"
#include "engines/zip/AddRequest.h"

#include <cstdint>

namespace velm::engines {

// Adds what the request names to its archive, made when it does not exist. The new archive is
// written beside the old one and takes its place only when complete, so any failure (or a stop
// asked for through the report) leaves the old archive as it was. Returns the number of files
// added or replaced (folders are not counted), or kEngineFailed.
std::int32_t addToArchive(const AddRequest& request, EngineReport& report);

} // namespace velm::engines
