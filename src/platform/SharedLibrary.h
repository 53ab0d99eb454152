#pragma once
// A shared library loaded at run time (dlopen), unloaded when the object goes.

#include <string>

namespace velm::platform {

class SharedLibrary {
public:
    // Loads `file`: a name with a slash as the path it is, a bare name from the dynamic
    // loader's search path (LD_LIBRARY_PATH, the program's run path, the system's library
    // folders). Symbols are bound at once, so a library missing one of its own dependencies
    // does not load rather than failing later in a call. Check loaded() afterwards.
    explicit SharedLibrary(const std::string& file);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    // Why the library did not load, as the loader says it; empty once loaded.
    const std::string& loadError() const { return loadError_; }
    // The address of an exported symbol, or null when the library has none of that name.
    void* symbol(const char* name) const;

private:
    void* handle_ = nullptr;
    std::string loadError_;
};

} // namespace velm::platform
