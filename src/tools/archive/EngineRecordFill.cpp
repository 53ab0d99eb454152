/*
 * Translates the archiver's option sets and flags into the two engines' C parameter records. Each
 * fill function zeroes the record and writes the shared head through fillHead. It maps each option
 * to ENG_TRUE or ENG_FALSE and sets the reserved constants. It finishes with the file
 * specifications, whose pointers refer into the EngineTexts.
 */
#include "tools/archive/EngineRecordFill.h"

#include "tools/archive/Archiver.h"
#include "tools/archive/EngineTexts.h"

#include <algorithm>
#include <cstring>

namespace velm::tools {

namespace {

constexpr std::int32_t flag(bool value) {
    return value ? ENG_TRUE : ENG_FALSE;
}

// The specifications that fit go into the record's own array; when there are more, the
// record points to all of them as well.
template <class Record> void fillFileSpecs(const EngineTexts& texts, Record& record) {
    // Example: with 5000 specifications, the first 4097 are copied, fileSpecList points to all
    // 5000 and argc is 5000. With 3, only 3 are copied and fileSpecList is null.
    const std::int32_t count = texts.fileSpecCount();
    std::copy_n(texts.fileSpecs(), std::min<std::int32_t>(count, ENG_FILE_SPEC_ROOM),
                record.fileSpecs);
    record.fileSpecList = count > ENG_FILE_SPEC_ROOM ? texts.fileSpecs() : nullptr;
    record.argc = count;
    record.archiveName = texts.archiveName();
}

// The head both records share: owner, caller, version, callback and trace.
template <class Record> void fillHead(TArchiver& archiver, Record& record) {
    record.ownerWindow = archiver.OwnerWindow();
    record.caller = &archiver;
    record.version = ENG_RECORD_VERSION;
    record.callback = &TArchiver::EngineCallback;
    record.trace = flag(archiver.Trace);
}

} // namespace

void FillZipRecord(TArchiver& archiver, const EngineTexts& texts, ZipEngParams& record) {
    // Zeroing first leaves every reserved field not assigned below at 0, as the layout asks. It
    // also clears specification slots left over from an earlier, longer fill.
    std::memset(&record, 0, sizeof record);
    const auto options = archiver.AddOptions;
    const auto has = [&](AddOptsEnum option) {
        return options.contains(option);
    };
    fillHead(archiver, record);
    record.password = texts.password();
    record.encrypt = flag(has(AddOptsEnum::AddEncrypt));
    record.hiddenFiles = flag(has(AddOptsEnum::AddHiddenFiles));
    // The reserved fields get the constants the record layout fixes for them.
    record.reserved2C = ENG_TRUE;
    // Tracing forces verbose output, so a traced run always reports in full.
    record.verbose = flag(archiver.Verbose || archiver.Trace);
    record.reserved38 = ENG_TRUE;
    record.level = archiver.AddCompLevel;
    // Inverted: the option asks to keep folder names, while the engine field asks to drop them.
    record.dropDirNames = flag(!has(AddOptsEnum::AddDirNames));
    record.recurseDirs = flag(has(AddOptsEnum::AddRecurseDirs));
    record.reserved50 = ENG_TRUE;
    record.forceDos = flag(has(AddOptsEnum::AddForceDOS));
    record.move = flag(has(AddOptsEnum::AddMove));
    record.update = flag(has(AddOptsEnum::AddUpdate));
    // Update wins when both are chosen, so freshen and update are never set together.
    record.freshen = flag(has(AddOptsEnum::AddFreshen) && !has(AddOptsEnum::AddUpdate));
    record.zipTime = flag(has(AddOptsEnum::AddZipTime));
    record.reserved80 = ENG_RECORD_MARK;
    fillFileSpecs(texts, record);
}

void FillUnzipRecord(TArchiver& archiver, const EngineTexts& texts, UnzEngParams& record) {
    std::memset(&record, 0, sizeof record);
    const auto options = archiver.ExtrOptions;
    const auto has = [&](ExtrOptsEnum option) {
        return options.contains(option);
    };
    fillHead(archiver, record);
    record.password = texts.password();
    // Test-only makes the engine check the archive instead of extracting it, as the field name
    // says.
    record.testOnly = flag(has(ExtrOptsEnum::ExtrTest));
    record.reserved28 = ENG_TRUE;
    record.verbose = flag(archiver.Verbose || archiver.Trace);
    record.update = flag(has(ExtrOptsEnum::ExtrUpdate));
    // The same rule as for adding: update overrides freshen.
    record.freshen = flag(has(ExtrOptsEnum::ExtrFreshen) && !has(ExtrOptsEnum::ExtrUpdate));
    record.dirNames = flag(has(ExtrOptsEnum::ExtrDirNames));
    record.overwrite = flag(has(ExtrOptsEnum::ExtrOverWrite));
    record.reserved48 = ENG_RECORD_MARK;
    fillFileSpecs(texts, record);
}

} // namespace velm::tools
