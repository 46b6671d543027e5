/*
 * Keeps lint problems in the order they were added and writes each as one line of text; counting a
 * rule scans the whole list.
 */
#include "lint/LintReport.h"

#include <algorithm>
#include <ostream>

std::string LintProblem::toString() const {
    std::string line = file;
    // A problem without a place concerns the file as a whole, and its line leaves that part out.
    if (!place.empty()) {
        line += ": " + place;
    }
    line += ": [" + rule + "] " + detail;
    return line;
}

void LintReport::Add(std::string file, std::string place, std::string_view rule, std::string detail) {
    _problems.push_back({std::move(file), std::move(place), std::string(rule), std::move(detail)});
}

size_t LintReport::count(std::string_view rule) const {
    return static_cast<size_t>(
        std::count_if(_problems.begin(), _problems.end(), [&](const LintProblem& p) { return p.rule == rule; }));
}

void LintReport::Print(std::ostream& out) const {
    for (const LintProblem& problem : _problems) {
        out << problem.toString() << '\n';
    }
}
