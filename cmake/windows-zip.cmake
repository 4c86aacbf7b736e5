# Script (cmake -P) of the `windows-package` target (cmake/windows-package.cmake): lays out the
# folder NAME under WORK and packs it into ZIP. The zip is written beside ZIP first and renamed
# over it, so that a failed run leaves no half zip behind.
foreach(name EXE STRIP SOURCE VERSION NAME WORK ZIP)
    if(NOT DEFINED ${name})
        message(FATAL_ERROR "windows-zip.cmake: ${name} is not set")
    endif()
endforeach()
if(NOT STRIP)
    message(FATAL_ERROR "windows-zip.cmake: no x86_64-w64-mingw32-strip; it comes with mingw-w64")
endif()

set(folder ${WORK}/${NAME})
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${folder})

# Without its symbols vantor.exe is half as large; the build keeps them in build-windows.
execute_process(COMMAND ${STRIP} -o ${folder}/vantor.exe ${EXE} COMMAND_ERROR_IS_FATAL ANY)

# The texts with CRLF line ends, for Notepad and every other Windows editor; @PROJECT_VERSION@
# becomes the version.
set(PROJECT_VERSION ${VERSION})
foreach(text README.txt START.txt)
    configure_file(${SOURCE}/packaging/windows/${text} ${folder}/${text} @ONLY NEWLINE_STYLE CRLF)
endforeach()
file(READ ${SOURCE}/LICENSE licence)
file(READ ${SOURCE}/packaging/windows/LICENSE-runtime.txt runtime)
file(CONFIGURE OUTPUT ${folder}/LICENSE.txt CONTENT "${licence}${runtime}" @ONLY
     NEWLINE_STYLE CRLF)

execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP}.part --format=zip ${NAME}
                WORKING_DIRECTORY ${WORK} COMMAND_ERROR_IS_FATAL ANY)
file(RENAME ${ZIP}.part ${ZIP})
