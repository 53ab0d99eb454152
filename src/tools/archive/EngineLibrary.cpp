/*
 * Holds the two process-wide engine libraries as function-local statics, each built from its
 * constant set of names, and loads or unloads them on request. load works out where the file is
 * through libraryLocation and keeps the handle only when the loader succeeded. It then records the
 * exec entry point, which may be null. free clears both, so a later load starts over.
 */
#include "tools/archive/EngineLibrary.h"

#include "platform/ProgramFile.h"

#include <filesystem>

namespace velm::tools {

namespace {

// These must have static storage, because each EngineLibrary keeps only a reference to its Names.
constexpr EngineLibrary::Names kZipNames{"ZIPENG.DLL", "ZipEngExec", "GetZipEngVersion",
                                         "ZIP DLL Loaded"};
constexpr EngineLibrary::Names kUnzipNames{"UNZENG.DLL", "UnzEngExec", "GetUnzEngVersion",
                                           "UNZ DLL Loaded"};

bool isFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Where the library is loaded from. The loader does not look in the program's folder for a
// bare name, so that folder is tried here before the bare name goes to the loader.
std::string libraryLocation(const std::string& file, const std::string& dllDirectory) {
    // Example: a dllDirectory of "/opt/x" that holds ZIPENG.DLL yields "/opt/x/ZIPENG.DLL". An
    // empty dllDirectory skips straight to the program's folder.
    if (!dllDirectory.empty() && isFile(dllDirectory + "/" + file))
        return dllDirectory + "/" + file;
    const auto program = platform::programFilePath();
    if (!program.empty() && isFile(program.parent_path() / file))
        return (program.parent_path() / file).string();
    return file;
}

} // namespace

EngineLibrary& EngineLibrary::zip() {
    static EngineLibrary library(kZipNames);
    return library;
}

EngineLibrary& EngineLibrary::unzip() {
    static EngineLibrary library(kUnzipNames);
    return library;
}

void EngineLibrary::load(const std::string& dllDirectory, bool trace, const TShowMessage& show) {
    // A second call while loaded does nothing, even with a different dllDirectory.
    if (loaded())
        return;
    auto library =
        std::make_unique<platform::SharedLibrary>(libraryLocation(names_.file, dllDirectory));
    // A failed load is not kept, so library_ stays null and a later call tries again.
    if (!library->loaded()) {
        show(std::string(names_.file) + " not found");
        return;
    }
    library_ = std::move(library);
    if (trace)
        show(names_.loadedMessage);
    // Null when the entry point is missing; loaded() is then still true, but exec() reports null.
    exec_ = library_->symbol(names_.execFunction);
    for (const char* function : {names_.execFunction, names_.versionFunction}) {
        if (!library_->symbol(function))
            show(std::string(function) + " function not found in " + names_.file);
    }
}

void EngineLibrary::free() {
    exec_ = nullptr;
    library_.reset();
}

} // namespace velm::tools
