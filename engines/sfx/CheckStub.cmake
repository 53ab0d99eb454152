# Turns the linked stub into VELMSFX.BIN, failing the build where the archiver could not list
# the programs made from it: padded with zeros up to 13,744 bytes (so the archive, after the
# 256-byte header, starts where the listing's search starts, at 14000), at most 73,000 bytes
# (so it starts before the search gives up), and free of the ZIP record signatures (or the
# listing would take the stub for the archive).
#   cmake -DLINKED=<linked program> -DSTUB=<output> -P CheckStub.cmake
set(min_size 13744)
set(max_size 73000)

file(SIZE ${LINKED} size)
if(size GREATER max_size)
    message(FATAL_ERROR "VELMSFX.BIN is ${size} bytes, more than ${max_size}: programs made "
                        "from it would not be listed")
endif()
if(size LESS min_size)
    find_program(TRUNCATE truncate REQUIRED)
    execute_process(COMMAND ${TRUNCATE} -s ${min_size} ${LINKED} COMMAND_ERROR_IS_FATAL ANY)
endif()

# Byte by byte, "xx " each, so that a signature can only match at a byte boundary.
file(READ ${LINKED} hex HEX)
string(REGEX REPLACE "(..)" "\\1 " bytes "${hex}")
foreach(signature "50 4b 03 04" "50 4b 01 02" "50 4b 05 06" "50 4b 06 06" "50 4b 06 07")
    string(FIND "${bytes}" "${signature} " at)
    if(at GREATER_EQUAL 0)
        math(EXPR offset "${at} / 3")
        message(FATAL_ERROR "VELMSFX.BIN holds the ZIP signature ${signature} at offset "
                            "${offset}: the listing would take the stub for the archive")
    endif()
endforeach()

file(COPY_FILE ${LINKED} ${STUB})
