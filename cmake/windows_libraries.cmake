# The drawing libraries of the Windows build, from the static cross prefix that
# scripts/build-windows-deps.sh fills (cmake/mingw-w64.cmake points pkg-config there).
# The targets carry the names the Linux build's pkg-config gives them.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET GLOBAL cairo cairo-ft)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET GLOBAL freetype2)
pkg_check_modules(QV_PNG REQUIRED IMPORTED_TARGET GLOBAL libpng zlib)
# Static archives need their own dependencies on the link line too.
set_property(TARGET PkgConfig::CAIRO PROPERTY INTERFACE_LINK_LIBRARIES ${CAIRO_STATIC_LDFLAGS})
set_property(TARGET PkgConfig::QV_PNG PROPERTY INTERFACE_LINK_LIBRARIES ${QV_PNG_STATIC_LDFLAGS})
# Without this cairo.h declares its functions as imports from a cairo DLL.
target_compile_definitions(PkgConfig::CAIRO INTERFACE CAIRO_WIN32_STATIC_BUILD)
add_library(PNG::PNG ALIAS PkgConfig::QV_PNG)

# One file that needs no DLL beside it: the compiler's own run-time parts linked in.
add_link_options(-static -static-libgcc -static-libstdc++)

# The file hosts and users know the plug-in by.
set(QUORVANE_WINDOWS_LIBRARY_NAME "Quorvane v${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")

# The C99 printf family (%zu, two-digit exponents) rather than the Windows C runtime's.
add_compile_definitions(__USE_MINGW_ANSI_STDIO=1)
