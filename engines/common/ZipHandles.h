#pragma once
// libzip's archive and entry handles, given back to libzip with their owners. An archive
// handle that is dropped is discarded: only an explicit zip_close writes an archive.

#include <zip.h>

#include <memory>

namespace velm::engines {

struct ZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

using ZipArchive = std::unique_ptr<zip_t, ZipDiscard>;
using ZipEntryReader = std::unique_ptr<zip_file_t, ZipFileClose>;

} // namespace velm::engines
