#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// One broken rule of a content pack: the pack file it is in, the place inside that file (an id, a member, a map
// cell), the rule's name and a readable detail.
struct LintProblem {
    std::string file;
    std::string place;
    std::string rule;
    std::string detail;

    // "file: place: [rule] detail", one line.
    std::string toString() const;
};

// The problems a lint run found, in the order the checks met them. Checks only add; the caller prints.
class LintReport {
public:
    void Add(std::string file, std::string place, std::string_view rule, std::string detail);

    const std::vector<LintProblem>& problems() const { return _problems; }
    bool empty() const { return _problems.empty(); }
    size_t size() const { return _problems.size(); }
    // How many problems break that rule.
    size_t count(std::string_view rule) const;
    bool has(std::string_view rule) const { return count(rule) != 0; }

    // Every problem, one per line.
    void Print(std::ostream& out) const;

private:
    std::vector<LintProblem> _problems;
};
