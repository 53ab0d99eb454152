// The self-extractor stub's reading of its own file on arbitrary bytes: finding the archive
// and the header before it, the central directory, the entry names, and every entry's data
// through decryption (with the password the seeds use), decompression and the checks. Nothing
// is written; the data never exceed the size the entry states.

#include "engines/sfx/archive.h"
#include "engines/sfx/entry_data.h"
#include "engines/sfx/entry_path.h"
#include "engines/sfx/sfx_header.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::uint64_t kEntriesRead = 64; // each AES entry costs 1000 PBKDF2 rounds

struct Counted {
    std::uint64_t stated, written;
};

int count(void* context, const std::uint8_t* data, std::size_t size) {
    auto* counted = static_cast<Counted*>(context);
    if (size == 0 || !data)
        std::abort();
    counted->written += size;
    if (counted->written > counted->stated)
        std::abort();
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sfx_archive archive{};
    if (sfx_archive_locate(data, size, &archive) != nullptr)
        return 0;
    if (archive.start > size || archive.data != data + archive.start)
        std::abort();
    if (archive.start >= SFX_HEADER_SIZE) {
        static sfx_header header;
        sfx_header_parse(data + archive.start - SFX_HEADER_SIZE, &header);
    }
    sfx_entry* entries = nullptr;
    if (sfx_archive_entries(&archive, &entries) != nullptr)
        return 0;
    for (std::uint64_t i = 0; i < archive.entry_count && i < kEntriesRead; ++i) {
        const sfx_entry& entry = entries[i];
        std::string path(std::strlen(entry.name) + 1, '\0');
        int folder = 0;
        sfx_entry_path(entry.name, path.data(), &folder);
        if (entry.overlaps)
            continue;
        Counted counted{entry.size, 0};
        char detail[160];
        sfx_entry_read(&archive, &entry, "password", count, &counted, detail, sizeof detail);
    }
    sfx_entries_free(entries, archive.entry_count);
    return 0;
}
