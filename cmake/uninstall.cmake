# cmake -DMANIFEST=build/install_manifest.txt [-DDESTDIR=dir] -P cmake/uninstall.cmake
# (`make uninstall`, with the same DESTDIR as `make install`.) Removes every file that the last
# `make install` from this build put in place: the files CMake listed in its install manifest,
# under DESTDIR. Folders stay, as they may have been there before (/usr/local/bin). The manifest
# goes when every file in it was found and removed.
if(NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} does not exist. "
                        "It is written by `make install` from the same build folder.")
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
    message(STATUS "Some files were not there; ${MANIFEST} stays. Installed with "
                   "`make install DESTDIR=...`? Then uninstall with the same DESTDIR.")
else()
    file(REMOVE "${MANIFEST}")
endif()
