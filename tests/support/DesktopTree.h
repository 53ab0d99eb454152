#pragma once
// A desktop on scratch files: its own data and settings folders (as XdgDirs), a PATH folder of
// its own, and programs there that record how they were started, so that lookups and starts
// are tested on real files without the user's desktop getting in.

#include "platform/ProgramStart.h"
#include "support/TempTree.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace velm::test {

class DesktopTree {
public:
    DesktopTree() {
        for (const char* folder : {"program", "current", "bin", "records"})
            tree_.folder(folder);
        search.programFolder = tree_.root() / "program";
        search.currentFolder = tree_.root() / "current";
        search.path = (tree_.root() / "bin").string();
        search.xdg.dataHome = tree_.root() / "home/data";
        search.xdg.dataDirs = {tree_.root() / "system/data"};
        search.xdg.configHome = tree_.root() / "home/config";
        search.xdg.configDirs = {tree_.root() / "system/config"};
    }

    std::filesystem::path root() const { return tree_.root(); }

    // A file under the tree with the text; folders on the way are made.
    std::filesystem::path write(const std::string& relative, const std::string& text,
                                std::filesystem::perms perms = std::filesystem::perms(0644)) const {
        const std::filesystem::path file = tree_.root() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        std::filesystem::permissions(file, perms);
        return file;
    }

    // A desktop entry in the user's applications folder ("home/data/applications/<id path>").
    std::filesystem::path userEntry(const std::string& relative, const std::string& keys) const {
        return write("home/data/applications/" + relative, "[Desktop Entry]\n" + keys);
    }
    std::filesystem::path systemEntry(const std::string& relative, const std::string& keys) const {
        return write("system/data/applications/" + relative, "[Desktop Entry]\n" + keys);
    }

    // A program (in the PATH folder unless a path under the tree is given) that writes its
    // working folder and then each argument, one a line, into records/<its file name>.
    std::filesystem::path recorder(const std::string& relative) const {
        const std::string where = relative.find('/') == std::string::npos ? "bin/" : "";
        const std::string records = (tree_.root() / "records").string();
        return write(where + relative,
                     "#!/bin/sh\nout='" + records +
                         "'/\"$(basename \"$0\")\"\n"
                         "{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$out.part\""
                         " && mv \"$out.part\" \"$out\"\n",
                     std::filesystem::perms(0755));
    }

    // What the recorder of that name wrote (working folder first), waited for since it runs
    // detached; empty when it did not run within ten seconds. The record is removed, so the
    // program can be started again.
    std::vector<std::string> waitForRecord(const std::string& program) const {
        const std::filesystem::path file = tree_.root() / "records" / program;
        for (int i = 0; i < 2000 && !std::filesystem::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        in.close();
        std::filesystem::remove(file);
        return lines;
    }

    // The programs that have written a record and not been waited for.
    std::vector<std::string> records() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(tree_.root() / "records"))
            names.push_back(entry.path().filename().string());
        return names;
    }

    platform::ProgramSearch search;

private:
    TempTree tree_;
};

} // namespace velm::test
