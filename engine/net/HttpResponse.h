#pragma once

#include <string>
#include <vector>

namespace engine {

// The outcome of one request. succeeded is true only when a whole answer arrived with a 2xx status; otherwise
// errorMessage says why (the transport's error, or the status). Whatever part of the answer arrived is kept:
// a 404 still carries its status, headers and body.
class HttpResponse {
public:
    std::string url;
    std::string tag;
    bool succeeded = false;
    // HTTP status of the last answer received; 0 when none arrived.
    long responseCode = 0;
    std::string errorMessage;
    // The header block exactly as received: status line and header lines, each ended by CR LF.
    std::string headerText;
    std::string body;

    // headerText split at every line feed, each line without its LF and without a CR before it; the empty line
    // that ends the block is kept.
    std::vector<std::string> getHeaderLines() const;
};

} // namespace engine
