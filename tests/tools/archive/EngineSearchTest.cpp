// Where the engine libraries are looked for: DLLDirectory, then the program's folder, then the
// loader's search path. Each case lays out a program (ArchiveEngineProbe.cpp) and stand-in
// engines in a scratch folder and runs the program, whose folder is then the program's folder.

#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace velm::tools {
namespace {

namespace fs = std::filesystem;

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

std::string outputOf(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "cannot run " + command;
    char buffer[4096];
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, count);
    const int status = pclose(pipe);
    if (status != 0)
        output += "exit status " + std::to_string(status);
    return output;
}

TEST(EngineSearchTest, DLLDirectoryThenProgramFolderThenLoaderPath) {
    struct Case {
        const char* name;
        bool inDllDirectory;
        bool inProgramFolder;
        bool onLoaderPath;
        const char* expected; // the folder the engine was loaded from, or the message shown
    };
    const Case cases[] = {
        {"DLLDirectory first", true, true, true, "dlls"},
        {"then the program's folder", false, true, true, "program"},
        {"then the loader's search path", false, false, true, "system"},
        {"nowhere", false, false, false, nullptr},
    };
    const fs::path fake = fs::path(VELM_FAKE_ENGINES) / "ZIPENG.DLL";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempTree tree;
        const fs::path program = tree.folder("program") + "/archive_engine_probe";
        fs::copy_file(VELM_ENGINE_PROBE, program);
        fs::permissions(program, fs::perms::owner_all);
        const std::string dlls = tree.folder("dlls");
        const std::string system = tree.folder("system");
        if (c.inDllDirectory)
            fs::copy_file(fake, dlls + "/ZIPENG.DLL");
        if (c.inProgramFolder)
            fs::copy_file(fake, program.parent_path() / "ZIPENG.DLL");
        if (c.onLoaderPath)
            fs::copy_file(fake, system + "/ZIPENG.DLL");

        const std::string output = outputOf("LD_LIBRARY_PATH=" + quoted(system) + " " +
                                            quoted(program.string()) + " " + quoted(dlls));

        EXPECT_EQ(output, c.expected ? "engine " + tree.path(c.expected) + "/ZIPENG.DLL\n"
                                     : "message ZIPENG.DLL not found\n");
    }
}

} // namespace
} // namespace velm::tools
