# Cross toolchain for the 64-bit Windows plug-in: Debian's mingw-w64 (x86-64), in its
# POSIX-threads flavour (std::mutex and std::thread need it; the thread library is linked
# in statically), with the drawing libraries that scripts/build-windows-deps.sh built:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
#         [-DQUORVANE_WINDOWS_DEPS=<cache>/current]   (default: build-windows/deps/current)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_triple}-windres)

set(QUORVANE_WINDOWS_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build-windows/deps/current" CACHE PATH
    "Prefix of the Windows drawing libraries (scripts/build-windows-deps.sh)")
get_filename_component(QUORVANE_WINDOWS_DEPS "${QUORVANE_WINDOWS_DEPS}" ABSOLUTE)
# Try-compiles see a copy of this file without the cache: hand the prefix on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUORVANE_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${_triple} ${QUORVANE_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config answers from the cross prefix only, never the build machine's libraries.
set(ENV{PKG_CONFIG_LIBDIR} "${QUORVANE_WINDOWS_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
