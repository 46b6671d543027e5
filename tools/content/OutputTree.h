#pragma once

#include "Report.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace content {

// The built pack's folder. Every file the build makes goes through it: a file whose bytes did not change is left
// untouched (its time stays, so nothing downstream rebuilds), and at the end every file the build did not make
// is removed, so a frame or map dropped from a manifest does not linger in the pack.
class OutputTree {
public:
    OutputTree(std::string root, Report& report) : _root(std::move(root)), _report(report) {}

    // Paths are relative to the root, with '/' separators.
    bool write(const std::string& path, const std::vector<uint8_t>& bytes);
    bool write(const std::string& path, const std::string& text);
    bool copyFile(const std::string& path, const std::string& sourceFile);
    bool has(const std::string& path) const { return _written.count(path) != 0; }
    const std::set<std::string>& written() const { return _written; }
    const std::string& root() const { return _root; }

    // Deletes every file under the root that this run did not write, then empty folders. Returns the count.
    int removeStale();

private:
    std::string _root;
    Report& _report;
    std::set<std::string> _written;
};

bool readFileBytes(const std::string& file, std::vector<uint8_t>& out);
bool readFileText(const std::string& file, std::string& out);

} // namespace content
