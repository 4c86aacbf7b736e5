# What the tests and the benchmark need, looked for once. The players' build needs none of it.
#
# The tests need GoogleTest and, on POSIX systems, libvterm (the terminal emulator that reads
# back what the terminal backend writes). VANTOR_TESTS=AUTO (the default, the players' build)
# builds them where both are installed and leaves them out, saying so, where not; ON (`make
# test`) insists and stops naming the packages to install; OFF never builds them. Afterwards
# VANTOR_TESTS is ON or OFF. VANTOR_HAVE_VTERM tells the benchmark whether libvterm is there.
set(VANTOR_TESTS AUTO CACHE STRING "Build the tests: AUTO (where their packages are installed), ON or OFF")
set_property(CACHE VANTOR_TESTS PROPERTY STRINGS AUTO ON OFF)

set(VANTOR_HAVE_VTERM FALSE)
if(NOT WIN32)
    find_package(PkgConfig QUIET)
    if(PkgConfig_FOUND)
        pkg_check_modules(VANTOR_VTERM_PROBE QUIET vterm)
        set(VANTOR_HAVE_VTERM ${VANTOR_VTERM_PROBE_FOUND})
    endif()
endif()

string(TOUPPER "${VANTOR_TESTS}" vantor_tests_choice)
if(NOT vantor_tests_choice STREQUAL "AUTO" AND NOT VANTOR_TESTS)
    set(VANTOR_TESTS OFF)
    return()
endif()

# The native tests link Debian's prebuilt GoogleTest; the Windows build compiles it from
# Debian's source package (cmake/windows-tests.cmake).
set(vantor_tests_missing "")
if(WIN32)
    set(vantor_tests_target "make windows-test")
    if(NOT EXISTS /usr/src/googletest/googletest/CMakeLists.txt)
        list(APPEND vantor_tests_missing googletest)
    endif()
else()
    set(vantor_tests_target "make test")
    find_package(GTest QUIET)
    if(NOT GTest_FOUND)
        list(APPEND vantor_tests_missing libgtest-dev)
    endif()
    if(NOT VANTOR_HAVE_VTERM)
        list(APPEND vantor_tests_missing libvterm-dev)
    endif()
endif()
list(JOIN vantor_tests_missing " " vantor_tests_missing)

if(NOT vantor_tests_missing)
    set(VANTOR_TESTS ON)
elseif(vantor_tests_choice STREQUAL "AUTO")
    message(STATUS "Tests left out: ${vantor_tests_missing} not installed "
                   "(apt-get install ${vantor_tests_missing}; `${vantor_tests_target}` asks for them)")
    set(VANTOR_TESTS OFF)
else()
    message(FATAL_ERROR "The tests need ${vantor_tests_missing}, not installed. Install with\n"
                        "    sudo apt-get install ${vantor_tests_missing}\n"
                        "or build without the tests: `make` (or -DVANTOR_TESTS=OFF).")
endif()
