#pragma once
// libzip's archive and entry handles, given back to libzip with their owners, and its error
// texts. An archive handle that is dropped is discarded: only an explicit zip_close writes an
// archive.

#include <zip.h>

#include <memory>
#include <string>

namespace velm::engines {

struct ZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

using ZipArchive = std::unique_ptr<zip_t, ZipDiscard>;
using ZipEntryReader = std::unique_ptr<zip_file_t, ZipFileClose>;

// libzip's text for one of its error codes.
inline std::string zipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

} // namespace velm::engines
