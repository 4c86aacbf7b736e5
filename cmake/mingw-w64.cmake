# Cross build for 64-bit Windows with Debian's mingw-w64 (apt-get install mingw-w64):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# The program and its tests link libgcc, libstdc++ and winpthread statically, so vantor.exe
# needs no DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VANTOR_MINGW x86_64-w64-mingw32)
# The posix threading flavour where it is installed (its libstdc++ has std::thread and
# std::mutex); the default compilers otherwise. C is there for GoogleTest's project().
find_program(CMAKE_CXX_COMPILER NAMES ${VANTOR_MINGW}-g++-posix ${VANTOR_MINGW}-g++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${VANTOR_MINGW}-gcc-posix ${VANTOR_MINGW}-gcc REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${VANTOR_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VANTOR_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
