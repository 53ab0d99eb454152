// UNZENG.DLL's entry points: the archiver's record in, the number of files extracted out.

#include "engines/common/EngineCall.h"
#include "engines/common/FileSpecs.h"
#include "engines/unzip/Extraction.h"

using namespace velm::engines;

namespace {

constexpr std::int32_t kVersion = 200;

// Any value other than ENG_FALSE counts as true.
bool flag(std::int32_t value) {
    return value != ENG_FALSE;
}

ExtractRequest requestFrom(const UnzEngParams& params) {
    ExtractRequest request;
    request.archive = recordText(params.archiveName);
    request.password = recordText(params.password);
    request.specs = recordFileSpecs(params);
    request.testOnly = flag(params.testOnly);
    request.update = flag(params.update);
    // Freshen is dropped when update is on, so the request never carries both.
    request.freshen = flag(params.freshen) && !request.update;
    request.dirNames = flag(params.dirNames);
    request.overwrite = flag(params.overwrite);
    // Trace output is given as verbose messages.
    request.verbose = flag(params.verbose) || flag(params.trace);
    return request;
}

} // namespace

extern "C" {

ENG_EXPORT std::int32_t ENG_CALL UnzEngExec(const UnzEngParams* params) {
    // A null record or another record version fails before any report is made.
    if (!params || params->version != ENG_RECORD_VERSION)
        return kEngineFailed;
    EngineReport report(params->callback, params->ownerWindow, params->caller);
    return runEngineCall(report, [&] { return extractArchive(requestFrom(*params), report); });
}

ENG_EXPORT std::int32_t ENG_CALL GetUnzEngVersion(void) {
    return kVersion;
}
}
