# The Windows build (cmake/mingw-w64.cmake): the Win32 console backend takes the place of the
# POSIX one, and the save-folder layer gets the POSIX file calls it is written against.
file(GLOB win32_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/console/win32/*.cpp)
add_library(vantor_win32 STATIC ${win32_sources})
target_include_directories(vantor_win32 PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(vantor_win32 PUBLIC vantor_console)

# Every source of the layer sees win32_posix.hpp first, so that save_folder.cpp compiles
# unchanged: openat, fstatat, fdopendir, pread, pwrite and fsync come from there.
set(VANTOR_POSIX_ON_WINDOWS -include ${PROJECT_SOURCE_DIR}/src/savefolder/win32_posix.hpp)
target_compile_options(vantor_savefolder PRIVATE ${VANTOR_POSIX_ON_WINDOWS})

# The players' download, `make windows-package`.
include(${PROJECT_SOURCE_DIR}/cmake/windows-package.cmake)
