#pragma once
// The data of one file as libzip reads it while it writes the archive, reported as it goes:
// the file's beginning with its size, then every block read.

#include "engines/common/EngineReport.h"
#include "engines/zip/SourceScan.h"

#include <zip.h>

#include <string>

namespace velm::engines {

// Why the archive could not be written, when a file source knows better than libzip.
struct SourceFailure {
    std::string text;
    MessageCode code = MessageCode::FileError;
};

// A source for zip_file_add, or null (with libzip's error in `archive`). The file is opened
// only when libzip reads it; `report` and `failure` must outlive the archive's close.
zip_source_t* fileSource(zip_t* archive, const SourceFile& file, EngineReport& report,
                         SourceFailure& failure);

} // namespace velm::engines
