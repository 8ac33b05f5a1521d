# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (posix threads, for std::thread
# and friends). The programs link libgcc, libstdc++ and winpthread statically, so each .exe
# runs on its own, on Windows or under Wine, which runs the tests here:
#   cmake -S . -B build-mingw -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DPLINDO_BUILD_UI=OFF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(plindo_mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${plindo_mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${plindo_mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${plindo_mingw_triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${plindo_mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Header-only libraries that Debian packages for the build machine only.
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/mingw-w64-packages CACHE PATH "")

find_program(PLINDO_WINE NAMES wine wine64)
if(PLINDO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PLINDO_WINE})
endif()
