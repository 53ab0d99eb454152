// startup: time from starting velm until its main window has been shown, beside a minimal
// Qt Widgets program that shows one main window (the floor). Both quit right after the first
// show; runs alternate so that both see the same machine state.
//
// usage: startup_bench <velm> <floor> [runs]

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

double runOnce(const char* program) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>(program), nullptr};
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", program);
        std::exit(2);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", program, status);
        std::exit(2);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <velm> <floor> [runs]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::max(3, std::atoi(argv[3])) : 21;
    setenv("VELM_QUIT_AFTER_SHOW", "1", 1);
    runOnce(argv[1]); // warm the file cache for both
    runOnce(argv[2]);
    std::vector<double> ours, floor;
    for (int i = 0; i < runs; ++i) {
        ours.push_back(runOnce(argv[1]));
        floor.push_back(runOnce(argv[2]));
    }
    const double o = median(ours), f = median(floor);
    std::printf("BENCH startup ours=%.4fs peer=qt-minimal-window:%.4fs ratio=%.2f runs=%d\n", o, f,
                o / f, runs);
    return 0;
}
