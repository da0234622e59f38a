# Include roots per layer. The project-wide root lets any file include any other; a layer
# that must stand alone is compiled against a root of its own that holds only its folder
# (a link to it), so an include of any other folder's header does not even compile.
function(quorvane_own_include_root target folder)
  set(_root ${CMAKE_BINARY_DIR}/include-roots/${folder})
  file(MAKE_DIRECTORY ${_root})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${_root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${_root})
endfunction()

# Stops the build with a clear message when a file of `folder` includes a header of our
# own outside the folders in the list that follows it.
function(quorvane_check_layer_includes target folder)
  set(_allowed ${ARGN})
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  set(_stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.checked)
  string(REPLACE ";" "," _allowed_arg "${_allowed}")
  add_custom_command(OUTPUT ${_stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DFOLDER=${folder} "-DALLOWED=${_allowed_arg}"
            -DSTAMP=${_stamp} -P ${CMAKE_SOURCE_DIR}/cmake/check_layer_includes.cmake
    DEPENDS ${_files} ${CMAKE_SOURCE_DIR}/cmake/check_layer_includes.cmake
    COMMENT "Checking that ${folder}/ includes only ${_allowed}"
    VERBATIM)
  add_custom_target(${target}_include_check DEPENDS ${_stamp})
  add_dependencies(${target} ${target}_include_check)
endfunction()
