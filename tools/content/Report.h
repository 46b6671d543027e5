#pragma once

#include <string>

namespace content {

// Collects the problems a content build finds. Errors (broken manifests, shapes Box2D would reject, files that
// cannot be written) fail the build; warnings (a frame named twice, a table that is not there yet) are printed
// and the build goes on.
class Report {
public:
    void error(const std::string& where, const std::string& what);
    void warning(const std::string& where, const std::string& what);
    int errors() const { return _errors; }
    int warnings() const { return _warnings; }

private:
    int _errors = 0;
    int _warnings = 0;
};

} // namespace content
