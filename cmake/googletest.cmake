# Whether the tests are built, decided once for every test target. VANTOR_TESTS=AUTO (the
# default, the players' build) builds them where GoogleTest is installed and leaves them out,
# saying so, where it is not; ON (`make test`) insists and stops with the package to install;
# OFF never builds them. Afterwards VANTOR_TESTS is ON or OFF.
set(VANTOR_TESTS AUTO CACHE STRING "Build the tests: AUTO (where GoogleTest is installed), ON or OFF")
set_property(CACHE VANTOR_TESTS PROPERTY STRINGS AUTO ON OFF)

string(TOUPPER "${VANTOR_TESTS}" vantor_tests_choice)
if(NOT vantor_tests_choice STREQUAL "AUTO" AND NOT VANTOR_TESTS)
    set(VANTOR_TESTS OFF)
    return()
endif()

# The native tests link Debian's prebuilt GoogleTest; the Windows build compiles it from
# Debian's source package (cmake/windows-tests.cmake).
if(WIN32)
    set(vantor_gtest_package googletest)
    set(vantor_tests_target "make windows-test")
    if(EXISTS /usr/src/googletest/googletest/CMakeLists.txt)
        set(vantor_gtest_found TRUE)
    endif()
else()
    set(vantor_gtest_package libgtest-dev)
    set(vantor_tests_target "make test")
    find_package(GTest QUIET)
    set(vantor_gtest_found ${GTest_FOUND})
endif()

if(vantor_gtest_found)
    set(VANTOR_TESTS ON)
elseif(vantor_tests_choice STREQUAL "AUTO")
    message(STATUS "Tests left out: GoogleTest is not installed "
                   "(apt-get install ${vantor_gtest_package}; `${vantor_tests_target}` asks for them)")
    set(VANTOR_TESTS OFF)
else()
    message(FATAL_ERROR "The tests need GoogleTest, which is not installed. Install it with\n"
                        "    sudo apt-get install ${vantor_gtest_package}\n"
                        "or build without the tests: `make` (or -DVANTOR_TESTS=OFF).")
endif()
