#pragma once
// The two engine libraries, each loaded at most once in the process and shared by every
// archiver: ZIPENG.DLL adds to archives, UNZENG.DLL extracts from them.

#include "platform/SharedLibrary.h"

#include <functional>
#include <memory>
#include <string>

namespace velm::tools {

// Shows one of the archiver's messages to the user (a message box with an OK button).
using TShowMessage = std::function<void(const std::string& Text)>;

class EngineLibrary {
public:
    static EngineLibrary& zip();
    static EngineLibrary& unzip();

    // The library's file name and its two entry points.
    struct Names {
        const char* file;
        const char* execFunction;
        const char* versionFunction;
        const char* loadedMessage; // shown when tracing
    };

    bool loaded() const { return library_ != nullptr; }
    // Loads the library unless it is loaded already: from `dllDirectory` when it holds the
    // file, else from the program's folder when that does, else by its bare name from the
    // loader's search path. Reports a library not found, the load itself when `trace` is set,
    // and each missing entry point; a missing entry point leaves the library loaded.
    void load(const std::string& dllDirectory, bool trace, const TShowMessage& show);
    // Unloads the library if one is loaded.
    void free();
    // The exec entry point of the loaded library; null when not loaded or missing.
    void* exec() const { return exec_; }

private:
    explicit EngineLibrary(const Names& names) : names_(names) {}

    const Names& names_;
    std::unique_ptr<platform::SharedLibrary> library_;
    void* exec_ = nullptr;
};

} // namespace velm::tools
