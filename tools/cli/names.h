// Finding what a user named among a tool's names: exact first, then ignoring case, and the
// nearest name to suggest when nothing matches.
#pragma once

#include <string>
#include <vector>

// The index of the exact match, else of the only match ignoring case, else -1.
int findName(const std::vector<std::string>& names, const std::string& wanted);

// The name most like WANTED (one it begins or ends, else the fewest edits away), or "" when
// none is close enough to be what was meant.
std::string nearestName(const std::vector<std::string>& names, const std::string& wanted);
