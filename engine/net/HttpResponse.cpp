/*
 * Splits a stored header block into lines, keeping empty ones and accepting a last line without a
 * line feed.
 */
#include "engine/net/HttpResponse.h"

namespace engine {

std::vector<std::string> HttpResponse::getHeaderLines() const {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < headerText.size()) {
        size_t end = headerText.find('\n', start);
        const bool terminated = end != std::string::npos;
        if (!terminated) {
            end = headerText.size();
        }
        std::string line = headerText.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        // Without a line feed, end is the text's size, so the loop ends here.
        start = terminated ? end + 1 : end;
    }
    return lines;
}

} // namespace engine
