#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class HttpResponse;

namespace http {
constexpr float kDefaultConnectTimeoutSeconds = 30.0f;
constexpr float kDefaultReadTimeoutSeconds = 60.0f;
} // namespace http

// One GET request as the caller describes it: where to, how long to wait, and what to call with the answer.
// The callback runs on the main thread.
struct HttpRequest {
    using Callback = std::function<void(const HttpResponse&)>;

    std::string url;
    // Extra request header lines, each "Name: value".
    std::vector<std::string> headers;
    // Seconds to establish the connection (TCP and TLS); 0 or less means libcurl's own limit.
    float connectTimeoutSeconds = http::kDefaultConnectTimeoutSeconds;
    // Seconds the answer may stall, with no byte arriving, once the connection is up; rounded up to whole
    // seconds; 0 or less means no limit.
    float readTimeoutSeconds = http::kDefaultReadTimeoutSeconds;
    // Host names that bypass any proxy from the environment ("*" for all), as libcurl's no-proxy list.
    std::string noProxy;
    // Handed back unchanged in the response, so one callback can tell its requests apart.
    std::string tag;
    Callback callback;
};

} // namespace engine
