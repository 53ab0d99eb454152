/*
 * Holds one dlopen handle, closed in the destructor; a failed load keeps the loader's text, and
 * every symbol lookup then gives null.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace velm::platform {

SharedLibrary::SharedLibrary(const std::string& file)
    : handle_(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) {
        const char* reason = dlerror();
        loadError_ = reason ? reason : file + ": cannot be loaded";
    }
}

SharedLibrary::~SharedLibrary() {
    if (handle_)
        dlclose(handle_);
}

void* SharedLibrary::symbol(const char* name) const {
    return handle_ ? dlsym(handle_, name) : nullptr;
}

} // namespace velm::platform
