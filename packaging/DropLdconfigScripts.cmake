# Run by CPack after it has made the Debian package (CPACK_POST_BUILD_SCRIPTS). CPack gives a
# package ldconfig maintainer scripts whenever it holds shared objects anywhere below
# /usr/lib, but ldconfig never looks into the program's private folder, where the engine
# libraries are loaded by path. The package is rebuilt without them, so it has no maintainer
# scripts at all.
find_program(DPKG_DEB dpkg-deb REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    set(tree ${package}.tree)
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND ${DPKG_DEB} --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE ${tree}/DEBIAN/postinst ${tree}/DEBIAN/postrm)
    execute_process(COMMAND ${DPKG_DEB} --root-owner-group --build ${tree} ${package}
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${tree})
endforeach()
