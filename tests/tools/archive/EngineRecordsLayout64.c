/* The engine records on a 64-bit build: handles and pointers are 8 bytes, so the 32-bit offsets
 * do not hold, but the engines built beside the program must agree on these sizes. Compiled as
 * C into the test program, which also shows the header is plain C. */

#include "tools/archive/EngineRecords.h"

#include <assert.h>
#include <stddef.h>

#if UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
static_assert(sizeof(ZipEngParams) == 0xA8 + 8 * ENG_FILE_SPEC_ROOM, "ZipEngParams size");
static_assert(offsetof(ZipEngParams, fileSpecs) == 0xA8, "ZipEngParams.fileSpecs");
static_assert(sizeof(UnzEngParams) == 0x70 + 8 * ENG_FILE_SPEC_ROOM, "UnzEngParams size");
static_assert(offsetof(UnzEngParams, fileSpecs) == 0x70, "UnzEngParams.fileSpecs");
static_assert(offsetof(EngCallbackRecord, text) == 0x24, "EngCallbackRecord.text");
static_assert(sizeof(EngCallbackRecord) == 0x28, "EngCallbackRecord size");
#endif
