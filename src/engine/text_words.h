#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

namespace korvane {

// The words of one line of a data file, split at blanks, tabs and carriage returns.
inline void splitWords(std::string_view line, std::vector<std::string_view>& words) {
    words.clear();
    for (size_t at = 0; at < line.size();) {
        const size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) break;
        const size_t stop = std::min(line.find_first_of(" \t\r", start), line.size());
        words.push_back(line.substr(start, stop - start));
        at = stop;
    }
}

}  // namespace korvane
