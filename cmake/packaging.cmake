# The man page beside the program, and the Debian package of both (`make package`, which runs
# cpack in the release build): /usr/bin/vantor and /usr/share/man/man1/vantor.1.
include(GNUInstallDirs)
install(FILES ${PROJECT_SOURCE_DIR}/doc/vantor.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(WIN32)
    return()  # the Windows build is vantor.exe by itself
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantor)
set(CPACK_PACKAGE_VENDOR "The Vantor project")
set(CPACK_PACKAGE_CONTACT "The Vantor project team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "savegame editor for X-COM Terror from the Deep")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A full-screen text-mode editor for the savegames of the DOS game X-COM Terror from the
Deep: money, construction times, base stores, base layouts and soldiers. It runs in
the game's folder and writes straight into the game's files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# Depends from the libraries the program links (libtermkey, libtinfo, libstdc++, libc).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
