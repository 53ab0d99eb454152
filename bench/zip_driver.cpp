// zip: the engine libraries ZIPENG.DLL and UNZENG.DLL alone, loaded from the program's folder
// with dlopen and called with filled records as the archiver calls them, so that scripts/bench
// can time them as whole processes beside zip, unzip and 7z. The callback only counts: what
// the archiver does with each report is not the engines' time.
//
// usage: zip_driver add <archive> <folder> <level>   adds <folder> recursively, names kept
//        zip_driver extract <archive> <folder>       extracts everything into <folder>
// Exits with 1 when the engine fails or reports an error, printing its messages.

#include "tools/archive/EngineRecords.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// What the engine reported.
struct Tally {
    long files = 0;
    long blocks = 0;
    long errors = 0;
};

int32_t ENG_CALL countReport(const EngCallbackRecord* record) {
    auto* tally = static_cast<Tally*>(record->caller);
    switch (record->action) {
    case ENG_ACTION_FILE:
        ++tally->files;
        break;
    case ENG_ACTION_BLOCK:
        ++tally->blocks;
        break;
    case ENG_ACTION_END:
        break;
    default:
        // Codes 0 and 1 are notes and skips; everything above is an error.
        if (record->errorCode >= 2)
            ++tally->errors;
        std::fprintf(stderr, "engine message %d: %s\n", record->errorCode, record->text);
    }
    return ENG_FALSE;
}

std::string programFolder() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    std::string folder(path, static_cast<std::size_t>(length));
    return folder.substr(0, folder.rfind('/'));
}

// The entry point `symbol` of the engine library `file` beside the program; the library stays
// loaded until the process ends.
void* engineEntry(const char* file, const char* symbol) {
    const std::string path = programFolder() + "/" + file;
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* entry = library ? ::dlsym(library, symbol) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "cannot load %s from %s: %s\n", symbol, path.c_str(), ::dlerror());
        std::exit(2);
    }
    return entry;
}

// Zeroed, with the fields both records share and the constants the archiver puts in them.
template <class Record> std::unique_ptr<Record> recordFor(Tally& tally, const char* archive) {
    auto record = std::make_unique<Record>();
    std::memset(record.get(), 0, sizeof(Record));
    record->caller = &tally;
    record->version = ENG_RECORD_VERSION;
    record->callback = &countReport;
    record->archiveName = archive;
    return record;
}

int add(const char* archive, const char* folder, int level) {
    Tally tally;
    auto record = recordFor<ZipEngParams>(tally, archive);
    record->hiddenFiles = ENG_TRUE;
    record->reserved2C = ENG_TRUE;
    record->reserved38 = ENG_TRUE;
    record->level = level;
    record->recurseDirs = ENG_TRUE;
    record->reserved50 = ENG_TRUE;
    record->reserved80 = ENG_RECORD_MARK;
    record->argc = 1;
    record->fileSpecs[0] = folder;
    const auto exec = reinterpret_cast<ZipEngExecProc>(engineEntry("ZIPENG.DLL", "ZipEngExec"));
    const int32_t added = exec(record.get());
    std::fprintf(stderr, "added %d files (%ld reported, %ld blocks)\n", added, tally.files,
                 tally.blocks);
    return added < 0 || tally.errors ? 1 : 0;
}

int extract(const char* archive, const char* folder) {
    // The engine extracts into the current folder; the archive is named from where we started.
    char archivePath[PATH_MAX];
    if (!::realpath(archive, archivePath) || ::chdir(folder) != 0) {
        std::fprintf(stderr, "cannot find %s or enter %s\n", archive, folder);
        return 2;
    }
    Tally tally;
    auto record = recordFor<UnzEngParams>(tally, archivePath);
    record->reserved28 = ENG_TRUE;
    record->dirNames = ENG_TRUE;
    record->overwrite = ENG_TRUE;
    record->reserved48 = ENG_RECORD_MARK;
    const auto exec = reinterpret_cast<UnzEngExecProc>(engineEntry("UNZENG.DLL", "UnzEngExec"));
    const int32_t extracted = exec(record.get());
    std::fprintf(stderr, "extracted %d files (%ld reported, %ld blocks)\n", extracted, tally.files,
                 tally.blocks);
    return extracted < 0 || tally.errors ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "add" && argc == 5)
        return add(argv[2], argv[3], std::atoi(argv[4]));
    if (command == "extract" && argc == 4)
        return extract(argv[2], argv[3]);
    std::fprintf(stderr,
                 "usage: %s add <archive> <folder> <level>\n"
                 "       %s extract <archive> <folder>\n",
                 argv[0], argv[0]);
    return 2;
}
