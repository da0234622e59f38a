// Where a failure line goes, one implementation per system (log_output_posix.cpp,
// log_output_win32.cpp). Both write the whole line or give up quietly.
#pragma once

#include <cstddef>

void writeToStandardError(const char* line, std::size_t length);
// Appends to the file the environment variable QUORVANE_LOG names, if any.
void appendToLogFile(const char* line, std::size_t length);
