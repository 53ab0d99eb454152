// Runs one add through the archiver and prints what the user would be shown ("message ...")
// and the engine's messages ("engine ..."), so that a test can place this program and the
// engine libraries where the library search is to find them. The argument is DLLDirectory.

#include "tools/archive/Archiver.h"

#include <cstdio>

int main(int argc, char** argv) {
    using velm::tools::TArchiver;
    TArchiver archiver(0,
                       [](const std::string& text) { std::printf("message %s\n", text.c_str()); });
    archiver.OnMessage = [](TArchiver&, std::int32_t, const std::string& message) {
        std::printf("engine %s\n", message.c_str());
    };
    archiver.SetDLLDirectory(argc > 1 ? argv[1] : "");
    archiver.FSpecArgs = {"probe.txt"};
    archiver.SetZipFilename("probe.zip");
    archiver.AddFiles();
}
