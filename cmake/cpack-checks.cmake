# Read by cpack before it builds the Debian package (CPACK_PROJECT_CONFIG_FILE). A package whose
# Depends are missing installs on systems where the program cannot start, so the tools that find
# them are required, not optional as cpack has them: dpkg-shlibdeps, and `file`, with which
# cpack picks the programs to give to it.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

find_program(VANTOR_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(VANTOR_FILE file)
set(missing "")
if(NOT VANTOR_DPKG_SHLIBDEPS)
    string(APPEND missing "  dpkg-shlibdeps (package dpkg-dev) finds the package's Depends\n")
endif()
if(NOT VANTOR_FILE)
    string(APPEND missing "  file (package file) tells cpack which files are programs\n")
endif()
if(missing)
    message(FATAL_ERROR "The Debian package needs\n${missing}"
                        "Install them: sudo apt-get install dpkg-dev file")
endif()

# The package's version must be the newest one in its changelog.
file(STRINGS ${CPACK_VANTOR_CHANGELOG} first LIMIT_COUNT 1)
string(REPLACE "." "\\." version_pattern "${CPACK_PACKAGE_VERSION}")
if(NOT first MATCHES "^vantor \\(${version_pattern}\\) ")
    message(FATAL_ERROR "${CPACK_VANTOR_CHANGELOG} starts with\n  ${first}\n"
                        "but the package is version ${CPACK_PACKAGE_VERSION}: add its entry first.")
endif()
