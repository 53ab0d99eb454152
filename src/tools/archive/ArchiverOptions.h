#pragma once
// The archiver's option types, in the order that gives each member its bit.

#include "tools/archive/OptionSet.h"

namespace velm::tools {

enum class AddOptsEnum {
    AddDirNames,
    AddRecurseDirs,
    AddMove,
    AddFreshen,
    AddUpdate,
    AddZipTime,
    AddForceDOS,
    AddHiddenFiles,
    AddEncrypt
};
enum class ExtrOptsEnum { ExtrDirNames, ExtrOverWrite, ExtrFreshen, ExtrUpdate, ExtrTest };
enum class SFXOptsEnum { SFXAskCmdLine, SFXAskFiles, SFXHideOverWriteBox };
enum class OvrOpts { OvrConfirm, OvrAlways, OvrNever };

using AddOpts = OptionSet<AddOptsEnum>;
using ExtrOpts = OptionSet<ExtrOptsEnum>;
using SFXOpts = OptionSet<SFXOptsEnum>;

// What an OnProgress report is about.
enum class ProgressType {
    NewFile = 0,   // a file begins; FileSize is its size
    FileBlock = 1, // a block of the current file is done
    EndOfBatch = 2 // the whole add or extract is done
};

} // namespace velm::tools
