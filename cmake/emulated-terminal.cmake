# The terminal emulator of the tests and the benchmark: libvterm (Debian libvterm-dev) behind
# tests/support/vterm. Included by the tests and by the benchmark, defined once.
include_guard(GLOBAL)
find_package(PkgConfig REQUIRED)
pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET vterm)
# Built only for the targets that link it, not by a plain `make`.
add_library(vantor_vterm STATIC EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/tests/support/vterm/emulated_terminal.cpp)
target_include_directories(vantor_vterm PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(vantor_vterm PUBLIC vantor_console PkgConfig::VTERM)
