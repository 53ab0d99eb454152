#pragma once
// Filling the engines' parameter records from the archiver's properties. Every field is
// written, so a record can be filled again for the next call.

#include "tools/archive/EngineRecords.h"

namespace velm::tools {

class EngineTexts;
class TArchiver;

// The record points into `texts`, which must outlive the engine call.
void FillZipRecord(TArchiver& archiver, const EngineTexts& texts, ZipEngParams& record);
void FillUnzipRecord(TArchiver& archiver, const EngineTexts& texts, UnzEngParams& record);

} // namespace velm::tools
