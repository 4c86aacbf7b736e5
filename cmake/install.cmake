# cmake -DBUILD=build -DPREFIX=/usr/local [-DDESTDIR=dir] -P cmake/install.cmake
# (`make install`.) Installs the build under DESTDIR and PREFIX with `cmake --install` and keeps
# CMake's list of what it installed as that prefix's own manifest (cmake/install-manifest.cmake).
# CMake always writes its list to BUILD/install_manifest.txt; one left there by an earlier
# `sudo make install` belongs to root, so it is removed first (the build folder is the user's).
include(${CMAKE_CURRENT_LIST_DIR}/install-manifest.cmake)
vantor_install_manifest("${BUILD}" "${DESTDIR}" "${PREFIX}" manifest)

file(REMOVE "${BUILD}/install_manifest.txt")
set(ENV{DESTDIR} "${DESTDIR}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE status)
if(NOT EXISTS "${BUILD}/install_manifest.txt")
    message(FATAL_ERROR "The install did not finish (status ${status}); what it installed is "
                        "not listed. Run it again, with sudo where PREFIX needs it.")
endif()
get_filename_component(folder "${manifest}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
file(RENAME "${BUILD}/install_manifest.txt" "${manifest}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "The install failed (status ${status}); `make uninstall` with the same "
                        "PREFIX removes what it put in place.")
endif()
message(STATUS "Installed; the list of files: ${manifest}")
