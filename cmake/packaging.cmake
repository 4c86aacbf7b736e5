# The man pages beside the program and the demo-folder tool, and the Debian package of them
# (`make package`, which runs cpack in the release build): /usr/bin/vantor,
# /usr/bin/vantor-demo-folder, their pages in /usr/share/man/man1 and, in the package only,
# /usr/share/doc/vantor/copyright and changelog.gz.
#
# The package is made by the program's own authors from its own source: in Debian's terms a
# native package, whose version is the program's (no Debian revision) and whose changelog is
# packaging/changelog, as changelog.gz.
if(WIN32)
    return()  # the Windows build is vantor.exe by itself
endif()

include(GNUInstallDirs)

set(VANTOR_MAINTAINER "Vantor authors <vantor@users.noreply.github.com>")

# Compressed as Debian wants them: the most, and without the file's name and time (-n), so the
# same source gives the same bytes.
find_program(VANTOR_GZIP gzip REQUIRED)
function(vantor_gzip source output)
    add_custom_command(OUTPUT ${output}
        COMMAND ${VANTOR_GZIP} -9n -c ${source} > ${output}
        DEPENDS ${source} VERBATIM)
endfunction()

set(man_page ${CMAKE_BINARY_DIR}/vantor.1.gz)
set(demo_man_page ${CMAKE_BINARY_DIR}/vantor-demo-folder.1.gz)
set(changelog ${CMAKE_BINARY_DIR}/changelog.gz)
vantor_gzip(${PROJECT_SOURCE_DIR}/doc/vantor.1 ${man_page})
vantor_gzip(${PROJECT_SOURCE_DIR}/doc/vantor-demo-folder.1 ${demo_man_page})
vantor_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${changelog})
add_custom_target(vantor-docs ALL DEPENDS ${man_page} ${demo_man_page} ${changelog})
install(FILES ${man_page} ${demo_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# `make install` keeps one list of installed files per DESTDIR and PREFIX in this folder (see
# the Makefile); made here, by the user's `make`, so that a later `sudo make install` leaves
# it writable for the user's own `make install PREFIX=~/.local`.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-manifests)

if(VANTOR_TESTS)
    # Every line of the man pages as `man` shows them in a terminal of 80 columns fits it.
    foreach(page vantor vantor-demo-folder)
        add_test(NAME man_page_width_${page}
                 COMMAND sh ${PROJECT_SOURCE_DIR}/tests/doc/man_page_width.sh
                         ${PROJECT_SOURCE_DIR}/doc/${page}.1)
        set_tests_properties(man_page_width_${page} PROPERTIES SKIP_RETURN_CODE 77)
    endforeach()
    # Two installs into two prefixes, each uninstalled on its own.
    add_test(NAME install_two_prefixes
             COMMAND sh ${PROJECT_SOURCE_DIR}/tests/doc/install_two_prefixes.sh
                     ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR})
endif()

# The copyright file in Debian's machine-readable form, its licence text taken from LICENSE:
# everything after the copyright line, each line indented by one blank, empty lines as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]*\n\n" "" licence "${licence}")
string(REGEX REPLACE "\n+$" "" licence "${licence}")
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " VANTOR_LICENSE_TEXT " ${licence}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/copyright @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

# Debian's own files go into the package only, not into a `make install` from source.
install(FILES ${CMAKE_BINARY_DIR}/copyright ${changelog}
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/vantor COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantor)
set(CPACK_PACKAGE_VENDOR "the Vantor authors")
set(CPACK_PACKAGE_CONTACT ${VANTOR_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VANTOR_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "savegame editor for X-COM Terror from the Deep")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A full-screen text-mode editor for the savegames of the DOS game X-COM Terror
from the Deep: money, construction times, base stores, base layouts and
soldiers. It runs in the game's folder, in a terminal of 80x25 characters, and
writes straight into the game's files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A utility for a game, in /usr/bin: Debian's section games is for games in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# The programs and the man pages (the component of everything installed without one) and
# Debian's files, in one package.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified debian)
# Depends from the libraries the program links (libtinfo, libstdc++, libc), found
# by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Read by cpack itself: stops before a package is made without what the Depends need.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack-checks.cmake)
set(CPACK_VANTOR_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/changelog)
include(CPack)
