/*
 * Encrypts or decrypts a whole file into another. Blocks are read into buffers lent by the
 * write-behind writer, transformed in place and handed back to it. One cipher object serves every
 * block, so its register carries over between blocks. The destination is committed only after the
 * writer has flushed and been destroyed. sameFile compares two paths by device and inode.
 */
#include "tools/cipher/FileCipher.h"

#include "platform/AtomicFileWriter.h"
#include "platform/ReadableFile.h"
#include "tools/cipher/AutokeyCipher.h"
#include "tools/cipher/CipherFileError.h"
#include "tools/cipher/WriteBehind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace velm::tools::cipher {

namespace {

// 2 << 20 is 2,097,152 bytes, the size of each read and write block.
constexpr std::size_t kBlockSize = 2 << 20;

class SourceFile {
public:
    // Opening failures raise CipherFileError. The sequential hint only advises the kernel, and its
    // result is not used.
    explicit SourceFile(const std::string& name) : name_(name) {
        fd_ = platform::openFileForReading(name);
        if (fd_ < 0)
            throw CipherFileError("Cannot open file " + name);
        ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    ~SourceFile() { ::close(fd_); }
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    // Fills as much of the buffer as the file still has; 0 at the end.
    std::size_t read(std::uint8_t* buffer, std::size_t size) {
        // Interrupted reads are retried, and short reads continue until the buffer is full. A
        // return below size only happens at end of file.
        std::size_t filled = 0;
        while (filled < size) {
            const ssize_t got = ::read(fd_, buffer + filled, size - filled);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw CipherFileError("Cannot read file " + name_);
            if (got == 0)
                break;
            filled += static_cast<std::size_t>(got);
        }
        return filled;
    }

private:
    std::string name_;
    int fd_ = -1;
};

template <typename Cipher>
void transformFile(const std::string& source, const std::string& destination, std::uint16_t key) {
    SourceFile input(source);
    AtomicFileWriter output(destination);
    {
        // The cipher and writer live in this inner scope, so the writer is destroyed before the
        // commit.
        Cipher cipher(key);
        WriteBehind writer(output, kBlockSize);
        for (;;) {
            std::uint8_t* block = writer.freeBlock();
            const std::size_t count = input.read(block, kBlockSize);
            // An empty source stops on the first read, leaving the destination committed and
            // empty.
            if (count == 0)
                break;
            cipher.transform(block, block, count);
            writer.submit(block, count);
        }
        writer.flush();
    }
    output.commit();
}

} // namespace

void EncryptFileTo(const std::string& source, const std::string& destination, std::uint16_t key) {
    transformFile<Encryptor>(source, destination, key);
}

void DecryptFileTo(const std::string& source, const std::string& destination, std::uint16_t key) {
    transformFile<Decryptor>(source, destination, key);
}

// Returns false if either path cannot be stat'ed, so a destination that does not yet exist never
// counts as the same file.
bool sameFile(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void DeleteFile(const std::string& path) {
    ::unlink(path.c_str());
}

} // namespace velm::tools::cipher
