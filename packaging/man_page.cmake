# Run at build time: writes a tool's manual page from its own --help text, so the two
# never disagree, compressed as Debian wants it.
#   cmake -DTOOL=<program> -DNAME=<name> -DSUMMARY=<one line> -DVERSION=<x.y.z> -DOUTPUT=<file.1.gz> -P man_page.cmake
execute_process(COMMAND ${TOOL} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} --help failed (${status})")
endif()
# Backslashes, and lines starting with a dot or an apostrophe, would be read as requests.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
string(TOUPPER "${NAME}" title)
get_filename_component(page "${OUTPUT}" NAME_WLE)
set(page_file "${CMAKE_CURRENT_BINARY_DIR}/${page}")
file(WRITE "${page_file}" ".TH ${title} 1 \"\" \"Quorvane ${VERSION}\" \"User Commands\"
.SH NAME
${NAME} \\- ${SUMMARY}
.SH DESCRIPTION
.nf
${help}.fi
.SH SEE ALSO
The manual, in the folder \\(lqQuorvane Manual\\(rq beside the plug-in, and
/usr/share/doc/quorvane/README.md.
")
execute_process(COMMAND gzip -9 -n -c "${page_file}" OUTPUT_FILE "${OUTPUT}" COMMAND_ERROR_IS_FATAL ANY)
