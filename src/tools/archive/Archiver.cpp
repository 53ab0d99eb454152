#include "tools/archive/Archiver.h"

#include "tools/archive/EngineRecordFill.h"
#include "tools/archive/EngineTexts.h"

#include <filesystem>
#include <stdexcept>
#include <utility>

namespace velm::tools {

namespace {

constexpr const char* kEngineFault = "Fatal DLL Error: abort exception";

// Holds a busy flag for one add or extract and clears it, with CancelRequested, however the
// operation ends.
class BusyScope {
public:
    BusyScope(bool& busy, bool& cancelRequested) : busy_(busy), cancelRequested_(cancelRequested) {
        busy_ = true;
        cancelRequested_ = false;
    }
    ~BusyScope() {
        cancelRequested_ = false;
        busy_ = false;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& busy_;
    bool& cancelRequested_;
};

// Loads an engine for one operation unless it is loaded already, and then frees it again
// once the operation is over.
class EngineUse {
public:
    EngineUse(EngineLibrary& library, const std::string& dllDirectory, bool trace,
              const TShowMessage& show)
        : library_(library), loadedHere_(!library.loaded()) {
        if (loadedHere_)
            library_.load(dllDirectory, trace, show);
    }
    ~EngineUse() {
        if (loadedHere_)
            library_.free();
    }
    EngineUse(const EngineUse&) = delete;
    EngineUse& operator=(const EngineUse&) = delete;

private:
    EngineLibrary& library_;
    bool loadedHere_;
};

bool isFile(const std::string& name) {
    std::error_code ec;
    return std::filesystem::is_regular_file(name, ec);
}

// The engine extracts into the current folder. A folder that exists but cannot be entered
// would send the files elsewhere, so that stops the extraction.
void enterFolder(const std::string& folder) {
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec))
        return;
    std::filesystem::current_path(folder, ec);
    if (ec)
        throw std::runtime_error("Cannot change to folder " + folder + ": " + ec.message());
}

} // namespace

TArchiver::TArchiver(OwnerWindowHandle ownerWindow, TShowMessage showMessage)
    : ownerWindow_(ownerWindow), showMessage_(std::move(showMessage)),
      zipRecord_(std::make_unique<ZipEngParams>()), unzipRecord_(std::make_unique<UnzEngParams>()) {
    if (!showMessage_)
        throw std::invalid_argument("TArchiver needs a way to show its messages");
}

// The libraries stay loaded: they belong to the process, not to one component.
TArchiver::~TArchiver() = default;

void TArchiver::SetZipFilename(const std::string& value) {
    zipFilename_ = value;
    ReadDirectory();
}

void TArchiver::SetPassword(const std::string& value) {
    if (value.size() > kMaxPasswordLength)
        throw std::length_error("The password is longer than " +
                                std::to_string(kMaxPasswordLength) + " characters");
    password_ = value;
}

void TArchiver::SetDLLDirectory(const std::string& value) {
    if (value == dllDirectory_)
        return;
    std::string folder = value;
    if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    dllDirectory_ = std::move(folder);
}

void TArchiver::AddFiles() {
    engineResult_ = 0;
    engineCalled_ = false;
    if (FSpecArgs.empty()) {
        showMessage_("Error - no files to zip");
        return;
    }
    if (zipFilename_.empty()) {
        showMessage_("Error - no zip file specified");
        return;
    }
    if (addBusy_)
        return;
    runEngine(addBusy_, EngineLibrary::zip(), {}, [this](const EngineTexts& texts, void* exec) {
        FillZipRecord(*this, texts, *zipRecord_);
        return reinterpret_cast<ZipEngExecProc>(exec)(zipRecord_.get());
    });
    rethrowHandlerError();
    if (engineResult_ > 0)
        ReadDirectory();
}

void TArchiver::ExtractFiles() {
    engineResult_ = 0;
    engineCalled_ = false;
    if (!isFile(zipFilename_)) {
        showMessage_("Error - no zip file specified");
        return;
    }
    if (extractBusy_)
        return;
    runEngine(
        extractBusy_, EngineLibrary::unzip(), [this] { enterFolder(ExtrBaseDir); },
        [this](const EngineTexts& texts, void* exec) {
            FillUnzipRecord(*this, texts, *unzipRecord_);
            return reinterpret_cast<UnzEngExecProc>(exec)(unzipRecord_.get());
        });
    rethrowHandlerError();
}

void TArchiver::runEngine(bool& busy, EngineLibrary& library, const std::function<void()>& prepare,
                          const EngineCall& call) {
    const BusyScope busyScope(busy, CancelRequested);
    const EngineUse engine(library, dllDirectory_, Trace, showMessage_);
    if (!library.loaded())
        return;
    if (prepare)
        prepare();
    handlerError_ = nullptr;
    {
        const EngineTexts texts(zipFilename_, password_, FSpecArgs);
        // A library without its exec entry point fails the call as a faulting engine would.
        if (!library.exec()) {
            showMessage_(kEngineFault);
        } else {
            engineCalled_ = true;
            try {
                engineResult_ = call(texts, library.exec());
            } catch (...) {
                // The callback keeps handler errors from the engine, so this is the engine's.
                showMessage_(kEngineFault);
            }
        }
    }
    FSpecArgs.clear();
}

void TArchiver::rethrowHandlerError() {
    if (auto error = std::exchange(handlerError_, nullptr))
        std::rethrow_exception(error);
}

void TArchiver::LoadZipEngine() {
    EngineLibrary::zip().load(dllDirectory_, Trace, showMessage_);
}

void TArchiver::LoadUnzipEngine() {
    EngineLibrary::unzip().load(dllDirectory_, Trace, showMessage_);
}

void TArchiver::FreeZipEngine() {
    EngineLibrary::zip().free();
}

void TArchiver::FreeUnzipEngine() {
    EngineLibrary::unzip().free();
}

} // namespace velm::tools
