// The extraction engine on arbitrary archive bytes, called through its entry point as the
// archiver calls it, extracting into a scratch folder with folder names and overwriting: it
// returns a file count or the failure result, every report is a known action, and nothing
// appears beside the extraction folder and no link inside it.

#include "tools/archive/EngineRecords.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "velm-unzip-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        root_ = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

std::int32_t ENG_CALL answer(const EngCallbackRecord* record) {
    if (record->action < ENG_ACTION_FILE || record->action > ENG_ACTION_MESSAGE ||
        std::strlen(record->text) > 1 << 20)
        std::abort();
    return ENG_FALSE;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // libFuzzer reads its corpus relative to the folder it started in.
    static const fs::path start = fs::current_path();
    static const Scratch scratch;
    static const auto params = std::make_unique<UnzEngParams>();
    const fs::path archive = scratch.root() / "in.zip";
    const fs::path out = scratch.root() / "out";
    std::ofstream(archive, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    fs::remove_all(out);
    fs::create_directory(out);
    fs::current_path(out);

    std::memset(params.get(), 0, sizeof(UnzEngParams));
    const std::string archiveName = archive.string();
    params->version = ENG_RECORD_VERSION;
    params->callback = &answer;
    params->archiveName = archiveName.c_str();
    params->password = "password";
    params->dirNames = ENG_TRUE;
    params->overwrite = ENG_TRUE;
    params->reserved28 = ENG_TRUE;
    params->reserved48 = ENG_RECORD_MARK;
    const std::int32_t result = UnzEngExec(params.get());
    fs::current_path(start);

    if (result < -1)
        std::abort();
    for (const auto& entry : fs::directory_iterator(scratch.root())) {
        if (entry.path() != archive && entry.path() != out)
            std::abort();
    }
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (entry.is_symlink())
            std::abort();
    }
    return 0;
}
