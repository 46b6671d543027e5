/*
 * Drives an HTTP client against a small server on the loopback interface in the same process. The
 * client hands finished work to a poster function, which here appends to a locked queue, and the
 * test thread runs that queue itself, so it decides when response callbacks happen. The callbacks
 * fill a collector that the assertions read without a lock, because filling and reading share one
 * thread. The default client is tested through the engine's frame loop instead of the queue.
 */
#include "engine/net/HttpClient.h"

#include "LoopbackHttpServer.h"
#include "engine/testing/Frames.h"
#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using koboru_test::LoopbackHttpServer;

constexpr const char* kDateLine = "Date: Tue, 03 Jan 2023 22:03:28 GMT";
// Guards against a hang only; every wait normally ends far sooner.
constexpr auto kHangGuard = std::chrono::seconds(20);

// Stands in for the main thread: the worker posts here, the test thread runs what was posted.
class MainQueue {
public:
    // The returned function keeps a pointer to this queue, so the queue must outlive a client that
    // holds it. The tests get this by declaring the queue before the client, or as a fixture
    // member.
    HttpClient::Poster poster() {
        return [this](std::function<void()> fn) {
            std::lock_guard<std::mutex> lock(_mutex);
            _queue.push_back(std::move(fn));
        };
    }
    size_t size() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _queue.size();
    }
    // Swaps the queue out under the lock and runs the functions after releasing it. Run under the
    // lock, a function that posts again would deadlock on the non-recursive mutex; this way its
    // post waits for the next drain.
    void drain() {
        std::vector<std::function<void()>> ready;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            ready.swap(_queue);
        }
        for (auto& fn : ready) {
            fn();
        }
    }
    // Waits, running nothing, until something was posted.
    bool waitForPost() {
        const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
        while (size() == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return size() > 0;
    }
    // The condition is tested before each drain, so one that already holds runs nothing. It needs
    // no lock while it reads state that only drained functions change, since they run on this same
    // thread.
    template <typename Pred> bool pumpUntil(Pred done) {
        const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

private:
    std::mutex _mutex;
    std::vector<std::function<void()>> _queue;
};

// Takes the server pointer by reference because the handler is created before the pointer is set;
// its value is read when a request comes in.
std::string serve(const std::string& path, LoopbackHttpServer*& self) {
    if (path == "/date") {
        return LoopbackHttpServer::answer(200, "OK", {kDateLine, "X-Koboru: yes"}, "hello");
    }
    if (path == "/stall") {
        self->waitForStop();
        return {};
    }
    return LoopbackHttpServer::answer(404, "Not Found", {kDateLine}, "no such page");
}

// The two vectors grow together: threads[i] is the thread on which responses[i] was delivered.
struct Collected {
    std::vector<HttpResponse> responses;
    std::vector<std::thread::id> threads;
};

// The callback holds a reference to the collector, so that object must stay alive for as long as
// the callback can still run.
HttpRequest requestTo(const std::string& url, Collected& into) {
    HttpRequest r;
    r.url = url;
    r.noProxy = "*";
    r.connectTimeoutSeconds = 3.0f;
    r.callback = [&into](const HttpResponse& response) {
        into.responses.push_back(response);
        into.threads.push_back(std::this_thread::get_id());
    };
    return r;
}

class HttpClientTest : public ::testing::Test {
protected:
    // The pointer is declared before the server, so its null initializer runs first and the
    // assignment here comes last. The URLs are requested from test bodies, after this constructor
    // has finished, so the handler then finds the pointer set.
    HttpClientTest() : server([this](const std::string& path) { return serve(path, self); }) { self = &server; }

    LoopbackHttpServer* self = nullptr;
    LoopbackHttpServer server;
    MainQueue main;
};

TEST_F(HttpClientTest, AnswerWithDateHeaderArrivesOnlyThroughTheMainThread) {
    ASSERT_NE(server.port(), 0);
    HttpClient client(main.poster());
    Collected got;
    HttpRequest request = requestTo(server.url("/date"), got);
    request.tag = "clock";
    client.send(std::move(request));

    // Waiting without draining separates two steps: the worker has posted by now, yet the
    // collector must still be empty until the queue is pumped.
    ASSERT_TRUE(main.waitForPost());
    EXPECT_TRUE(got.responses.empty()) << "the worker must not call the callback itself";
    ASSERT_TRUE(main.pumpUntil([&] { return !got.responses.empty(); }));

    const HttpResponse& r = got.responses[0];
    EXPECT_EQ(got.threads[0], std::this_thread::get_id());
    EXPECT_TRUE(r.succeeded) << r.errorMessage;
    EXPECT_EQ(r.responseCode, 200);
    EXPECT_EQ(r.tag, "clock");
    EXPECT_EQ(r.body, "hello");
    // The raw header text keeps its CRLF line ends, while the split lines compared below come
    // without them.
    EXPECT_NE(r.headerText.find(std::string(kDateLine) + "\r\n"), std::string::npos);
    const auto lines = r.getHeaderLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "HTTP/1.1 200 OK");
    EXPECT_NE(std::find(lines.begin(), lines.end(), kDateLine), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "X-Koboru: yes"), lines.end());
}

TEST_F(HttpClientTest, FailuresCarryAMessageAndWhatArrived) {
    struct Case {
        const char* name;
        std::string url;
        float readTimeout;
        long code;
        const char* messagePart;
        const char* body;
    };
    // Code 0 stands for a request that got no HTTP status, while the 404 keeps its body and
    // headers although it counts as a failure. The empty messagePart matches at position 0 of
    // whatever text arrives, so for that case the check for a non-empty message is the one that
    // counts.
    const Case cases[] = {
        {"not found", server.url("/missing"), 5.0f, 404, "HTTP status 404", "no such page"},
        {"refused", "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()) + "/date", 5.0f, 0,
         "127.0.0.1", ""},
        {"read time-out", server.url("/stall"), 1.0f, 0, "read timed out", ""},
        {"not http", "file:///etc/hostname", 5.0f, 0, "", ""},
    };
    HttpClient client(main.poster());
    Collected got;
    for (const Case& c : cases) {
        HttpRequest request = requestTo(c.url, got);
        request.readTimeoutSeconds = c.readTimeout;
        request.tag = c.name;
        client.send(std::move(request));
    }
    ASSERT_TRUE(main.pumpUntil([&] { return got.responses.size() == std::size(cases); }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Answers are collected in the order they finish, and the stalled request needs about a
        // second, so each case is matched by tag instead of by index.
        const auto it = std::find_if(got.responses.begin(), got.responses.end(),
                                     [&](const HttpResponse& r) { return r.tag == c.name; });
        ASSERT_NE(it, got.responses.end());
        EXPECT_FALSE(it->succeeded);
        EXPECT_EQ(it->responseCode, c.code);
        EXPECT_FALSE(it->errorMessage.empty());
        EXPECT_NE(it->errorMessage.find(c.messagePart), std::string::npos) << it->errorMessage;
        EXPECT_EQ(it->body, c.body);
    }
    const auto notFound = std::find_if(got.responses.begin(), got.responses.end(),
                                       [](const HttpResponse& r) { return r.tag == "not found"; });
    // The loop above has already asserted that this tag was found, so the iterator can be
    // dereferenced.
    const auto lines = notFound->getHeaderLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), kDateLine), lines.end());
}

TEST(HttpClientConcurrency, RequestsAreInFlightTogether) {
    // The server answers none of them until all three have arrived, so they can only finish if they overlap.
    constexpr int kRequests = 3;
    // Declared before the server, whose handler refers to them, so they are destroyed after it.
    std::mutex mutex;
    std::condition_variable arrived;
    int waiting = 0;
    LoopbackHttpServer server([&](const std::string&) {
        std::unique_lock<std::mutex> lock(mutex);
        ++waiting;
        arrived.notify_all();
        // With a client that sent one request at a time, the first handler would wait here for
        // kHangGuard and then answer 503, so the test fails instead of hanging.
        const bool all = arrived.wait_for(lock, kHangGuard, [&] { return waiting >= kRequests; });
        return all ? LoopbackHttpServer::answer(200, "OK", {}, "together")
                   : LoopbackHttpServer::answer(503, "Alone", {}, "");
    });
    MainQueue main;
    HttpClient client(main.poster());
    Collected got;
    for (int i = 0; i < kRequests; ++i) {
        HttpRequest request = requestTo(server.url("/gather"), got);
        request.tag = std::to_string(i);
        client.send(std::move(request));
    }
    ASSERT_TRUE(main.pumpUntil([&] { return got.responses.size() == kRequests; }));
    std::vector<std::string> tags;
    for (const auto& r : got.responses) {
        EXPECT_TRUE(r.succeeded) << r.errorMessage;
        EXPECT_EQ(r.body, "together");
        tags.push_back(r.tag);
    }
    // The three may finish in whatever order, so the tags are sorted before comparing.
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<std::string>{"0", "1", "2"}));
}

TEST_F(HttpClientTest, ShutdownCancelsStalledRequestsAndLaterSendsFail) {
    HttpClient client(main.poster());
    Collected got;
    for (int i = 0; i < 2; ++i) {
        HttpRequest request = requestTo(server.url("/stall"), got);
        request.readTimeoutSeconds = 0.0f; // only cancellation can end these
        client.send(std::move(request));
    }
    const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
    // Both requests must have reached the server before the shutdown; otherwise it might stop
    // requests that had not started, and the count of 2 checked at the end would not hold.
    while (server.requestCount() < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(server.requestCount(), 2);

    client.shutdown();
    // A second shutdown has to be harmless.
    client.shutdown();
    main.drain();
    EXPECT_TRUE(got.responses.empty()) << "cancelled requests must not call back";

    // A send after shutdown still gets its callback, at the latest in the next drain, and the
    // unchanged request count shows that nothing reached the server.
    client.send(requestTo(server.url("/date"), got));
    main.drain();
    ASSERT_EQ(got.responses.size(), 1u);
    EXPECT_FALSE(got.responses[0].succeeded);
    EXPECT_EQ(got.responses[0].errorMessage, "HTTP client is shut down");
    EXPECT_EQ(server.requestCount(), 2);
}

// A host stepping fixed frames waits for answers: after the wait the answer is posted, while a server that never
// answers holds the wait for the budget and then reports the request still in flight.
TEST_F(HttpClientTest, WaitingForAnswersEndsWithTheAnswerOrTheBudget) {
    HttpClient client(main.poster());
    EXPECT_TRUE(client.waitForAnswers(std::chrono::milliseconds(0))) << "nothing sent, nothing to wait for";

    Collected got;
    client.send(requestTo(server.url("/date"), got));
    ASSERT_TRUE(client.waitForAnswers(kHangGuard));
    // Ending the wait means posted, not delivered: the callback runs in the drain that follows.
    EXPECT_EQ(main.size(), 1u) << "the answer is posted by the time the wait ends";
    main.drain();
    ASSERT_EQ(got.responses.size(), 1u);
    EXPECT_TRUE(got.responses[0].succeeded);

    HttpRequest stalled = requestTo(server.url("/stall"), got);
    stalled.readTimeoutSeconds = 0.0f;
    client.send(std::move(stalled));
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(client.waitForAnswers(std::chrono::milliseconds(200)));
    // The bound is 50 ms below the budget, leaving slack for timer precision.
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(150));
    // Running out of budget must not drop the request, so a second wait gives the same result.
    EXPECT_FALSE(client.waitForAnswers(std::chrono::milliseconds(200))) << "still in flight";
    client.shutdown();
    EXPECT_TRUE(client.waitForAnswers(kHangGuard)) << "a shut-down client has nothing in flight";
    EXPECT_EQ(main.size(), 0u);
}

TEST_F(HttpClientTest, DefaultClientAnswersThroughTheDirectorsScheduler) {
    Collected got;
    HttpClient::getInstance().send(requestTo(server.url("/date"), got));
    const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
    while (got.responses.empty() && std::chrono::steady_clock::now() < deadline) {
        engine::testing::advanceFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The shared client goes before the assertions, so a fatal one cannot return early and leave
    // it alive with a callback that refers to the local collector.
    HttpClient::destroyInstance();
    engine::testing::resetEngine();
    ASSERT_EQ(got.responses.size(), 1u);
    EXPECT_TRUE(got.responses[0].succeeded) << got.responses[0].errorMessage;
    EXPECT_EQ(got.threads[0], std::this_thread::get_id());
}

TEST(HttpResponse, HeaderLinesSplitAtLineFeeds) {
    HttpResponse r;
    // Lines end at the line feed and lose a carriage return before it. The final CRLF gives one
    // empty line, and no further entry follows the last line feed.
    r.headerText = "HTTP/1.1 200 OK\r\nDate: x, 1\r\nBare: lf\n\r\n";
    EXPECT_EQ(r.getHeaderLines(), (std::vector<std::string>{"HTTP/1.1 200 OK", "Date: x, 1", "Bare: lf", ""}));
    r.headerText = "Unterminated";
    EXPECT_EQ(r.getHeaderLines(), (std::vector<std::string>{"Unterminated"}));
}

} // namespace
