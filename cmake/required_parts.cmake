# Parts of the source tree that a build needs. A missing one stops the configuration and
# names it, rather than a build that quietly leaves it out.
function(quorvane_require_file path what)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "${path} is missing: ${what}")
  endif()
endfunction()

# Adds each named subfolder of the current folder, all of which must be there.
function(quorvane_add_subdirectories)
  foreach(_dir IN LISTS ARGN)
    quorvane_require_file(${CMAKE_CURRENT_SOURCE_DIR}/${_dir}/CMakeLists.txt "the source tree is incomplete")
    add_subdirectory(${_dir})
  endforeach()
endfunction()
