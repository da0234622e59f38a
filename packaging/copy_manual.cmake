# Run at build time: makes DESTINATION an exact copy of the manual folder (pictures
# included) with the version filled into manual.html, so that the build tree's plug-in
# finds its manual beside it and the install takes this copy.
#   cmake -DSOURCE=<manual folder> -DDESTINATION=<folder> -DQUORVANE_VERSION_SHORT=<x.y.z> -P copy_manual.cmake
file(GLOB_RECURSE _copied RELATIVE "${DESTINATION}" "${DESTINATION}/*")
foreach(_file IN LISTS _copied)
  if(NOT EXISTS "${SOURCE}/${_file}")
    file(REMOVE "${DESTINATION}/${_file}")  # a picture taken out of the manual
  endif()
endforeach()
file(MAKE_DIRECTORY "${DESTINATION}")
file(COPY "${SOURCE}/" DESTINATION "${DESTINATION}" PATTERN "manual.html" EXCLUDE)
configure_file("${SOURCE}/manual.html" "${DESTINATION}/manual.html" @ONLY)
