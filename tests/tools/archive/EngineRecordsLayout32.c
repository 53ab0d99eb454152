/* The engine records on the 32-bit target, where every field is 32 bits at the offset the
 * engines were written against. Compiled with -m32 by scripts/test, as C and as C++. */

#include "tools/archive/EngineRecords.h"

#include <assert.h>
#include <stddef.h>

#if UINTPTR_MAX != 0xFFFFFFFFu
#error "the 32-bit layout is checked with -m32"
#endif

/* Fails the build when a field is not at its expected offset; the message names the record, the
   field and the offset. */
#define AT(record, field, offset)                                                                  \
    static_assert(offsetof(record, field) == (offset), #record "." #field " at " #offset)

AT(ZipEngParams, ownerWindow, 0x00);
AT(ZipEngParams, caller, 0x04);
AT(ZipEngParams, version, 0x08);
AT(ZipEngParams, callback, 0x0C);
AT(ZipEngParams, trace, 0x10);
AT(ZipEngParams, password, 0x14);
AT(ZipEngParams, fileSpecList, 0x18);
AT(ZipEngParams, encrypt, 0x1C);
AT(ZipEngParams, hiddenFiles, 0x20);
AT(ZipEngParams, reserved24, 0x24);
AT(ZipEngParams, reserved28, 0x28);
AT(ZipEngParams, reserved2C, 0x2C);
AT(ZipEngParams, reserved30, 0x30);
AT(ZipEngParams, verbose, 0x34);
AT(ZipEngParams, reserved38, 0x38);
AT(ZipEngParams, level, 0x3C);
AT(ZipEngParams, reserved40, 0x40);
AT(ZipEngParams, reserved44, 0x44);
AT(ZipEngParams, dropDirNames, 0x48);
AT(ZipEngParams, recurseDirs, 0x4C);
AT(ZipEngParams, reserved50, 0x50);
AT(ZipEngParams, forceDos, 0x54);
AT(ZipEngParams, move, 0x58);
AT(ZipEngParams, reserved5C, 0x5C);
AT(ZipEngParams, update, 0x60);
AT(ZipEngParams, freshen, 0x64);
AT(ZipEngParams, reserved68, 0x68);
AT(ZipEngParams, zipTime, 0x6C);
/* reserved70 spans two 32-bit elements at 0x70 and 0x74, so argc follows at 0x78. */
AT(ZipEngParams, reserved70, 0x70);
AT(ZipEngParams, argc, 0x78);
AT(ZipEngParams, archiveName, 0x7C);
AT(ZipEngParams, reserved80, 0x80);
AT(ZipEngParams, fileSpecs, 0x84);

/* The size is fileSpecs' offset plus four bytes per slot, so the array comes last and nothing
   follows it. */
static_assert(sizeof(ZipEngParams) == 0x84 + 4 * ENG_FILE_SPEC_ROOM, "ZipEngParams size");

AT(UnzEngParams, ownerWindow, 0x00);
AT(UnzEngParams, caller, 0x04);
AT(UnzEngParams, version, 0x08);
AT(UnzEngParams, callback, 0x0C);
AT(UnzEngParams, trace, 0x10);
/* Here fileSpecList comes before password, the reverse of the zip record. */
AT(UnzEngParams, fileSpecList, 0x14);
AT(UnzEngParams, password, 0x18);
AT(UnzEngParams, testOnly, 0x1C);
AT(UnzEngParams, reserved20, 0x20);
AT(UnzEngParams, reserved24, 0x24);
AT(UnzEngParams, reserved28, 0x28);
AT(UnzEngParams, verbose, 0x2C);
AT(UnzEngParams, update, 0x30);
AT(UnzEngParams, freshen, 0x34);
AT(UnzEngParams, dirNames, 0x38);
AT(UnzEngParams, overwrite, 0x3C);
AT(UnzEngParams, argc, 0x40);
AT(UnzEngParams, archiveName, 0x44);
AT(UnzEngParams, reserved48, 0x48);
AT(UnzEngParams, fileSpecs, 0x4C);

static_assert(sizeof(UnzEngParams) == 0x4C + 4 * ENG_FILE_SPEC_ROOM, "UnzEngParams size");

/* Only these five fields of the callback record are pinned. */
AT(EngCallbackRecord, caller, 0x04);
AT(EngCallbackRecord, action, 0x10);
AT(EngCallbackRecord, errorCode, 0x14);
AT(EngCallbackRecord, fileSize, 0x18);
AT(EngCallbackRecord, text, 0x1C);

/* The size equals text's offset, so text adds nothing to sizeof. A record must be allocated with
   room for its string beyond that size, as the fake engine's calloc does. */
static_assert(sizeof(EngCallbackRecord) == 0x1C, "EngCallbackRecord size");
