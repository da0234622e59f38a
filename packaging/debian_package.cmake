# The Debian package: `cpack -G DEB` in a build folder makes quorvane_<version>_<arch>.deb,
# installing into /usr (the plug-in into /usr/lib/vst). Packagers set the maintainer.
set(QUORVANE_PACKAGE_MAINTAINER "Brisemont Productions <packages@brisemont.example>"
  CACHE STRING "Maintainer field of the Debian package")

# Debian wants its own changelog in the package; its entry is made from this version's
# entry in CHANGELOG.md, whose heading carries the release date.
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md _release_heading
  REGEX "^## ${QUORVANE_VERSION_SHORT} \\([0-9]+-[0-9]+-[0-9]+\\)$" LIMIT_COUNT 1)
if(NOT _release_heading)
  message(FATAL_ERROR "CHANGELOG.md has no heading \"## ${QUORVANE_VERSION_SHORT} (YYYY-MM-DD)\" for this version")
endif()
string(REGEX REPLACE ".*\\(([0-9-]+)\\)$" "\\1" _release_date "${_release_heading}")
execute_process(COMMAND date -u -R -d "${_release_date} 12:00" OUTPUT_VARIABLE _release_date_rfc
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(_debian_changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog)
file(WRITE ${_debian_changelog}
  "quorvane (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
  "  * Release ${QUORVANE_VERSION_SHORT}; the changes are in\n"
  "    /usr/share/doc/quorvane/CHANGELOG.md.\n\n"
  " -- ${QUORVANE_PACKAGE_MAINTAINER}  ${_release_date_rfc}\n")
execute_process(COMMAND gzip -9 -n -f ${_debian_changelog} COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${_debian_changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VENDOR "Brisemont Productions")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "analogue gain stage and transformer model (VST 2.4 plug-in)")
set(CPACK_PACKAGE_DESCRIPTION "Quorvane is an audio effect plug-in for VST 2.4 hosts on Linux that
models how the gain stages and transformers of analogue equipment work on
each other: two half-wave stages with their own emphasis, gain, frequency
and dynamics, a saturating output stage and a dry mix, in double precision.
It comes with nine factory programs, a fixed editor and an HTML manual.
.
The package also holds quorvane-render, which runs audio files through the
plug-in from the command line, and quorvane-snapshot, which draws the editor
into a PNG file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUORVANE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The manual link opens the manual in the desktop's browser.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
