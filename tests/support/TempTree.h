#pragma once
// A scratch folder tree for tests of folder walks, removed with everything in it.

#include "support/OrdinaryUser.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <stdlib.h>

namespace velm::test {

class TempTree {
public:
    TempTree() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velm-clean-XXXXXX");
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a scratch folder");
        root_ = pattern;
        // Readable by the ordinary user that AsOrdinaryUser becomes.
        std::filesystem::permissions(root_, std::filesystem::perms(0755));
    }
    ~TempTree() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::string path(const std::string& relative) const { return (root_ / relative).string(); }

    // A file of `size` bytes; folders on the way are made.
    std::string file(const std::string& relative, std::size_t size = 0) const {
        const auto where = root_ / relative;
        std::filesystem::create_directories(where.parent_path());
        std::ofstream(where, std::ios::binary) << std::string(size, 'x');
        return where.string();
    }
    std::string folder(const std::string& relative) const {
        std::filesystem::create_directories(root_ / relative);
        return path(relative);
    }
    std::string link(const std::string& relative, const std::string& target) const {
        std::filesystem::create_symlink(target, root_ / relative);
        return path(relative);
    }

private:
    std::filesystem::path root_;
};

} // namespace velm::test
