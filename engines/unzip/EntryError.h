#pragma once
// One entry that cannot be extracted: the message it gets. The extraction goes on with the
// next entry.

#include "engines/common/EngineReport.h"

#include <string>

namespace velm::engines {

struct EntryError {
    MessageCode code;
    std::string text;
};

} // namespace velm::engines
