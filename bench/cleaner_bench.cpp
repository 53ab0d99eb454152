// cleaner: the file scan with the five default masks (no message pump) over a generated tree
// of about 300,000 files in 20,000 folders, 1% of them matching, beside GNU find with the same
// -iname tests and beside fd. The tree is made once and reused; every tool runs once untimed
// (warm cache), then the runs alternate and the medians are compared.
//
// usage: bench_cleaner <tree-folder> [runs]

#include "tools/cleaner/FilesScan.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

// 20 × 20 × 50 = 20,000 leaf folders of 15 files each, 300,000 files; the counts printed at the
// end come from these constants, not from the tree on disk.
constexpr int kTop = 20, kMiddle = 20, kLeaves = 50, kFilesPerLeaf = 15;
// The find and fd commands below spell out these same five endings by hand, so a change here must
// be made there too.
constexpr const char* kMasks = "*.tmp,*.bak,*.chk,*.old,*.usr";

// Names that match now and then in any case, and near misses that the masks must refuse.
void makeTree(const fs::path& root) {
    const char* hits[] = {".tmp", ".BAK", ".Chk", ".old", ".USR"};
    const char* misses[] = {".txt", ".tmpx", ".c", ".h", ".dat", "tmp", ".bak.gz", ".o"};
    std::size_t file = 0;
    for (int t = 0; t < kTop; ++t)
        for (int m = 0; m < kMiddle; ++m)
            for (int l = 0; l < kLeaves; ++l) {
                const fs::path folder = root / ("top" + std::to_string(t)) /
                                        ("mid" + std::to_string(m)) / ("leaf" + std::to_string(l));
                fs::create_directories(folder);
                for (int f = 0; f < kFilesPerLeaf; ++f, ++file) {
                    // Every hundredth file hits, 3,000 in all. file / 100 % 5 rotates the hit
                    // endings: file 0 gets .tmp, file 100 .BAK and file 500 .tmp again. Every
                    // other file takes misses[file % 8], so file 5 becomes file5tmp.
                    const bool hit = file % 100 == 0;
                    std::string name = "file";
                    name += std::to_string(file);
                    name += hit ? hits[file / 100 % 5] : misses[file % 8];
                    std::ofstream out(folder / name);
                    if (hit)
                        out << "scratch";
                }
            }
    // The marker is written only after every file exists and holds the file count. A build that
    // stops early leaves no marker, and the next start removes the folder and builds it again.
    std::ofstream(root / ".complete") << file << '\n';
}

double seconds(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs a shell command and counts the lines it prints.
long linesOf(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        std::fprintf(stderr, "cannot run %s\n", command.c_str());
        std::exit(2);
    }
    long lines = 0;
    char buffer[65536];
    std::size_t got;
    // Each match is one output line, so newlines are counted chunk by chunk without keeping the
    // output; pclose then waits for the command to end.
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        lines += std::count(buffer, buffer + got, '\n');
    pclose(pipe);
    return lines;
}

// Upper middle of a sorted copy: 7 runs take index 3 and 4 runs take index 2. The vector must not
// be empty, which runs >= 1 ensures.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <tree-folder> [runs]\n", argv[0]);
        return 2;
    }
    const fs::path root = fs::absolute(argv[1]);
    // atoi gives 0 for text that is not a number, so the count is clamped to at least 1; it is 7
    // when not given.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    if (!fs::exists(root / ".complete")) {
        std::fprintf(stderr, "making the tree in %s ...\n", root.c_str());
        fs::remove_all(root);
        makeTree(root);
    }

    long ourMatches = 0;
    // A fresh scan each run, so nothing found before carries over; the count is read from its file
    // list after Execute returns.
    auto ours = [&] {
        velm::tools::TFilesScan scan;
        scan.ScanOptions = velm::tools::TScanOptions::soSpecifiedDir;
        scan.ScanDir = root.string();
        scan.FileMask = kMasks;
        scan.ProcessMsg = false;
        scan.Execute();
        ourMatches = static_cast<long>(scan.FilesList().Count());
    };
    std::string quoted = "'";
    quoted += root.string();
    quoted += "'";
    const std::string findCommand = "find " + quoted +
                                    " \\( -iname '*.tmp' -o -iname '*.bak' -o -iname '*.chk'"
                                    " -o -iname '*.old' -o -iname '*.usr' \\) 2>/dev/null";
    // -u also searches hidden and ignored files and -i ignores case. The $ anchor refuses endings
    // such as .tmpx and .bak.gz, as the masks do.
    const std::string fdCommand =
        "fdfind -u -i '\\.(tmp|bak|chk|old|usr)$' " + quoted + " 2>/dev/null";
    long findMatches = 0, fdMatches = 0;
    auto find = [&] {
        findMatches = linesOf(findCommand);
    };
    auto fd = [&] {
        fdMatches = linesOf(fdCommand);
    };

    ours(), find(), fd(); // warm the cache
    std::vector<double> ourTimes, findTimes, fdTimes;
    for (int i = 0; i < runs; ++i) {
        ourTimes.push_back(seconds(ours));
        findTimes.push_back(seconds(find));
        fdTimes.push_back(seconds(fd));
    }
    // Each lambda overwrites its count, so this compares what the last timed run of each tool
    // found.
    if (ourMatches != findMatches || ourMatches != fdMatches) {
        std::fprintf(stderr, "the tools disagree: ours %ld, find %ld, fd %ld\n", ourMatches,
                     findMatches, fdMatches);
        return 1;
    }
    const long files = kTop * kMiddle * kLeaves * kFilesPerLeaf;
    // Leaves plus middle plus top folders: 20,000 + 400 + 20 = 20,420, with the root itself not
    // counted.
    const long folders = kTop * kMiddle * kLeaves + kTop * kMiddle + kTop;
    const double us = median(ourTimes);
    for (const auto& [name, tool, theirs] : {std::tuple{"cleaner-find", "find", median(findTimes)},
                                             std::tuple{"cleaner-fd", "fdfind", median(fdTimes)}}) {
        std::printf("BENCH %s ours=%.4fs peer=%s:%.4fs ratio=%.3f files=%ld folders=%ld "
                    "matches=%ld runs=%d\n",
                    name, us, tool, theirs, us / theirs, files, folders, ourMatches, runs);
    }
    return 0;
}
