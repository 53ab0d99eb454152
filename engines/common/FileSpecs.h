#pragma once
// Reading the texts of an engine record.

#include "tools/archive/EngineRecords.h"

#include <algorithm>
#include <string>
#include <vector>

namespace velm::engines {

// A text field; a null pointer reads as empty.
inline std::string recordText(const char* text) {
    return text ? text : "";
}

// All argc file specifications of a zip or unzip record. Without the list of all of them,
// no more than the record's own array holds are read.
template <class Record> std::vector<std::string> recordFileSpecs(const Record& record) {
    const char* const* specs = ENG_FILE_SPECS(&record);
    const std::int32_t count =
        record.fileSpecList ? record.argc : std::min<std::int32_t>(record.argc, ENG_FILE_SPEC_ROOM);
    std::vector<std::string> result;
    for (std::int32_t i = 0; i < count; ++i) {
        if (specs[i] && *specs[i])
            result.emplace_back(specs[i]);
    }
    return result;
}

} // namespace velm::engines
