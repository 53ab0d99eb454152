// A stand-in engine library for the archiver's tests, built as ZIPENG.DLL (FAKE_ZIP_ENGINE)
// and as UNZENG.DLL. It appends what it is given to the file named by VELM_FAKE_ENGINE_LOG
// (its loading and unloading too), reports one file and one message through the callback
// (the message is the path it was loaded from), logs each answer, and returns
// VELM_FAKE_ENGINE_RESULT. With VELM_FAKE_ENGINE_THROW set it raises an error instead, as a
// faulting engine would.

#include "tools/archive/EngineRecords.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#ifdef FAKE_ZIP_ENGINE
#define FAKE_ENGINE_NAME "ZIPENG"
#else
#define FAKE_ENGINE_NAME "UNZENG"
#endif

namespace {

void log(const std::string& line) {
    const char* path = std::getenv("VELM_FAKE_ENGINE_LOG");
    if (!path)
        return;
    if (FILE* file = std::fopen(path, "a")) {
        std::fputs((line + "\n").c_str(), file);
        std::fclose(file);
    }
}

std::string libraryPath() {
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&libraryPath), &info);
    return info.dli_fname ? info.dli_fname : "";
}

template <class Params>
void report(const Params& params, std::int32_t action, std::int32_t fileSize,
            const std::string& text) {
    auto* record = static_cast<EngCallbackRecord*>(
        std::calloc(1, sizeof(EngCallbackRecord) + text.size() + 1));
    record->ownerWindow = params.ownerWindow;
    record->caller = params.caller;
    record->version = ENG_RECORD_VERSION;
    record->action = action;
    record->errorCode = action >= ENG_ACTION_MESSAGE ? 3 : 0;
    record->fileSize = fileSize;
    std::memcpy(record->text, text.c_str(), text.size() + 1);
    const std::int32_t answer = params.callback(record);
    std::free(record);
    log("answer " + std::to_string(answer));
}

template <class Params> std::int32_t exec(const char* name, const Params& params) {
    log(std::string("call ") + name);
    log("owner " + std::to_string(params.ownerWindow));
    log("cwd " + std::filesystem::current_path().string());
    log("archive " + std::string(params.archiveName));
    log("password " + std::string(params.password));
    log("argc " + std::to_string(params.argc));
    const char* const* specs = ENG_FILE_SPECS(&params);
    for (std::int32_t i = 0; i < params.argc; ++i)
        log("spec " + std::string(specs[i]));
    if (std::getenv("VELM_FAKE_ENGINE_THROW"))
        throw std::runtime_error("fake engine fault");
    report(params, ENG_ACTION_FILE, 1234, params.archiveName);
    report(params, ENG_ACTION_MESSAGE, 0, libraryPath() + "\r\n");
    const char* result = std::getenv("VELM_FAKE_ENGINE_RESULT");
    return result ? std::atoi(result) : 0;
}

struct LoadLog {
    LoadLog() { log("load " FAKE_ENGINE_NAME); }
    ~LoadLog() { log("unload " FAKE_ENGINE_NAME); }
} loadLog;

} // namespace

#ifdef FAKE_ZIP_ENGINE
std::int32_t ENG_CALL ZipEngExec(const ZipEngParams* params) {
    return exec("ZipEngExec", *params);
}
std::int32_t ENG_CALL GetZipEngVersion(void) {
    return 100;
}
#else
std::int32_t ENG_CALL UnzEngExec(const UnzEngParams* params) {
    return exec("UnzEngExec", *params);
}
std::int32_t ENG_CALL GetUnzEngVersion(void) {
    return 100;
}
#endif
