/*
 * Looks names up in a list and suggests one when the lookup fails. Lookup prefers an exact match
 * and otherwise ignores case; suggestions compare lower-case text, first by beginning or end and
 * then by edit distance.
 */
#include "tools/cli/names.h"

#include <strings.h>

#include <algorithm>
#include <cctype>

namespace {

std::string lowerCase(std::string text) {
    // Taking unsigned char keeps bytes above 127 from reaching tolower as negative numbers.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Counts insertions, deletions and replacements with a single row of the table; diagonal keeps the
// previous row's left neighbour, which has already been overwritten. Two swapped letters cost 2.
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

int findName(const std::vector<std::string>& names, const std::string& wanted) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == wanted) return static_cast<int>(i);
    }
    int found = -1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (strcasecmp(names[i].c_str(), wanted.c_str()) != 0) continue;
        // A second match that differs only in case makes the name ambiguous, so none is chosen.
        if (found >= 0) return -1;
        found = static_cast<int>(i);
    }
    return found;
}

std::string nearestName(const std::vector<std::string>& names, const std::string& wanted) {
    const std::string lowWanted = lowerCase(wanted);
    // An empty text would count as the beginning of every name.
    if (lowWanted.empty()) return "";
    for (const std::string& name : names) {
        const std::string low = lowerCase(name);
        // The first such name in list order wins, even if a later one is closer.
        if (low.starts_with(lowWanted) || low.ends_with(lowWanted)) return name;
    }
    std::string best;
    // One above the largest distance accepted: 12 letters allow 4 edits, and 8 or fewer allow 2.
    std::size_t bestDistance = std::max<std::size_t>(2, lowWanted.size() / 3) + 1;
    for (const std::string& name : names) {
        const std::size_t distance = editDistance(lowerCase(name), lowWanted);
        // A tie keeps the earlier name; if none is near enough, best stays empty.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = name;
        }
    }
    return best;
}
