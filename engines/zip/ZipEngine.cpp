// ZIPENG.DLL's entry points: the archiver's record in, the number of files added out.

#include "engines/common/EngineCall.h"
#include "engines/common/FileSpecs.h"
#include "engines/zip/ArchiveAdd.h"

using namespace velm::engines;

namespace {

// Returned by GetZipEngVersion, apart from ENG_RECORD_VERSION, which the record itself must carry.
constexpr std::int32_t kVersion = 200;

bool flag(std::int32_t value) {
    // Any value but ENG_FALSE counts as set, not only one particular true value.
    return value != ENG_FALSE;
}

AddRequest requestFrom(const ZipEngParams& params) {
    AddRequest request;
    request.archive = recordText(params.archiveName);
    request.password = recordText(params.password);
    request.specs = recordFileSpecs(params);
    request.encrypt = flag(params.encrypt);
    request.hiddenFiles = flag(params.hiddenFiles);
    request.level = params.level;
    request.dropDirNames = flag(params.dropDirNames);
    request.recurseDirs = flag(params.recurseDirs);
    request.forceDos = flag(params.forceDos);
    request.move = flag(params.move);
    request.update = flag(params.update);
    // The archiver never sets both; should another caller, updating takes in all freshening does.
    request.freshen = flag(params.freshen) && !request.update;
    request.zipTime = flag(params.zipTime);
    // Trace asks for the same output as verbose.
    request.verbose = flag(params.verbose) || flag(params.trace);
    return request;
}

} // namespace

extern "C" {

ENG_EXPORT std::int32_t ENG_CALL ZipEngExec(const ZipEngParams* params) {
    // A null record, or one of another layout version, fails before any report is made.
    if (!params || params->version != ENG_RECORD_VERSION)
        return kEngineFailed;
    EngineReport report(params->callback, params->ownerWindow, params->caller);
    // The request is built inside the lambda, so building it also happens within runEngineCall,
    // together with the add.
    return runEngineCall(report, [&] { return addToArchive(requestFrom(*params), report); });
}

ENG_EXPORT std::int32_t ENG_CALL GetZipEngVersion(void) {
    return kVersion;
}
}
