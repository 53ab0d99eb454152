# Helpers that keep the layering a fact of the build: a core library is plain C++ that never
# reaches Qt, whatever it links, so its logic stays testable and reusable without a display.

# velm_add_core_library(<name> SOURCES ... [LIBS ...] [PRIVATE_LIBS ...])
# A static library rooted at src/, with Qt's code generators off. LIBS are linked publicly
# (their headers appear in ours), PRIVATE_LIBS only by our sources.
function(velm_add_core_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
    set_property(GLOBAL APPEND PROPERTY VELM_CORE_TARGETS ${name})
endfunction()

# Everything a target links, directly or through what it links, as target or library names.
function(_velm_link_closure target out)
    set(seen "")
    set(queue ${target})
    while(queue)
        list(POP_FRONT queue item)
        # Private dependencies of static libraries come wrapped as $<LINK_ONLY:...>.
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
        if(item STREQUAL "" OR item IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${item})
        if(TARGET ${item})
            get_target_property(type ${item} TYPE)
            set(props INTERFACE_LINK_LIBRARIES)
            if(NOT type STREQUAL "INTERFACE_LIBRARY")
                get_target_property(imported ${item} IMPORTED)
                if(NOT imported)
                    list(APPEND props LINK_LIBRARIES)
                endif()
            endif()
            foreach(prop IN LISTS props)
                get_target_property(libs ${item} ${prop})
                if(libs)
                    list(APPEND queue ${libs})
                endif()
            endforeach()
        endif()
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The first Qt library the target reaches, or nothing.
function(_velm_qt_reached target out)
    _velm_link_closure(${target} closure)
    set(${out} "" PARENT_SCOPE)
    foreach(item IN LISTS closure)
        if(item MATCHES "(^|[/:])Qt[0-9]*(::|Core|Gui|Widgets)|libQt[0-9]")
            set(${out} ${item} PARENT_SCOPE)
            return()
        endif()
    endforeach()
endfunction()

# Called once every target exists: a core library that reaches Qt fails the configuration, and
# so does a test program run under ThreadSanitizer (velm_add_gtest ... THREADS) that does.
function(velm_check_core_layering)
    get_property(thread_tests GLOBAL PROPERTY VELM_THREAD_TEST_TARGETS)
    foreach(test IN LISTS thread_tests)
        _velm_qt_reached(${test} qt)
        if(qt)
            message(FATAL_ERROR
                "${test} runs under ThreadSanitizer (THREADS) but links ${qt}, which is not "
                "built with it. Test the core library instead, or drop THREADS.")
        endif()
    endforeach()
    get_property(cores GLOBAL PROPERTY VELM_CORE_TARGETS)
    foreach(core IN LISTS cores)
        _velm_qt_reached(${core} qt)
        if(qt)
            message(FATAL_ERROR
                "${core} is a core library (no Qt) but links ${qt}. Move the code that "
                "needs Qt into a window library, or link a core library instead.")
        endif()
        get_target_property(automoc ${core} AUTOMOC)
        if(automoc)
            message(FATAL_ERROR "${core} is a core library but has AUTOMOC on")
        endif()
    endforeach()
endfunction()
