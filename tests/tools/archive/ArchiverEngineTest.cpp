// Adding and extracting through stand-in engine libraries (FakeEngine.cpp): what reaches the
// engine, what the user is shown, when the libraries are loaded and freed, and how reports
// from the engine come back while it runs.

#include "tools/archive/Archiver.h"

#include "ArchiveTestSupport.h"
#include "support/ExpectError.h"
#include "support/FileContents.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace velm::tools {
namespace {

// The owner window handle every fixture archiver is built with; the engine log is expected to echo
// it back as "owner 4660".
constexpr OwnerWindowHandle kOwner = 4660;
// Folder the archiver loads its engine libraries from by default, given by the build as
// VELM_FAKE_ENGINES; the message naming the loaded library quotes ZIPENG.DLL inside it.
const std::string kFakeEngines = VELM_FAKE_ENGINES;

// Lets one test body drive either the add path or the extract path through run() and busy().
enum class Operation { Add, Extract };

class ArchiverEngineTest : public ::testing::Test {
protected:
    // Each test starts with an archiver that collects shown texts in `shown`, sends its engine log
    // to logFile, loads engines from kFakeEngines, targets the prepared archive and holds two file
    // specs. OnDirUpdate is assigned only after SetZipFilename, so the listing that assignment
    // triggers is not counted.
    ArchiverEngineTest()
        : archiver(kOwner, [this](const std::string& text) { shown.push_back(text); }) {
        // The engine libraries write their log to the file named by VELM_FAKE_ENGINE_LOG, so it
        // must be set before any engine runs.
        setenv("VELM_FAKE_ENGINE_LOG", logFile.c_str(), 1);
        archiver.SetDLLDirectory(kFakeEngines);
        archiver.SetZipFilename(archive);
        archiver.FSpecArgs = {"one.txt", "two/*.c"};
        archiver.OnDirUpdate = [this](TArchiver&) {
            ++listings;
        };
    }
    // Both libraries are freed because load state is shared by every archiver, and a library left
    // loaded would change the load and unload lines of the next test. The engine variables are
    // cleared so no test inherits a result or fault. The start folder is restored because an
    // extract can leave the process in its base folder.
    ~ArchiverEngineTest() override {
        archiver.FreeZipEngine();
        archiver.FreeUnzipEngine();
        for (const char* name :
             {"VELM_FAKE_ENGINE_LOG", "VELM_FAKE_ENGINE_RESULT", "VELM_FAKE_ENGINE_THROW"})
            unsetenv(name);
        std::filesystem::current_path(startFolder);
    }

    // Both calls are used only as statements; the result of the conditional is discarded.
    void run(Operation operation) {
        operation == Operation::Add ? archiver.AddFiles() : archiver.ExtractFiles();
    }
    bool busy(Operation operation) const {
        return operation == Operation::Add ? archiver.AddBusy() : archiver.ExtractBusy();
    }

    // Every line the engines wrote, in order, with the line breaks removed.
    std::vector<std::string> engineLog() const {
        std::vector<std::string> lines;
        std::istringstream in(test::fileContents(logFile));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The log without the lines describing the record.
    std::vector<std::string> engineSteps() const {
        std::vector<std::string> steps;
        for (const auto& line : engineLog()) {
            // Keeps only library, call and answer lines. Two runs can then be compared without the
            // record's owner, folder, archive, password and spec lines.
            for (const char* step : {"load ", "unload ", "call ", "answer "})
                if (line.starts_with(step))
                    steps.push_back(line);
        }
        return steps;
    }

    // Captured before the archiver exists, since members are initialized in declaration order.
    // Tests compare the engine's working folder with it, and the destructor returns to it.
    const std::filesystem::path startFolder = std::filesystem::current_path();
    // Declared before logFile and archive, because their initializers use it.
    test::TempTree tree;
    const std::string logFile = tree.path("engine.log");
    // The stand-in engines leave the archive as it is; a listing finds its one entry.
    const std::string archive = [this] {
        const std::string name = tree.path("a.zip");
        std::ofstream(name, std::ios::binary)
            << archive::test::localEntry("old.txt", "data") + archive::test::endRecord();
        return name;
    }();
    std::vector<std::string> shown;
    // Counts OnDirUpdate calls, that is, how often the archive was listed.
    int listings = 0;
    // Declared last, so logFile, archive and shown are already built when the constructor body
    // uses them.
    TArchiver archiver;
};

TEST_F(ArchiverEngineTest, AddHandsTheRecordToZipEngExecAndListsTheArchive) {
    // The engine returns the value of VELM_FAKE_ENGINE_RESULT, and EngineResult() reports it. A
    // result of 2 counts as having added something.
    setenv("VELM_FAKE_ENGINE_RESULT", "2", 1);
    archiver.SetPassword("secret");
    std::vector<std::string> events;
    // Checks that reports arrive while the add is still busy and name this archiver as sender.
    archiver.OnProgress = [&](TArchiver& sender, ProgressType type, const std::string& name,
                              std::int32_t size) {
        EXPECT_EQ(&sender, &archiver);
        EXPECT_TRUE(archiver.AddBusy());
        events.push_back(std::to_string(int(type)) + " " + name + " " + std::to_string(size));
    };
    archiver.OnMessage = [&](TArchiver&, std::int32_t code, const std::string& message) {
        events.push_back(std::to_string(code) + " " + message);
    };
    // Reset so that only listings made by this add are counted.
    listings = 0;

    archiver.AddFiles();

    // The record given to ZipEngExec carries the owner, current folder, archive, password, spec
    // count and both specs in order. The two "answer 0" lines are the callback's replies to the
    // engine's two reports.
    EXPECT_EQ(engineLog(), (std::vector<std::string>{
                               "load ZIPENG",
                               "call ZipEngExec",
                               "owner 4660",
                               "cwd " + startFolder.string(),
                               "archive " + archive,
                               "password secret",
                               "argc 2",
                               "spec one.txt",
                               "spec two/*.c",
                               "answer 0",
                               "answer 0",
                               "unload ZIPENG",
                           }));
    // The first report is a progress of type 0 for the archive. The second is a message with code
    // 3 naming the loaded library.
    EXPECT_EQ(events, (std::vector<std::string>{"0 " + archive + " 1234",
                                                "3 " + kFakeEngines + "/ZIPENG.DLL"}));
    EXPECT_EQ(archiver.EngineResult(), 2);
    // The specs are consumed by the add and left empty afterwards.
    EXPECT_TRUE(archiver.FSpecArgs.empty());
    EXPECT_FALSE(archiver.AddBusy());
    // A positive result makes the archiver list the archive once more, and EntryCount() comes from
    // that listing.
    EXPECT_EQ(listings, 1);
    EXPECT_EQ(archiver.EntryCount(), 1);
    // A successful add shows the user nothing.
    EXPECT_TRUE(shown.empty());
}

TEST_F(ArchiverEngineTest, OnlyAnAddThatAddedSomethingListsTheArchiveAgain) {
    // Results -1 and 0 must not trigger a listing; 1 and 7 trigger exactly one.
    for (const char* result : {"-1", "0", "1", "7"}) {
        setenv("VELM_FAKE_ENGINE_RESULT", result, 1);
        listings = 0;
        // Refilled on each pass because every add empties FSpecArgs.
        archiver.FSpecArgs = {"one.txt"};
        archiver.AddFiles();
        EXPECT_EQ(archiver.EngineResult(), std::atoi(result));
        EXPECT_EQ(listings, std::atoi(result) > 0 ? 1 : 0) << result;
    }
}

// A base folder that does not exist leaves the engine running in the start folder. An existing one
// becomes the current folder and stays current after the extract, which the destructor undoes.
TEST_F(ArchiverEngineTest, ExtractRunsUnzEngExecInTheBaseFolderWhenItExists) {
    setenv("VELM_FAKE_ENGINE_RESULT", "3", 1);
    const std::string base = tree.folder("out");
    struct Case {
        std::string baseDir;
        std::string folder; // where the engine runs, and the current folder afterwards
    };
    const Case cases[] = {{tree.path("missing"), startFolder.string()}, {base, base}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.baseDir);
        // Each pass starts without a log, so the whole expected log belongs to this pass alone.
        std::filesystem::remove(logFile);
        listings = 0;
        archiver.ExtrBaseDir = c.baseDir;
        // With no specs the extract still runs, with argc 0, unlike an add, which is refused when
        // there are no files.
        archiver.FSpecArgs.clear();
        archiver.ExtractFiles();
        EXPECT_EQ(engineLog(), (std::vector<std::string>{
                                   "load UNZENG",
                                   "call UnzEngExec",
                                   "owner 4660",
                                   "cwd " + c.folder,
                                   "archive " + archive,
                                   "password ",
                                   "argc 0",
                                   "answer 0",
                                   "answer 0",
                                   "unload UNZENG",
                               }));
        // The change of folder outlasts the call; the archiver does not return to the start
        // folder.
        EXPECT_EQ(std::filesystem::current_path(), c.folder);
        EXPECT_EQ(archiver.EngineResult(), 3);
        // An extract does not list the archive again, even with the positive result 3.
        EXPECT_EQ(listings, 0);
    }
}

// Checks that no text is cut short on either path: an archive path of about 1,200 characters, a
// 255-character password, and 5,000 specs, the first of them 5,000 characters long.
TEST_F(ArchiverEngineTest, TextsOfAnyLengthReachTheEngineWhole) {
    // A path of some 1,200 characters, deeper than one name may be long.
    std::string longFolder;
    // Six folders of 200 repeated letters, 'a' to 'f', each with its separator, give 6 × 201 =
    // 1,206 characters before "a.zip".
    for (int i = 0; i < 6; ++i)
        longFolder += std::string(200, char('a' + i)) + "/";
    // The archive must exist on disk, or the extract pass would be refused as having no archive.
    const std::string longArchive = tree.file(longFolder + "a.zip", 10);
    const std::string password(255, 'p');
    // 5,000 specs in all: one of 5,000 characters, then file1 to file4999.
    std::vector<std::string> specs = {std::string(5000, 's')};
    for (int i = 1; i < 5000; ++i)
        specs.push_back("file" + std::to_string(i));

    for (const auto operation : {Operation::Add, Operation::Extract}) {
        std::filesystem::remove(logFile);
        archiver.SetZipFilename(longArchive);
        archiver.SetPassword(password);
        // Reassigned for each operation because the add consumes the specs.
        archiver.FSpecArgs = specs;
        run(operation);

        std::vector<std::string> expected = {"archive " + longArchive, "password " + password,
                                             "argc 5000"};
        for (const auto& spec : specs)
            expected.push_back("spec " + spec);
        // The first four lines are load, call, owner and cwd, so the archive, password, argc and
        // spec lines start at index 4.
        auto log = engineLog();
        // Asserted first so that the slice taken below stays within the log.
        ASSERT_GE(log.size(), 4u + expected.size());
        EXPECT_EQ(std::vector<std::string>(log.begin() + 4, log.begin() + 4 + expected.size()),
                  expected);
    }
}

// Without an explicit LoadZipEngine, each add loads ZIPENG and unloads it when done. After
// LoadZipEngine the library stays loaded across adds until FreeZipEngine.
TEST_F(ArchiverEngineTest, EachAddLoadsAndFreesTheLibraryUnlessItWasLoaded) {
    archiver.AddFiles();
    // Refilled because the first add emptied the specs; the first add used the fixture's two.
    archiver.FSpecArgs = {"one.txt"};
    archiver.AddFiles();
    const std::vector<std::string> freedEachTime = {
        "load ZIPENG", "call ZipEngExec", "answer 0", "answer 0", "unload ZIPENG",
        "load ZIPENG", "call ZipEngExec", "answer 0", "answer 0", "unload ZIPENG"};
    EXPECT_EQ(engineSteps(), freedEachTime);

    std::filesystem::remove(logFile);
    // Loading here, before the adds, is what keeps them from unloading the library.
    archiver.LoadZipEngine();
    for (int i = 0; i < 2; ++i) {
        archiver.FSpecArgs = {"one.txt"};
        archiver.AddFiles();
    }
    // Load state is read from the process-wide EngineLibrary, not from the archiver.
    EXPECT_TRUE(EngineLibrary::zip().loaded());
    archiver.FreeZipEngine();
    EXPECT_FALSE(EngineLibrary::zip().loaded());
    const std::vector<std::string> keptLoaded = {"load ZIPENG", "call ZipEngExec", "answer 0",
                                                 "answer 0",    "call ZipEngExec", "answer 0",
                                                 "answer 0",    "unload ZIPENG"};
    EXPECT_EQ(engineSteps(), keptLoaded);
    EXPECT_TRUE(shown.empty());
}

TEST_F(ArchiverEngineTest, LibrariesAreSharedByEveryComponent) {
    // A second component with its own owner, used only to free the library the first one loaded.
    TArchiver other(1, [](const std::string&) {});
    archiver.LoadUnzipEngine();
    EXPECT_TRUE(EngineLibrary::unzip().loaded());
    // Freeing through another archiver unloads the library, so load state belongs to EngineLibrary
    // rather than to any one component.
    other.FreeUnzipEngine();
    EXPECT_FALSE(EngineLibrary::unzip().loaded());
}

TEST_F(ArchiverEngineTest, WhatTheUserIsShown) {
    const std::string noEngines = tree.folder("no-engines");
    // Per case: the texts shown, whether the engine entry point ran, the specs remaining and the
    // EngineResult() expected.
    struct Case {
        const char* name;
        Operation operation;
        std::function<void()> setup;
        std::vector<std::string> shown;
        bool engineCalled;
        std::size_t specsLeft;
        std::int32_t result;
    };
    // Refusals before any library loads keep the single spec. Once a library has loaded, the specs
    // are emptied even when its entry points are missing. A missing archive or a folder counts as
    // no archive for an extract.
    const Case cases[] = {
        {"no files to add",
         Operation::Add,
         [this] { archiver.FSpecArgs.clear(); },
         {"Error - no files to zip"},
         false,
         0,
         0},
        {"no archive to add to",
         Operation::Add,
         [this] { archiver.SetZipFilename(""); },
         {"Error - no zip file specified"},
         false,
         1,
         0},
        {"no archive to extract",
         Operation::Extract,
         [this] { archiver.SetZipFilename(tree.path("missing.zip")); },
         {"Error - no zip file specified"},
         false,
         1,
         0},
        {"a folder is no archive",
         Operation::Extract,
         [this] { archiver.SetZipFilename(tree.folder("folder.zip")); },
         {"Error - no zip file specified"},
         false,
         1,
         0},
        {"zip engine missing",
         Operation::Add,
         [&] { archiver.SetDLLDirectory(noEngines); },
         {"ZIPENG.DLL not found"},
         false,
         1,
         0},
        {"unzip engine missing",
         Operation::Extract,
         [&] { archiver.SetDLLDirectory(noEngines); },
         {"UNZENG.DLL not found"},
         false,
         1,
         0},
        {"zip engine traced",
         Operation::Add,
         [this] { archiver.Trace = true; },
         {"ZIP DLL Loaded"},
         true,
         0,
         1},
        {"unzip engine traced",
         Operation::Extract,
         [this] { archiver.Trace = true; },
         {"UNZ DLL Loaded"},
         true,
         0,
         1},
        {"zip engine without entry points",
         Operation::Add,
         [this] { archiver.SetDLLDirectory(VELM_EMPTY_ENGINES); },
         {"ZipEngExec function not found in ZIPENG.DLL",
          "GetZipEngVersion function not found in ZIPENG.DLL", "Fatal DLL Error: abort exception"},
         false,
         0,
         0},
        {"unzip engine without entry points",
         Operation::Extract,
         [this] { archiver.SetDLLDirectory(VELM_EMPTY_ENGINES); },
         {"UnzEngExec function not found in UNZENG.DLL",
          "GetUnzEngVersion function not found in UNZENG.DLL", "Fatal DLL Error: abort exception"},
         false,
         0,
         0},
        {"zip engine faults",
         Operation::Add,
         [] { setenv("VELM_FAKE_ENGINE_THROW", "1", 1); },
         {"Fatal DLL Error: abort exception"},
         true,
         0,
         0},
        {"unzip engine faults",
         Operation::Extract,
         [] { setenv("VELM_FAKE_ENGINE_THROW", "1", 1); },
         {"Fatal DLL Error: abort exception"},
         true,
         0,
         0},
    };
    // Every pass restores the fixture settings and clears the log and shown texts, then the case's
    // setup changes one thing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A traced run returns 1 and reports it. Cases where the engine is not called or faults
        // expect EngineResult() 0 instead.
        setenv("VELM_FAKE_ENGINE_RESULT", "1", 1);
        archiver.SetZipFilename(archive);
        archiver.FSpecArgs = {"one.txt"};
        archiver.Trace = false;
        archiver.SetDLLDirectory(kFakeEngines);
        std::filesystem::remove(logFile);
        shown.clear();
        c.setup();

        run(c.operation);

        EXPECT_EQ(shown, c.shown);
        const auto log = engineLog();
        // A call is detected by either entry point's call line in the log, and must agree with
        // EngineCalled().
        EXPECT_EQ(std::find(log.begin(), log.end(), "call ZipEngExec") != log.end() ||
                      std::find(log.begin(), log.end(), "call UnzEngExec") != log.end(),
                  c.engineCalled);
        EXPECT_EQ(archiver.EngineCalled(), c.engineCalled);
        EXPECT_EQ(archiver.FSpecArgs.size(), c.specsLeft);
        EXPECT_EQ(archiver.EngineResult(), c.result);
        // No case, including faults, leaves the operation marked busy.
        EXPECT_FALSE(busy(c.operation));
        // No library stays loaded after any case, whether the load failed, the entry points were
        // missing or the engine faulted.
        EXPECT_FALSE(EngineLibrary::zip().loaded() || EngineLibrary::unzip().loaded());
        // Only the fault cases set this, and it is cleared here so later cases do not inherit it.
        unsetenv("VELM_FAKE_ENGINE_THROW");
    }
}

// A nested call from a progress handler while the operation is busy does nothing. Progress fires
// once and the log holds a single call line.
TEST_F(ArchiverEngineTest, AnOperationDoesNotStartAgainFromItsOwnHandler) {
    for (const auto operation : {Operation::Add, Operation::Extract}) {
        std::filesystem::remove(logFile);
        archiver.FSpecArgs = {"one.txt"};
        int progress = 0;
        archiver.OnProgress = [&](TArchiver&, ProgressType, const std::string&, std::int32_t) {
            ++progress;
            EXPECT_TRUE(busy(operation));
            // New specs are given so the nested call would have files to work on if it were not
            // ignored.
            archiver.FSpecArgs = {"again.txt"};
            run(operation);
        };
        run(operation);
        EXPECT_EQ(progress, 1);
        EXPECT_FALSE(busy(operation));
        const auto steps = engineSteps();
        EXPECT_EQ(std::count_if(steps.begin(), steps.end(),
                                [](const auto& s) { return s.starts_with("call "); }),
                  1);
    }
}

// The flag is cleared when the add starts. Setting it in a handler makes the callback answer -1 to
// that report and to every later one, and the flag is cleared again when the add ends.
TEST_F(ArchiverEngineTest, CancelRequestedAnswersStopUntilTheOperationEnds) {
    archiver.CancelRequested = true; // from before: cleared when the add starts
    std::vector<bool> seen;
    archiver.OnProgress = [&](TArchiver&, ProgressType, const std::string&, std::int32_t) {
        // Records the flag on entry; {false} shows the earlier true was cleared at the start.
        seen.push_back(archiver.CancelRequested);
        archiver.CancelRequested = true;
    };
    int messages = 0;
    archiver.OnMessage = [&](TArchiver&, std::int32_t, const std::string&) {
        ++messages;
    };
    archiver.AddFiles();
    EXPECT_EQ(seen, std::vector<bool>{false});
    // The second report still reaches OnMessage after the cancel; only the answer changes.
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(engineSteps(), (std::vector<std::string>{"load ZIPENG", "call ZipEngExec",
                                                       "answer -1", "answer -1", "unload ZIPENG"}));
    EXPECT_FALSE(archiver.CancelRequested);
}

// An exception from a handler makes the callback answer -1 to that report and every later one, and
// later events are not raised. AddFiles rethrows it only after the library is unloaded, busy is
// cleared and the specs are emptied.
TEST_F(ArchiverEngineTest, AHandlersErrorStopsTheEngineAndIsRaisedAfterTheCleanUp) {
    setenv("VELM_FAKE_ENGINE_RESULT", "1", 1);
    listings = 0;
    archiver.OnProgress = [](TArchiver&, ProgressType, const std::string&, std::int32_t) {
        throw std::runtime_error("handler failed");
    };
    int messages = 0;
    archiver.OnMessage = [&](TArchiver&, std::int32_t, const std::string&) {
        ++messages;
    };

    test::expectError<std::runtime_error>([&] { archiver.AddFiles(); }, "handler failed");

    // The message report that follows the failure is not passed to OnMessage.
    EXPECT_EQ(messages, 0);
    EXPECT_EQ(engineSteps(), (std::vector<std::string>{"load ZIPENG", "call ZipEngExec",
                                                       "answer -1", "answer -1", "unload ZIPENG"}));
    EXPECT_FALSE(archiver.AddBusy());
    EXPECT_TRUE(archiver.FSpecArgs.empty());
    // No listing follows, although the engine was set to return 1.
    EXPECT_EQ(listings, 0);
    // The next operation starts clean.
    archiver.OnProgress = nullptr;
    archiver.FSpecArgs = {"one.txt"};
    archiver.AddFiles();
    EXPECT_EQ(messages, 1);
}

} // namespace
} // namespace velm::tools
