#pragma once
/*
 * What passes between the archiver and its two engine libraries, ZIPENG.DLL (adding) and
 * UNZENG.DLL (extracting). Plain C, so that the engines can be written in C or C++.
 *
 * Every field is 32 bits on the 32-bit target, where the offsets noted beside the fields are
 * exact (tests/tools/archive/EngineRecordsLayout32.c holds them to it); on a 64-bit build the
 * handle and pointer fields are pointer-sized and the others stay 32-bit. Flags are ENG_TRUE
 * (-1, all bits set) or ENG_FALSE (0). Fields named reservedXX carry the constant noted; the
 * engines need not read them.
 *
 * Texts are zero-terminated 8-bit strings of any length. The archiver owns them for the
 * length of one engine call.
 *
 * File specifications: `argc` counts them all. The record has room for ENG_FILE_SPEC_ROOM
 * pointers in `fileSpecs`; when there are more, `fileSpecList` points to an array of all argc
 * of them (`fileSpecs` then holds the first ENG_FILE_SPEC_ROOM), otherwise it is null. An
 * engine reads them through ENG_FILE_SPECS(record).
 */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The engines' calling convention: stdcall where there is more than one (the 32-bit x86
 * target), the platform's only one elsewhere. */
#if defined(__i386__)
#define ENG_CALL __attribute__((stdcall))
#else
#define ENG_CALL
#endif

#define ENG_EXPORT __attribute__((visibility("default")))

enum {
    ENG_TRUE = -1,
    ENG_FALSE = 0,
    ENG_RECORD_VERSION = 140,
    ENG_RECORD_MARK = 7,
    ENG_FILE_SPEC_ROOM = 4097
};

/* What the engine reports through the callback (the action field). Codes above
 * ENG_ACTION_MESSAGE are messages too. */
enum {
    ENG_ACTION_FILE = 1,   /* a file begins; fileSize and its name in text */
    ENG_ACTION_BLOCK = 2,  /* a block of the current file is done */
    ENG_ACTION_END = 3,    /* the batch is done */
    ENG_ACTION_MESSAGE = 4 /* a message in text, its code in errorCode */
};

/* Written by the engine for each report and valid only during the callback. The engine
 * allocates it with room for its text. */
typedef struct EngCallbackRecord {
    uintptr_t ownerWindow; /* 0x00, not read by the archiver */
    void* caller;          /* 0x04, the caller field of the parameter record */
    int32_t version;       /* 0x08, not read by the archiver */
    int32_t reserved0C;    /* 0x0C, not read by the archiver */
    int32_t action;        /* 0x10, an ENG_ACTION_ code */
    int32_t errorCode;     /* 0x14 */
    int32_t fileSize;      /* 0x18 */
    char text[];           /* 0x1C, zero-terminated: a file name or a message */
} EngCallbackRecord;

/* Answers every report: ENG_TRUE asks the engine to stop, ENG_FALSE to go on. Called any
 * number of times during one engine call, on the calling thread. */
typedef int32_t(ENG_CALL* EngCallback)(const EngCallbackRecord* record);

/* Handed to ZipEngExec. */
typedef struct ZipEngParams {
    uintptr_t ownerWindow;                     /* 0x00, the owner window's handle */
    void* caller;                              /* 0x04, handed back in every callback */
    int32_t version;                           /* 0x08, ENG_RECORD_VERSION */
    EngCallback callback;                      /* 0x0C */
    int32_t trace;                             /* 0x10 */
    const char* password;                      /* 0x14 */
    const char* const* fileSpecList;           /* 0x18, see the file specifications above */
    int32_t encrypt;                           /* 0x1C */
    int32_t hiddenFiles;                       /* 0x20 */
    int32_t reserved24;                        /* 0x24, 0 */
    int32_t reserved28;                        /* 0x28, 0 */
    int32_t reserved2C;                        /* 0x2C, ENG_TRUE */
    int32_t reserved30;                        /* 0x30, 0 */
    int32_t verbose;                           /* 0x34, also set when trace is */
    int32_t reserved38;                        /* 0x38, ENG_TRUE */
    int32_t level;                             /* 0x3C, compression level, 0 stores */
    int32_t reserved40;                        /* 0x40, 0 */
    int32_t reserved44;                        /* 0x44, 0 */
    int32_t dropDirNames;                      /* 0x48, store names without their folders */
    int32_t recurseDirs;                       /* 0x4C */
    int32_t reserved50;                        /* 0x50, ENG_TRUE */
    int32_t forceDos;                          /* 0x54, DOS-compatible names */
    int32_t move;                              /* 0x58, delete the sources once added */
    int32_t reserved5C;                        /* 0x5C, 0 */
    int32_t update;                            /* 0x60 */
    int32_t freshen;                           /* 0x64, never set together with update */
    int32_t reserved68;                        /* 0x68, 0 */
    int32_t zipTime;                           /* 0x6C, archive time = newest entry's */
    int32_t reserved70[2];                     /* 0x70, 0 */
    int32_t argc;                              /* 0x78, number of file specifications */
    const char* archiveName;                   /* 0x7C */
    int32_t reserved80;                        /* 0x80, ENG_RECORD_MARK */
    const char* fileSpecs[ENG_FILE_SPEC_ROOM]; /* 0x84 */
} ZipEngParams;

/* Handed to UnzEngExec. The engine extracts into the current folder. */
typedef struct UnzEngParams {
    uintptr_t ownerWindow;                     /* 0x00 */
    void* caller;                              /* 0x04 */
    int32_t version;                           /* 0x08, ENG_RECORD_VERSION */
    EngCallback callback;                      /* 0x0C */
    int32_t trace;                             /* 0x10 */
    const char* const* fileSpecList;           /* 0x14, see the file specifications above */
    const char* password;                      /* 0x18 */
    int32_t testOnly;                          /* 0x1C */
    int32_t reserved20;                        /* 0x20, 0 */
    int32_t reserved24;                        /* 0x24, 0 */
    int32_t reserved28;                        /* 0x28, ENG_TRUE */
    int32_t verbose;                           /* 0x2C, also set when trace is */
    int32_t update;                            /* 0x30 */
    int32_t freshen;                           /* 0x34, never set together with update */
    int32_t dirNames;                          /* 0x38, recreate the stored folders */
    int32_t overwrite;                         /* 0x3C */
    int32_t argc;                              /* 0x40, number of file specifications; 0 = all */
    const char* archiveName;                   /* 0x44 */
    int32_t reserved48;                        /* 0x48, ENG_RECORD_MARK */
    const char* fileSpecs[ENG_FILE_SPEC_ROOM]; /* 0x4C */
} UnzEngParams;

/* The file specifications of either record, all argc of them. */
#define ENG_FILE_SPECS(record)                                                                     \
    ((record)->fileSpecList ? (record)->fileSpecList : (record)->fileSpecs)

/* The engines' entry points. Each returns the number of files added or extracted (0 when
 * there were none, negative on failure). The version functions return the engine's version
 * times 100; the archiver only checks that they exist. */
ENG_EXPORT int32_t ENG_CALL ZipEngExec(const ZipEngParams* params);
ENG_EXPORT int32_t ENG_CALL GetZipEngVersion(void);
ENG_EXPORT int32_t ENG_CALL UnzEngExec(const UnzEngParams* params);
ENG_EXPORT int32_t ENG_CALL GetUnzEngVersion(void);

/* The same entry points as found in a loaded library. */
typedef int32_t(ENG_CALL* ZipEngExecProc)(const ZipEngParams* params);
typedef int32_t(ENG_CALL* UnzEngExecProc)(const UnzEngParams* params);
typedef int32_t(ENG_CALL* EngVersionProc)(void);

#ifdef __cplusplus
}
#endif
