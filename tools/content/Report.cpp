/*
 * Counts each problem and prints it to stderr at once, as "where: error: what", without stopping
 * the caller.
 */
#include "Report.h"

#include <cstdio>

namespace content {

void Report::error(const std::string& where, const std::string& what) {
    ++_errors;
    std::fprintf(stderr, "%s: error: %s\n", where.c_str(), what.c_str());
}

void Report::warning(const std::string& where, const std::string& what) {
    ++_warnings;
    std::fprintf(stderr, "%s: warning: %s\n", where.c_str(), what.c_str());
}

} // namespace content
