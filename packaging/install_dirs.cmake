# The install folders, relative to CMAKE_INSTALL_PREFIX:
#   lib/vst/Quorvane.so
#   lib/vst/Quorvane Manual/     manual.html, face.png, pictures/
#   lib/lv2/Quorvane.lv2/        the LV2 bundle: description, presets, binaries, manual
#   bin/quorvane-render, bin/quorvane-snapshot
#   share/doc/quorvane/          README, changelog, licence and notices
#   share/man/man1/              the tools' manual pages
# Hosts scan lib/vst itself, not the multiarch library folder, so it is not LIBDIR.
set(QUORVANE_INSTALL_VSTDIR "lib/vst" CACHE STRING "Plug-in folder, relative to the prefix")
set(QUORVANE_INSTALL_LV2DIR "lib/lv2" CACHE STRING "LV2 bundle folder, relative to the prefix")
set(CMAKE_INSTALL_DOCDIR "share/doc/quorvane" CACHE PATH "Documentation folder")
include(GNUInstallDirs)
