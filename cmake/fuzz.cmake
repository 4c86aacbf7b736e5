# The whole-program fuzzer and the check it makes after every run.
#
# vantor-key-fuzzer (with VANTOR_FUZZ): the key reader alone, fuzz/keys/key_stream.hpp.
# vantor_fuzzrun (always): the check of the written bytes and one fuzz run, built with the
# project's compiler; vantor-fuzz-seeds writes the seed corpus; fuzz_tests (with VANTOR_TESTS) tests the check and replays the committed
# inputs. vantor-fuzzer (with VANTOR_FUZZ, clang only): the libFuzzer target. `make fuzz` builds
# it in build-fuzz and runs it.
option(VANTOR_FUZZ "Build the libFuzzer target vantor-fuzzer (clang only)" OFF)

if(WIN32)
    return()
endif()

# A players' build (neither tests nor fuzzer asked for) leaves them out of `make`; they can
# still be built by name (cmake --build build --target vantor-fuzz-seeds).
set(fuzz_in_all)
if(NOT VANTOR_TESTS AND NOT VANTOR_FUZZ)
    set(fuzz_in_all EXCLUDE_FROM_ALL)
endif()

file(GLOB fuzzrun_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/*.cpp)
list(FILTER fuzzrun_sources EXCLUDE REGEX "/(whole_program_fuzzer|seed_writer)\\.cpp$")
add_library(vantor_fuzzrun STATIC ${fuzz_in_all} ${fuzzrun_sources})
target_include_directories(vantor_fuzzrun PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(vantor_fuzzrun PUBLIC vantor_app vantor_testsupport)

# Writes the seed corpus fuzz/corpus from the demo game: vantor-fuzz-seeds fuzz/corpus
add_executable(vantor-fuzz-seeds ${fuzz_in_all} ${PROJECT_SOURCE_DIR}/fuzz/seed_writer.cpp)
target_link_libraries(vantor-fuzz-seeds PRIVATE vantor_fuzzrun)

if(VANTOR_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
    file(GLOB fuzz_test_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/fuzz/*.cpp)
    add_executable(fuzz_tests ${fuzz_test_sources})
    target_link_libraries(fuzz_tests PRIVATE vantor_fuzzrun GTest::gtest_main)
    target_compile_definitions(fuzz_tests PRIVATE VANTOR_FUZZ_DIR="${PROJECT_SOURCE_DIR}/fuzz")
    gtest_discover_tests(fuzz_tests DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 120)
endif()

# The key reader's fuzz check (fuzz/keys): the library, its tests, and below its libFuzzer target.
add_library(vantor_keyfuzz STATIC ${fuzz_in_all} ${PROJECT_SOURCE_DIR}/fuzz/keys/key_stream.cpp)
target_include_directories(vantor_keyfuzz PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(vantor_keyfuzz PUBLIC vantor_posix_terminal)
if(VANTOR_TESTS)
    file(GLOB key_fuzz_test_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/fuzz/keys/*.cpp)
    add_executable(key_fuzz_tests ${key_fuzz_test_sources})
    target_link_libraries(key_fuzz_tests PRIVATE vantor_keyfuzz GTest::gtest_main)
    gtest_discover_tests(key_fuzz_tests DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 120)
endif()

# The engine save's fuzz check (fuzz/engine): the library, its tests and its seed writer; below
# its libFuzzer target.
add_library(vantor_enginefuzz STATIC ${fuzz_in_all} ${PROJECT_SOURCE_DIR}/fuzz/engine/engine_save_check.cpp)
target_include_directories(vantor_enginefuzz PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(vantor_enginefuzz PUBLIC vantor_engine vantor_quickedits vantor_soldiers)
add_executable(vantor-engine-fuzz-seeds ${fuzz_in_all}
    ${PROJECT_SOURCE_DIR}/fuzz/engine/engine_seed_writer.cpp)
target_link_libraries(vantor-engine-fuzz-seeds PRIVATE vantor_testsupport)
if(VANTOR_TESTS)
    file(GLOB engine_fuzz_test_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/fuzz/engine/*.cpp)
    add_executable(engine_fuzz_tests ${engine_fuzz_test_sources})
    target_link_libraries(engine_fuzz_tests PRIVATE vantor_enginefuzz vantor_testsupport GTest::gtest_main)
    gtest_discover_tests(engine_fuzz_tests DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 120)
endif()

if(NOT VANTOR_FUZZ)
    return()
endif()
# clang 15 is the first with the std::source_location that the program uses.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 15)
    message(FATAL_ERROR "VANTOR_FUZZ needs clang 15 or later: -DCMAKE_CXX_COMPILER=clang++-16")
endif()

# Coverage for the fuzzer in every target of this folder: CMAKE_CXX_FLAGS as it stands at the
# end of the folder's CMakeLists.txt applies to all of them, also those defined before.
string(APPEND CMAKE_CXX_FLAGS " -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all")
string(APPEND CMAKE_EXE_LINKER_FLAGS " -fsanitize=address,undefined")

add_executable(vantor-fuzzer ${PROJECT_SOURCE_DIR}/fuzz/whole_program_fuzzer.cpp)
target_link_libraries(vantor-fuzzer PRIVATE vantor_fuzzrun)
target_link_options(vantor-fuzzer PRIVATE -fsanitize=fuzzer)
set_target_properties(vantor-fuzzer PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

add_executable(vantor-engine-fuzzer ${PROJECT_SOURCE_DIR}/fuzz/engine/engine_save_fuzzer.cpp)
target_link_libraries(vantor-engine-fuzzer PRIVATE vantor_enginefuzz)
target_link_options(vantor-engine-fuzzer PRIVATE -fsanitize=fuzzer)
set_target_properties(vantor-engine-fuzzer PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

add_executable(vantor-key-fuzzer ${PROJECT_SOURCE_DIR}/fuzz/keys/key_reader_fuzzer.cpp)
target_link_libraries(vantor-key-fuzzer PRIVATE vantor_keyfuzz)
target_link_options(vantor-key-fuzzer PRIVATE -fsanitize=fuzzer)
set_target_properties(vantor-key-fuzzer PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
