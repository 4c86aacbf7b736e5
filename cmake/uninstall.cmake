# cmake -DBUILD=build -DPREFIX=/usr/local [-DDESTDIR=dir] -P cmake/uninstall.cmake
# (`make uninstall`, with the same PREFIX and DESTDIR as `make install`.) Removes every file that
# the last `make install` from this build put under that DESTDIR and PREFIX: the files listed in
# its manifest (cmake/install-manifest.cmake), under DESTDIR. Copies installed elsewhere stay.
# Folders stay, as they may have been there before (/usr/local/bin). The manifest goes when every
# file in it was found and removed.
include(${CMAKE_CURRENT_LIST_DIR}/install-manifest.cmake)
vantor_install_manifest("${BUILD}" "${DESTDIR}" "${PREFIX}" MANIFEST)
if(NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "Nothing to uninstall under ${DESTDIR}${PREFIX}: ${MANIFEST} does not "
                        "exist. It is written by `make install` from the same build folder with "
                        "the same PREFIX and DESTDIR.")
endif()

file(STRINGS "${MANIFEST}" files)
set(missing FALSE)
foreach(file IN LISTS files)
    set(file "${DESTDIR}${file}")
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
        file(REMOVE "${file}")
        if(EXISTS "${file}" OR IS_SYMLINK "${file}")
            message(FATAL_ERROR "Could not remove ${file} (try sudo make uninstall)")
        endif()
        message(STATUS "Removed ${file}")
    else()
        message(STATUS "Not there: ${file}")
        set(missing TRUE)
    endif()
endforeach()

if(missing)
    message(STATUS "Some files were not there; ${MANIFEST} stays.")
else()
    file(REMOVE "${MANIFEST}")
endif()
