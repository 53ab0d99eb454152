// The self-extractor stub VELMSFX.BIN as users meet it: archives written by our engine, zip
// and 7z, turned into programs by the archiver, run with their answers piped in one per line,
// and the extracted tree compared byte for byte with what was archived.

#include "EngineTestSupport.h"

#include <sys/wait.h>

#include <algorithm>
#include <functional>

namespace velm::engines::test {
namespace {

namespace fs = std::filesystem;
using Tree = std::map<std::string, std::string>;
using tools::OvrOpts;
using tools::SFXOpts;
using tools::SFXOptsEnum;

constexpr std::int64_t kFileTime = 1600000000; // even: DOS times keep 2-second steps

// status is the program's exit code, or -1 when popen failed or the shell did not exit normally.
struct ProgramRun {
    int status = -1;
    std::string output; // standard output and error together
};

// The scratch tree holds the files to archive in "src", the archive, the program, the folder
// "run" it runs in and "outside", where an escaping entry would land.
class SelfExtractingProgramTest : public EngineTest {
protected:
    // Both folders exist from the start, so run() can cd into "run" and expectNothingOutside
    // always finds "outside" present and can require it empty.
    SelfExtractingProgramTest() {
        fs::create_directories(path("run"));
        fs::create_directories(path("outside"));
    }

    // Four files: a short text, 70000 bytes of noise that will not compress, 5000 lines cycling
    // through 50 numbers that compress well, and a script marked 0755 so kept permission bits can
    // be checked.
    void writeSources() {
        writeFile(path("src/a.txt"), "alpha\n");
        writeFile(path("src/sub/noise.bin"), noise(70000));
        std::string text;
        for (int line = 0; line < 5000; ++line)
            text += "line " + std::to_string(line % 50) + " of a repetitive text\n";
        writeFile(path("src/sub/deeper/text.txt"), text);
        writeFile(path("src/run.sh"), "#!/bin/sh\n");
        fs::permissions(path("src/run.sh"), fs::perms(0755));
        // Times are set only after every file is written, since writing a file would change its
        // time again.
        for (const char* file : {"a.txt", "sub/noise.bin", "sub/deeper/text.txt", "run.sh"})
            setTime(path(std::string("src/") + file), kFileTime);
    }

    // `in.zip` turned into `in.exe` through the archiver, with the built stub.
    std::string makeProgram(const std::function<void(TArchiver&)>& settings = {}) {
        // Every self-extractor setting is reset before `settings` runs, so a test's callback only
        // changes what that test is about.
        archiver.SetZipFilename(path("in.zip"));
        archiver.SFXPath = VELM_SFX_STUB;
        archiver.SFXCaption = "Test archive";
        archiver.SFXDefaultDir = "";
        archiver.SFXCommandLine = "";
        archiver.SFXOptions = {};
        archiver.SFXOverWriteMode = OvrOpts::OvrConfirm;
        if (settings)
            settings(archiver);
        EXPECT_EQ(archiver.ZipToSelfExtractor(), 0) << ::testing::PrintToString(shown);
        // The name the archiver now reports is the program's; it gets the executable bits so run()
        // can start it through the shell.
        fs::permissions(archiver.ZipFilename(), fs::perms(0755));
        return archiver.ZipFilename();
    }

    // Runs the program in "run" with `answers` on a pipe, or with /dev/null for nobody to
    // ask.
    ProgramRun run(const std::string& program, const std::optional<std::string>& answers) {
        // Without answers, standard input is /dev/null; with answers, they go to a file and reach
        // the program through cat, so its input is a pipe rather than a file, e.g. "cd '<run>' &&
        // cat <'<answers>' | '<program>' 2>&1".
        std::string input = "</dev/null";
        if (answers) {
            writeFile(path("answers.txt"), *answers);
            input = "<'" + path("answers.txt") + "'";
        }
        const std::string command = "cd '" + path("run") + "' && " +
                                    (answers ? "cat " + input + " | " : "") + "'" + program + "' " +
                                    (answers ? "" : input) + " 2>&1";
        ProgramRun result;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return result;
        char buffer[4096];
        // fread returns 0 at end of output, which ends the loop; the 2>&1 in the command puts
        // error messages in the same stream.
        while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
            result.output.append(buffer, got);
        const int status = ::pclose(pipe);
        // A program killed by a signal is reported as -1, the same value as a failed popen.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    // An entry that escaped would land in "outside", so it must stay empty; any name in "run"
    // containing ".velmsfx" is taken as a leftover temporary file.
    void expectNothingOutside() {
        EXPECT_TRUE(treeOf(path("outside")).empty());
        // No temporary file left anywhere.
        for (const auto& [name, contents] : treeOf(path("run")))
            EXPECT_EQ(name.find(".velmsfx"), std::string::npos) << name;
    }
};

// One way of writing in.zip, used as the parameter of the writer tests.
struct Writer {
    const char* name;
    std::string command; // run in "src"; empty: our engine through the archiver
    std::string password;
    bool keepsMode; // stores the Unix permission bits
};

class SelfExtractingProgramWriterTest : public SelfExtractingProgramTest,
                                        public ::testing::WithParamInterface<Writer> {};

// The first field names each test; the shell commands run inside "src" and write ../in.zip, next
// to "src". 7z's AES archives keep no Unix mode, so their permission check is skipped.
INSTANTIATE_TEST_SUITE_P(
    Writers, SelfExtractingProgramWriterTest,
    ::testing::Values(Writer{"Engine", "", "", true}, Writer{"EngineAes256", "", "secret", true},
                      Writer{"Zip", "zip -qr ../in.zip .", "", true},
                      Writer{"ZipStored", "zip -qr0 ../in.zip .", "", true},
                      Writer{"ZipPkware", "zip -qr -P secret ../in.zip .", "secret", true},
                      Writer{"SevenZipAes256", "7z a -tzip -mem=AES256 -psecret ../in.zip .",
                             "secret", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The same tree goes through every writer, with or without encryption, and must come back
// unchanged.
TEST_P(SelfExtractingProgramWriterTest, ExtractsTheTreeByteForByte) {
    const Writer& writer = GetParam();
    writeSources();
    // An empty command means our engine writes the archive: directory names kept, recursion on,
    // level 9, encrypted only when the writer has a password; the four files of writeSources are
    // expected.
    if (writer.command.empty()) {
        AddOpts options{AddOptsEnum::AddDirNames, AddOptsEnum::AddRecurseDirs};
        if (!writer.password.empty())
            options.include(AddOptsEnum::AddEncrypt);
        ASSERT_EQ(add("in.zip", "src", {"*"}, options, 9, writer.password), 4);
    } else {
        ASSERT_EQ(shell("cd '" + path("src") + "' && " + writer.command), 0);
    }
    // The default folder has two levels, neither existing in "run" beforehand, so the program must
    // create both.
    const std::string program =
        makeProgram([](TArchiver& a) { a.SFXDefaultDir = "unpacked/here"; });

    // The folder's default, the overwrite mode's default, the password if any.
    const ProgramRun result = run(program, "\n\n" + writer.password + "\n");
    EXPECT_EQ(result.status, 0) << result.output;
    // The output starts with the caption set in makeProgram.
    EXPECT_TRUE(result.output.starts_with("Test archive\n")) << result.output;
    EXPECT_NE(result.output.find("entries extracted into unpacked/here"), std::string::npos)
        << result.output;
    EXPECT_EQ(treeOf(path("run/unpacked/here")), treeOf(path("src")));
    // One file's time stands for all; it survives exactly because kFileTime is even.
    EXPECT_EQ(modificationTime(path("run/unpacked/here/sub/noise.bin")), kFileTime);
    if (writer.keepsMode) {
        EXPECT_EQ(fs::status(path("run/unpacked/here/run.sh")).permissions(), fs::perms(0755));
    }
    expectNothingOutside();
}

// makeProgram leaves SFXDefaultDir empty, so accepting the default extracts into the working
// folder "run", which the program reports as ".".
TEST_F(SelfExtractingProgramTest, ExtractsIntoTheCurrentFolderWithoutADefault) {
    writeFile(path("src/a.txt"), "alpha");
    ASSERT_EQ(shell("cd '" + path("src") + "' && zip -q ../in.zip a.txt"), 0);
    const ProgramRun result = run(makeProgram(), "\n\n");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(treeOf(path("run")), (Tree{{"a.txt", "alpha"}}));
    EXPECT_NE(result.output.find("1 of 1 entries extracted into ."), std::string::npos)
        << result.output;
}

// With SFXAskFiles the program lists the entries numbered from 1 and asks which to extract; the
// overwrite question is hidden, so the first answer line is only the folder's.
TEST_F(SelfExtractingProgramTest, AskFilesExtractsTheChosenEntries) {
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"})
        writeFile(path(std::string("src/") + name), name);
    ASSERT_EQ(shell("cd '" + path("src") + "' && zip -q ../in.zip a.txt b.txt c.txt d.txt e.txt"),
              0);
    const std::string program = makeProgram([](TArchiver& a) {
        a.SFXOptions = SFXOpts{SFXOptsEnum::SFXAskFiles, SFXOptsEnum::SFXHideOverWriteBox};
        a.SFXDefaultDir = "out";
    });

    // A wrong answer is asked again.
    const ProgramRun result = run(program, "\n7\n2, 4-5\n");
    EXPECT_EQ(result.status, 0) << result.output;
    // Each listed entry is its number right-aligned in four columns, two spaces, then its name.
    EXPECT_NE(result.output.find("   2  b.txt\n"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("Answer with numbers from 1 to 5"), std::string::npos);
    EXPECT_EQ(treeOf(path("run/out")),
              (Tree{{"b.txt", "b.txt"}, {"d.txt", "d.txt"}, {"e.txt", "e.txt"}}));
    // The count is of the three chosen entries, not the five in the archive.
    EXPECT_NE(result.output.find("3 of 3 entries extracted"), std::string::npos);
}

// One overwrite case; hideQuestion hides the overwrite-mode question, and expected lists only a
// and b, since c is added by the test.
struct Overwriting {
    const char* name;
    OvrOpts mode;
    bool hideQuestion;
    std::optional<std::string> answers; // after the folder's; nullopt: nobody to ask
    Tree expected;
};

class SelfExtractingProgramOverwriteTest : public SelfExtractingProgramTest,
                                           public ::testing::WithParamInterface<Overwriting> {};

// AlwaysChosen shows that the answer to the question ("a") wins over the archiver's OvrNever.
// ConfirmYesNo keeps the default mode with an empty line, then answers y for a and n for b. In
// ConfirmAll and ConfirmNone, the first confirmation's answer covers every later file.
INSTANTIATE_TEST_SUITE_P(
    Modes, SelfExtractingProgramOverwriteTest,
    ::testing::Values(
        Overwriting{"AlwaysUnasked", OvrOpts::OvrAlways, true, "", {{"a", "new"}, {"b", "new"}}},
        Overwriting{"NeverUnasked", OvrOpts::OvrNever, true, "", {{"a", "old"}, {"b", "old"}}},
        Overwriting{"AlwaysChosen", OvrOpts::OvrNever, false, "a\n", {{"a", "new"}, {"b", "new"}}},
        Overwriting{
            "ConfirmYesNo", OvrOpts::OvrConfirm, false, "\ny\nn\n", {{"a", "new"}, {"b", "old"}}},
        Overwriting{"ConfirmAll", OvrOpts::OvrConfirm, true, "all\n", {{"a", "new"}, {"b", "new"}}},
        Overwriting{
            "ConfirmNone", OvrOpts::OvrConfirm, true, "none\n", {{"a", "old"}, {"b", "old"}}},
        // Nobody to confirm with: nothing is replaced, the new file still comes out.
        Overwriting{"ConfirmWithoutTerminal",
                    OvrOpts::OvrConfirm,
                    false,
                    std::nullopt,
                    {{"a", "old"}, {"b", "old"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// a and b already exist in "run" with "old"; c does not, so it is extracted in every case.
TEST_P(SelfExtractingProgramOverwriteTest, ReplacesExistingFilesAsAsked) {
    const Overwriting& overwriting = GetParam();
    for (const char* name : {"a", "b", "c"})
        writeFile(path(std::string("src/") + name), "new");
    ASSERT_EQ(shell("cd '" + path("src") + "' && zip -q ../in.zip a b c"), 0);
    writeFile(path("run/a"), "old");
    writeFile(path("run/b"), "old");
    const std::string program = makeProgram([&](TArchiver& a) {
        a.SFXOverWriteMode = overwriting.mode;
        if (overwriting.hideQuestion)
            a.SFXOptions = SFXOpts{SFXOptsEnum::SFXHideOverWriteBox};
    });

    // nullopt stays nullopt, so the program gets /dev/null; any other answers follow an empty line
    // that keeps the default folder.
    const ProgramRun result =
        run(program, overwriting.answers ? std::optional<std::string>("\n" + *overwriting.answers)
                                         : std::nullopt);
    EXPECT_EQ(result.status, 0) << result.output;
    Tree expected = overwriting.expected;
    expected["c"] = "new";
    EXPECT_EQ(treeOf(path("run")), expected) << result.output;
    if (!overwriting.answers) {
        EXPECT_NE(result.output.find("No terminal or pipe to ask through"), std::string::npos);
    }
}

// ask turns on SFXAskCmdLine, answer replies to that question, and runs says whether the command
// must have run.
struct Command {
    const char* name;
    bool ask;
    std::string answer;
    bool runs;
};

class SelfExtractingProgramCommandTest : public SelfExtractingProgramTest,
                                         public ::testing::WithParamInterface<Command> {};

// AskedDefault shows that an empty answer counts as yes.
INSTANTIATE_TEST_SUITE_P(Answers, SelfExtractingProgramCommandTest,
                         ::testing::Values(Command{"Unasked", false, "", true},
                                           Command{"AskedYes", true, "y", true},
                                           Command{"AskedDefault", true, "", true},
                                           Command{"AskedNo", true, "n", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The command uses a path relative to the working folder, so copy.txt appearing in run/out proves
// it ran inside the extraction folder.
TEST_P(SelfExtractingProgramCommandTest, RunsTheCommandLineInTheFolderAfterwards) {
    writeFile(path("src/a.txt"), "alpha");
    ASSERT_EQ(shell("cd '" + path("src") + "' && zip -q ../in.zip a.txt"), 0);
    const std::string program = makeProgram([&](TArchiver& a) {
        a.SFXDefaultDir = "out";
        a.SFXCommandLine = "cat a.txt > copy.txt";
        if (GetParam().ask)
            a.SFXOptions = SFXOpts{SFXOptsEnum::SFXAskCmdLine};
    });
    // The lines answer the folder, the overwrite mode, then the command question; Unasked gets the
    // third line too and leaves it unread.
    const ProgramRun result = run(program, "\n\n" + GetParam().answer + "\n");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(fs::exists(path("run/out/copy.txt")), GetParam().runs) << result.output;
    if (GetParam().runs) {
        EXPECT_EQ(velm::test::fileContents(path("run/out/copy.txt")), "alpha");
    }
}

// Eleven crafted entries each try a different way out of "out"; only the real folder "escape" and
// two files are expected to be written.
TEST_F(SelfExtractingProgramTest, RefusesUnsafeEntriesAndWritesNothingOutside) {
    // A link planted in the folder before, as another program could.
    fs::create_directories(path("run/out"));
    // The link points from run/out/planted two levels up to the scratch folder's "outside".
    fs::create_symlink("../../outside", path("run/out/planted"));
    writeFile(path("in.zip"), craftedZip({{"../outside/up.txt", "escaped"},
                                          {"sub/../../../outside/up2.txt", "escaped"},
                                          {path("outside/absolute.txt"), "escaped"},
                                          {"\\\\server\\share\\unc.txt", "escaped"},
                                          {"C:\\drive.txt", "escaped"},
                                          {"escape", "../../outside", 0120777},
                                          {"escape/through.txt", "escaped"},
                                          {"planted/through.txt", "escaped"},
                                          {"kernel.txt", std::string(10000, 'k')},
                                          {"copy.txt", "", 0100644, 8},
                                          {"fine.txt", "fine"}}));
    const ProgramRun result =
        run(makeProgram([](TArchiver& a) { a.SFXDefaultDir = "out"; }), "\n\n");

    // Exit status 1 means the archive was read but some entries failed; damaged programs give 2
    // instead.
    EXPECT_EQ(result.status, 1);
    // The symlink entry "escape" is refused, so the later "escape/through.txt" creates "escape" as
    // a real folder inside "out"; the planted link stays a link, and nothing is written through
    // it.
    EXPECT_EQ(treeOf(path("run/out")), (Tree{{"escape/", ""},
                                             {"escape/through.txt", "escaped"},
                                             {"fine.txt", "fine"},
                                             {"planted", "-> ../../outside"}}));
    expectNothingOutside();
    // The second path and the absolute path are not matched by message; they only count among the
    // 9 failures, 2 of 11 extracted.
    for (const char* message : {"../outside/up.txt: refused, its path leads out of the folder",
                                "\\\\server\\share\\unc.txt: refused, it names a network share",
                                "C:\\drive.txt: refused, it names a drive",
                                "escape: refused, symbolic links are not created",
                                "planted/through.txt: refused, planted is a link or a file",
                                "kernel.txt: refused, its data overlap another entry's",
                                "copy.txt: refused, its data overlap another entry's",
                                "2 of 11 entries extracted into out, 9 failed"})
        EXPECT_NE(result.output.find(message), std::string::npos) << message << "\n"
                                                                  << result.output;
}

// huge.bin claims 1 << 60 = 1152921504606846976 bytes, far more than its data.
TEST_F(SelfExtractingProgramTest, StopsBeforeAFileThatDoesNotFit) {
    writeFile(path("in.zip"),
              craftedZip({{"fine.txt", "fine"},
                          {"huge.bin", "small data, huge claim", 0100644, -1, 1ull << 60},
                          {"after.txt", "after"}}));
    const ProgramRun result =
        run(makeProgram([](TArchiver& a) { a.SFXDefaultDir = "out"; }), "\n\n");
    // after.txt is missing as well, so the program stops at huge.bin instead of skipping it and
    // going on.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(treeOf(path("run/out")), (Tree{{"fine.txt", "fine"}}));
    EXPECT_NE(result.output.find("huge.bin: needs 1152921504606846976 bytes"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("1 of 3 entries extracted"), std::string::npos);
}

TEST_F(SelfExtractingProgramTest, WrongPasswordFailsItsEntryAndTheRestGoesOn) {
    writeFile(path("src/secret.txt"), "secret contents");
    writeFile(path("src/plain.txt"), "plain contents");
    // 7z writes the AES entry first, then zip adds plain.txt to the same archive without
    // encryption.
    ASSERT_EQ(shell("cd '" + path("src") +
                    "' && 7z a -tzip -mem=AES256 -psecret ../in.zip secret.txt && zip -q "
                    "../in.zip plain.txt"),
              0);
    const ProgramRun result =
        run(makeProgram([](TArchiver& a) { a.SFXDefaultDir = "out"; }), "\n\nnot the password\n");
    // The wrong password fails only secret.txt; plain.txt still comes out, and the failure makes
    // the status 1.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(treeOf(path("run/out")), (Tree{{"plain.txt", "plain contents"}}));
    EXPECT_NE(result.output.find("secret.txt: wrong password"), std::string::npos) << result.output;
    expectNothingOutside();
}

// Data damaged inside the archive: the file never appears under its name, whether the CRC
// (stored by zip) or the authentication code (WinZip AES by 7z) finds it.
TEST_F(SelfExtractingProgramTest, DamagedDataLeaveNoFileBehind) {
    // One case per integrity check: a CRC for zip's stored data, and an authentication code for
    // 7z's AES.
    const struct {
        const char* what;
        std::string command;
        std::string password;
        const char* message;
    } cases[] = {
        {"crc", "zip -q0 ../in.zip data.bin", "", "data.bin: its CRC does not match the data"},
        {"aes", "7z a -tzip -mem=AES256 -psecret ../in.zip data.bin", "secret",
         "data.bin: its authentication code does not match the data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The old output and archive are removed first; zip would otherwise add to the previous
        // case's archive.
        fs::remove_all(path("run/out"));
        fs::remove(path("in.zip"));
        writeFile(path("src/data.bin"), noise(50000));
        ASSERT_EQ(shell("cd '" + path("src") + "' && " + c.command), 0);
        std::string archive = velm::test::fileContents(path("in.zip"));
        // With 50000 bytes of noise stored or encrypted, the middle byte lies inside the entry's
        // data, far from any header, so flipping its 0x20 bit damages only the data.
        archive[archive.size() / 2] = static_cast<char>(archive[archive.size() / 2] ^ 0x20);
        writeFile(path("in.zip"), archive);
        const ProgramRun result = run(makeProgram([](TArchiver& a) { a.SFXDefaultDir = "out"; }),
                                      "\n\n" + c.password + "\n");
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(treeOf(path("run/out")), Tree{});
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
        // Also shows that the partly written temporary file was removed and not left under another
        // name.
        expectNothingOutside();
    }
}

// The program is the stub, then a header, then the ZIP; each case damages one of these, and all
// three must fail with status 2, writing nothing.
TEST_F(SelfExtractingProgramTest, ProgramsWithoutTheirArchiveOrHeaderSaySo) {
    writeFile(path("src/a.txt"), "alpha");
    ASSERT_EQ(shell("cd '" + path("src") + "' && zip -q ../in.zip a.txt"), 0);
    const std::string program = velm::test::fileContents(makeProgram());
    const std::size_t stubSize = fs::file_size(VELM_SFX_STUB);
    std::string noHeader = program;
    // The first byte after the stub is the header's first byte.
    noHeader[stubSize] = 'X'; // "MPU" no more
    const struct {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"truncated", program.substr(0, program.size() - 30), "no ZIP archive was found"},
        {"the bare stub", program.substr(0, stubSize), "no ZIP archive was found"},
        {"no header", noHeader, "header is missing"},
    };
    for (const auto& c : cases) {
        writeFile(path("damaged.exe"), c.bytes);
        fs::permissions(path("damaged.exe"), fs::perms(0755));
        const ProgramRun result = run(path("damaged.exe"), "\n\n");
        EXPECT_EQ(result.status, 2) << c.what;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << c.what << result.output;
        EXPECT_EQ(treeOf(path("run")), (Tree{})) << c.what;
    }
}

// The archive goes into the program unchanged, and it comes back out of the program unchanged.
TEST_F(SelfExtractingProgramTest, ConvertsBackByteForByteAndListsTheArchiveAfterTheHeader) {
    writeSources();
    ASSERT_EQ(shell("cd '" + path("src") + "' && zip -qr ../in.zip ."), 0);
    const std::string archive = velm::test::fileContents(path("in.zip"));
    const int entries = static_cast<int>(centralRecords(archive).size());

    makeProgram();
    EXPECT_EQ(archiver.ArchiveOffset(),
              static_cast<std::int64_t>(fs::file_size(VELM_SFX_STUB) + 256));
    EXPECT_EQ(archiver.EntryCount(), entries);

    ASSERT_EQ(archiver.SelfExtractorToZip(), 0);
    // The recovered in.zip equals the original byte for byte, so converting back only drops the
    // stub and header.
    EXPECT_EQ(velm::test::fileContents(path("in.zip")), archive);
}

} // namespace
} // namespace velm::engines::test
