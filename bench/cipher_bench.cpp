// cipher: encrypting and decrypting a file with the cipher's file routines, beside cp of the
// same file. Every run is a child process, so that wall time and peak memory (from wait4) are
// measured the same way for both sides; runs alternate, and each starts with its destination
// gone and no dirty pages left by the run before, so that both sides meet the same state.
// core_rate is the cipher alone on a buffer in memory, without the file system.
//
// usage: cipher_bench <file> [runs]             compare, printing two BENCH lines
//        cipher_bench --encrypt|--decrypt <source> <destination>   one run (used by the above)

#include "tools/cipher/AutokeyCipher.h"
#include "tools/cipher/FileCipher.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr std::uint16_t kKey = 30586;

struct Run {
    double seconds;
    long peakKiB;
};

Run runOnce(std::vector<std::string> args) {
    sync();
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(2);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", argv[0], status);
        std::exit(2);
    }
    return {seconds, usage.ru_maxrss};
}

template <typename T> T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Bytes per second of one direction over the first 256 MiB of the file, in memory.
template <typename Cipher> double coreRate(const std::string& file) {
    constexpr std::size_t size = 256u << 20;
    auto buffer = std::make_unique<std::uint8_t[]>(size);
    std::ifstream(file, std::ios::binary).read(reinterpret_cast<char*>(buffer.get()), size);
    double best = 0;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        Cipher(kKey).transform(buffer.get(), buffer.get(), size);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = std::max(best, size / seconds);
    }
    return best;
}

void report(const char* name, const std::vector<Run>& ours, const std::vector<Run>& peer,
            double bytes, double core) {
    std::vector<double> o, p;
    long oursPeak = 0, peerPeak = 0;
    for (const Run& r : ours) {
        o.push_back(r.seconds);
        oursPeak = std::max(oursPeak, r.peakKiB);
    }
    for (const Run& r : peer) {
        p.push_back(r.seconds);
        peerPeak = std::max(peerPeak, r.peakKiB);
    }
    const double ot = median(o), pt = median(p);
    std::printf("BENCH %s ours=%.3fs peer=cp:%.3fs ratio=%.2f rate=%.2fGB/s core_rate=%.2fGB/s "
                "peak_rss=%ldKiB "
                "peer_peak_rss=%ldKiB size=%.0fMiB runs=%zu\n",
                name, ot, pt, ot / pt, bytes / ot / 1e9, core / 1e9, oursPeak, peerPeak,
                bytes / 1048576, ours.size());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--encrypt") == 0) {
        velm::tools::cipher::EncryptFileTo(argv[2], argv[3], kKey);
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--decrypt") == 0) {
        velm::tools::cipher::DecryptFileTo(argv[2], argv[3], kKey);
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <file> [runs]\n", argv[0]);
        return 2;
    }
    const std::string self = argv[0], file = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return 2;
    }
    const std::string copy = file + ".cp", encrypted = file + ".enc", decrypted = file + ".dec";
    std::vector<Run> encrypt, decrypt, cp;
    auto fresh = [](const std::string& destination) {
        unlink(destination.c_str());
        return destination;
    };
    runOnce({"cp", file, fresh(copy)}); // bring the source into the cache
    for (int i = 0; i < runs; ++i) {
        cp.push_back(runOnce({"cp", file, fresh(copy)}));
        encrypt.push_back(runOnce({self, "--encrypt", file, fresh(encrypted)}));
        decrypt.push_back(runOnce({self, "--decrypt", encrypted, fresh(decrypted)}));
    }
    using velm::tools::cipher::Decryptor;
    using velm::tools::cipher::Encryptor;
    const auto size = static_cast<double>(info.st_size);
    report("cipher-encrypt", encrypt, cp, size, coreRate<Encryptor>(file));
    report("cipher-decrypt", decrypt, cp, size, coreRate<Decryptor>(file));
    runOnce({"cmp", "-s", file, decrypted}); // exits (failing) unless identical
    for (const auto& f : {copy, encrypted, decrypted})
        unlink(f.c_str());
    return 0;
}
