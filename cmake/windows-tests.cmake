# The unit tests of the Windows build. GoogleTest is built from Debian's source package
# (apt-get install googletest). Where wine is installed, the tests are registered with ctest and
# run under it (in a wine prefix of the build folder); without wine they are only built.
# The end-to-end tests drive the Linux binary in tmux and stay with the native build.
add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

find_program(VANTOR_WINE NAMES wine64 wine)
if(VANTOR_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        env WINEDEBUG=-all WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix ${VANTOR_WINE})
endif()

# The test support makes its game folders with mkdtemp, which comes from win32_posix.hpp too.
target_compile_options(vantor_testsupport PRIVATE ${VANTOR_POSIX_ON_WINDOWS})

# Tests of things Windows does not have. Windows has no FIFOs.
set(VANTOR_WINDOWS_SKIPPED_TESTS SaveFolder.AFifoIsRefusedWithoutBlocking)
list(JOIN VANTOR_WINDOWS_SKIPPED_TESTS ":" skipped)

function(vantor_windows_tests name)
    add_executable(${name} ${ARGN})
    target_compile_options(${name} PRIVATE ${VANTOR_POSIX_ON_WINDOWS})
    target_link_libraries(${name} PRIVATE vantor_testsupport GTest::gtest_main)
    if(VANTOR_WINE)
        gtest_discover_tests(${name} TEST_FILTER "-${skipped}" DISCOVERY_TIMEOUT 120
                             PROPERTIES TIMEOUT 120)
    endif()
endfunction()

foreach(entry IN LISTS VANTOR_LAYERS)
    string(REPLACE ":" ";" parts ${entry})
    list(GET parts 0 name)
    list(GET parts 1 dir)
    file(GLOB test_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
    if(test_sources)
        vantor_windows_tests(${name}_tests ${test_sources})
        target_link_libraries(${name}_tests PRIVATE vantor_${name})
    endif()
endforeach()

# The console backend itself, on a console screen buffer of its own (needs a console: under
# wine, a terminal to run in).
file(GLOB win32_test_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/console/win32/*.cpp)
if(win32_test_sources)
    vantor_windows_tests(win32_console_tests ${win32_test_sources})
    target_link_libraries(win32_console_tests PRIVATE vantor_win32)
endif()

# The save-folder layer on the Windows file calls.
file(GLOB savefolder_win32_test_sources CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/tests/savefolder/win32/*.cpp)
if(savefolder_win32_test_sources)
    vantor_windows_tests(win32_savefolder_tests ${savefolder_win32_test_sources})
    target_link_libraries(win32_savefolder_tests PRIVATE vantor_savefolder)
endif()
