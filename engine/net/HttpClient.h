#pragma once

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

#include <chrono>
#include <functional>
#include <memory>

namespace engine {

// Runs GET requests on one worker thread with libcurl, several at a time, and hands each answer back on the
// main thread: the worker never calls game code itself, it posts the callback through the poster. TLS
// certificates and host names are always verified. shutdown() (and the destructor) cancels what is in flight,
// drops those callbacks and joins the worker; after it returns nothing more is posted.
class HttpClient {
public:
    // Queues a function to run on the main thread; called from the worker thread, so it must be thread-safe.
    using Poster = std::function<void(std::function<void()>)>;

    // The process-wide client, created on first use with the Director's scheduler as its poster.
    static HttpClient& getInstance();
    // Shuts the process-wide client down and drops it; call it before the Director goes away.
    static void destroyInstance();

    // Without a poster, every answer goes to the scheduler of the Director that is current when its request
    // is sent (Scheduler::performFunctionInMainThread); requests must then be sent on the main thread.
    explicit HttpClient(Poster poster = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET request and returns at once. After shutdown the callback is still called, with a failure.
    void send(HttpRequest request);
    // Idempotent; blocks until the worker has stopped.
    void shutdown();

    // The process-wide client if one was made, else nullptr (asking creates none).
    static HttpClient* existingInstance();
    // Blocks until every request sent has had its answer posted, but no longer than budget after the latest send:
    // a host stepping a fixed frame then sees each answer on the same frame however loaded the machine is, and a
    // server that never answers costs one budget, not every frame. True when nothing is in flight.
    bool waitForAnswers(std::chrono::milliseconds budget);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
