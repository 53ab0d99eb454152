// The parameter records as the engines read them, for each option the archiver passes on.
// Expected values are written as the engines know them (-1 for true), not through the
// header's names, so that a wrong constant shows too.

#include "tools/archive/EngineRecordFill.h"
#include "tools/archive/Archiver.h"
#include "tools/archive/EngineTexts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velm::tools {
namespace {

// Nonzero, so an ownerWindow the fill leaves at zero fails the comparison.
constexpr OwnerWindowHandle kOwner = 0x5a17;

// Every field but the two arrays, which are checked on their own.
// clang-format off
#define ZIP_FIELDS(X)                                                                              \
    X(ownerWindow) X(caller) X(version) X(callback) X(trace) X(password) X(fileSpecList)           \
    X(encrypt) X(hiddenFiles) X(reserved24) X(reserved28) X(reserved2C) X(reserved30)              \
    X(verbose) X(reserved38) X(level) X(reserved40) X(reserved44) X(dropDirNames)                  \
    X(recurseDirs) X(reserved50) X(forceDos) X(move) X(reserved5C) X(update) X(freshen)            \
    X(reserved68) X(zipTime) X(reserved70[0]) X(reserved70[1]) X(argc) X(archiveName)              \
    X(reserved80)
// The unzip record has no second array, so only fileSpecs is left out. Both lists follow the
// fields' order in the records, and each X(field) becomes one EXPECT_EQ labelled with the field's
// name.
#define UNZIP_FIELDS(X)                                                                            \
    X(ownerWindow) X(caller) X(version) X(callback) X(trace) X(fileSpecList) X(password)           \
    X(testOnly) X(reserved20) X(reserved24) X(reserved28) X(verbose) X(update) X(freshen)          \
    X(dirNames) X(overwrite) X(argc) X(archiveName) X(reserved48)
// clang-format on
#define EXPECT_SAME_FIELD(field) EXPECT_EQ(actual.field, expected.field) << #field;

// Compares field by field, so a failure names each field that differs; reserved70 is listed by
// element so its two values are compared.
void expectSameRecord(const ZipEngParams& actual, const ZipEngParams& expected) {
    ZIP_FIELDS(EXPECT_SAME_FIELD)
}
void expectSameRecord(const UnzEngParams& actual, const UnzEngParams& expected) {
    UNZIP_FIELDS(EXPECT_SAME_FIELD)
}

// The defaults match the baseline record: trace and verbose off, level 9.
struct Settings {
    bool trace = false;
    bool verbose = false;
    int level = 9;
};

class RecordFillTest : public ::testing::Test {
protected:
    RecordFillTest() : archiver(kOwner, [](const std::string&) {}) {}

    // All three properties are written every time, so one case's settings never carry into the
    // next on the shared archiver.
    void apply(const Settings& settings) {
        archiver.Trace = settings.trace;
        archiver.Verbose = settings.verbose;
        archiver.AddCompLevel = settings.level;
    }

    // What every record starts from before the options: texts, head and constants.
    template <class Record> void fillCommon(Record& record, const EngineTexts& texts) {
        record.ownerWindow = kOwner;
        record.caller = &archiver;
        record.version = 140;
        record.callback = &TArchiver::EngineCallback;
        // EXPECT_EQ compares char pointers by address, so the fill must point into the texts it is
        // given, not at copies of them.
        record.password = texts.password();
        record.archiveName = texts.archiveName();
        // The two specifications of the fixture's texts.
        record.argc = 2;
    }

    TArchiver archiver;
    const EngineTexts texts{"/tmp/a.zip", "secret", {"one.txt", "two/*.c"}};
};

TEST_F(RecordFillTest, ZipRecordCarriesEachAddOption) {
    using enum AddOptsEnum;
    struct Case {
        const char* name;
        AddOpts options;
        Settings settings;
        std::function<void(ZipEngParams&)> change; // from the record without options
    };
    const Case cases[] = {
        {"no options drop folder names",
         {},
         {},
         [](auto&) {
         }},
        {"AddDirNames keeps them",
         {AddDirNames},
         {},
         [](auto& r) {
             // The baseline drops folder names (-1), and AddDirNames turns that to 0, the reverse
             // sense of the option.
             r.dropDirNames = 0;
         }},
        {"AddRecurseDirs",
         {AddRecurseDirs},
         {},
         [](auto& r) {
             r.recurseDirs = -1;
         }},
        {"AddMove",
         {AddMove},
         {},
         [](auto& r) {
             r.move = -1;
         }},
        {"AddFreshen",
         {AddFreshen},
         {},
         [](auto& r) {
             r.freshen = -1;
         }},
        {"AddUpdate",
         {AddUpdate},
         {},
         [](auto& r) {
             r.update = -1;
         }},
        {"AddFreshen gives way to AddUpdate",
         {AddFreshen, AddUpdate},
         {},
         [](auto& r) {
             // With both options only update is set, and freshen stays 0.
             r.update = -1;
         }},
        {"AddZipTime",
         {AddZipTime},
         {},
         [](auto& r) {
             r.zipTime = -1;
         }},
        {"AddForceDOS",
         {AddForceDOS},
         {},
         [](auto& r) {
             r.forceDos = -1;
         }},
        {"AddHiddenFiles",
         {AddHiddenFiles},
         {},
         [](auto& r) {
             r.hiddenFiles = -1;
         }},
        {"AddEncrypt",
         {AddEncrypt},
         {},
         [](auto& r) {
             r.encrypt = -1;
         }},
        {"Verbose",
         {},
         {.verbose = true},
         [](auto& r) {
             r.verbose = -1;
         }},
        {"Trace forces Verbose",
         {},
         {.trace = true},
         [](auto& r) {
             r.trace = r.verbose = -1;
         }},
        {"level 0 stores",
         {},
         {.level = 0},
         [](auto& r) {
             // Level 0 is passed through, not replaced by the default 9.
             r.level = 0;
         }},
        {"every option",
         {AddDirNames, AddRecurseDirs, AddMove, AddFreshen, AddUpdate, AddZipTime, AddForceDOS,
          AddHiddenFiles, AddEncrypt},
         {.trace = true, .verbose = true, .level = 5},
         [](auto& r) {
             r.dropDirNames = 0;
             // freshen stays 0 because AddUpdate is present; level 5 comes from the settings.
             r.recurseDirs = r.move = r.update = r.zipTime = r.forceDos = r.hiddenFiles =
                 r.encrypt = r.trace = r.verbose = -1;
             r.level = 5;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        archiver.AddOptions = c.options;
        apply(c.settings);
        // make_unique value-initializes, so the record starts all zero, and any field the fill
        // does not write must be zero in the expected record too.
        auto actual = std::make_unique<ZipEngParams>();
        FillZipRecord(archiver, texts, *actual);

        auto expected = std::make_unique<ZipEngParams>();
        fillCommon(*expected, texts);
        // These fields are -1 or 7 whatever the options, with level 9 and dropped folder names as
        // the baseline. Each case's change is applied on top.
        expected->reserved2C = expected->reserved38 = expected->reserved50 = -1;
        expected->level = 9;
        expected->dropDirNames = -1;
        expected->reserved80 = 7;
        c.change(*expected);
        expectSameRecord(*actual, *expected);
    }
}

TEST_F(RecordFillTest, UnzipRecordCarriesEachExtractOption) {
    using enum ExtrOptsEnum;
    struct Case {
        const char* name;
        ExtrOpts options;
        Settings settings;
        std::function<void(UnzEngParams&)> change;
    };
    const Case cases[] = {
        {"no options",
         {},
         {},
         [](auto&) {
         }},
        {"ExtrDirNames",
         {ExtrDirNames},
         {},
         [](auto& r) {
             // Unlike the zip record's dropDirNames, dirNames is 0 by default and -1 when folder
             // names are kept.
             r.dirNames = -1;
         }},
        {"ExtrOverWrite",
         {ExtrOverWrite},
         {},
         [](auto& r) {
             r.overwrite = -1;
         }},
        {"ExtrFreshen",
         {ExtrFreshen},
         {},
         [](auto& r) {
             r.freshen = -1;
         }},
        {"ExtrUpdate",
         {ExtrUpdate},
         {},
         [](auto& r) {
             r.update = -1;
         }},
        {"ExtrFreshen gives way to ExtrUpdate",
         {ExtrFreshen, ExtrUpdate},
         {},
         [](auto& r) {
             r.update = -1;
         }},
        {"ExtrTest",
         {ExtrTest},
         {},
         [](auto& r) {
             r.testOnly = -1;
         }},
        {"Verbose",
         {},
         {.verbose = true},
         [](auto& r) {
             r.verbose = -1;
         }},
        {"Trace forces Verbose",
         {},
         {.trace = true},
         [](auto& r) {
             r.trace = r.verbose = -1;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        archiver.ExtrOptions = c.options;
        apply(c.settings);
        auto actual = std::make_unique<UnzEngParams>();
        FillUnzipRecord(archiver, texts, *actual);

        auto expected = std::make_unique<UnzEngParams>();
        fillCommon(*expected, texts);
        // The unzip record's fixed values; it has no level field.
        expected->reserved28 = -1;
        expected->reserved48 = 7;
        c.change(*expected);
        expectSameRecord(*actual, *expected);
    }
}

// Distinct names "file0", "file1" and so on, so a spec in the wrong slot shows. A count of 0 gives
// an empty list.
std::vector<std::string> numberedSpecs(int count) {
    std::vector<std::string> specs;
    for (int i = 0; i < count; ++i)
        specs.push_back("file" + std::to_string(i));
    return specs;
}

// The record's array holds 4097; beyond that the engine reads all of them through the list.
// A record filled again for fewer keeps nothing of the longer call.
template <class Record, class Fill> void checkSpecRoom(TArchiver& archiver, Fill fill) {
    // One record serves all three counts, so the fill for 2 must clear what the fill for 4098
    // left: the list pointer and the slots past the new count.
    auto record = std::make_unique<Record>();
    // 4097 fills the array exactly, 4098 overflows it by one, and 2 follows the longer call.
    for (const int count : {4097, 4098, 2}) {
        SCOPED_TRACE(count);
        const auto specs = numberedSpecs(count);
        const EngineTexts texts("a.zip", "", specs);
        fill(archiver, texts, *record);
        ASSERT_EQ(record->argc, count);
        // The list is set only when the array cannot hold every spec: null at 4097, set at 4098,
        // null again at 2.
        EXPECT_EQ(record->fileSpecList != nullptr, count > 4097);
        for (int i = 0; i < count; ++i) {
            // The engines read the specs through ENG_FILE_SPECS, so this checks them as the
            // engines see them, whether from the list or the array.
            const char* spec = ENG_FILE_SPECS(record.get())[i];
            ASSERT_STREQ(spec, specs[std::size_t(i)].c_str()) << i;
            if (i < 4097) {
                // Within the array's room, each slot holds the very pointer the engine reads. At
                // 4098 the list and the array share the first 4097 strings.
                ASSERT_EQ(record->fileSpecs[i], spec) << i;
            }
        }
        // For count 2, slots 2 to 4096, set by the 4098 call, must be null again.
        for (int i = count; i < 4097; ++i)
            ASSERT_EQ(record->fileSpecs[i], nullptr) << i;
    }
}

TEST_F(RecordFillTest, SpecificationsBeyondTheRecordsRoomGoThroughTheList) {
    checkSpecRoom<ZipEngParams>(archiver, FillZipRecord);
    checkSpecRoom<UnzEngParams>(archiver, FillUnzipRecord);
}

} // namespace
} // namespace velm::tools
