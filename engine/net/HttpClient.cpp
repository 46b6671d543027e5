/*
 * Carries out HTTP GET transfers on one worker thread through libcurl's multi interface and posts
 * each outcome as a closure. send() wraps a request in a Transfer, queues it under the mutex and
 * wakes the worker; run() takes the whole queue, starts the transfers, drives them and delivers
 * those that finish. The mutex guards the queue, the in-flight count and the stop flags, while the
 * map of active transfers is local to the worker and needs no lock. shutdown() has to join the
 * worker before it frees the multi handle, because the worker uses that handle without holding the
 * mutex.
 */
#include "engine/net/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

// Upper bound of one wait of the worker; curl's own timers and wake-ups end it sooner.
constexpr int kPollMilliseconds = 1000;
constexpr const char* kUserAgent = "Koboru";

// The slot is constructed at the first call, not at program start, so getInstance() can have the
// Director made before it.
std::unique_ptr<HttpClient>& instanceSlot() {
    static std::unique_ptr<HttpClient> instance;
    return instance;
}

void initCurlOnce() {
    // libcurl's global setup must be finished before other curl calls; call_once also makes a
    // second constructing thread wait for it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpClient::Poster schedulerPoster() {
    // The scheduler is looked up here, on the sender's thread, so the worker never asks the
    // Director for it. The pointer is not owned: the scheduler must outlive every transfer that
    // carries this poster.
    Scheduler* scheduler = Director::getInstance().getScheduler();
    return [scheduler](std::function<void()> fn) { scheduler->performFunctionInMainThread(std::move(fn)); };
}

// One request while the worker owns it.
struct Transfer {
    HttpRequest request;
    HttpResponse response;
    HttpClient::Poster post;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // libcurl writes into this buffer during the transfer, so it lives as long as the handle; it
    // starts empty so that fillOutcome() can tell whether a message came.
    char error[CURL_ERROR_SIZE] = {};

    // A handle that joined the multi must be removed from it before this runs; run() does so on
    // both of its ways out.
    ~Transfer() {
        if (headers) {
            curl_slist_free_all(headers);
        }
        if (easy) {
            curl_easy_cleanup(easy);
        }
    }
};

// The data has no terminating zero, so the length is passed on; returning any other count would
// make libcurl abort the transfer.
size_t appendHeader(char* data, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->response.headerText.append(data, size * count);
    return size * count;
}

size_t appendBody(char* data, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->response.body.append(data, size * count);
    return size * count;
}

bool configure(Transfer& t) {
    t.easy = curl_easy_init();
    if (!t.easy) {
        return false;
    }
    CURL* e = t.easy;
    // From here on libcurl holds raw pointers to t, so a Transfer stays at one heap address and
    // only its unique_ptr moves.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_URL, t.request.url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    // Keeps libcurl from using signals for its time-outs, which does not work in a process with
    // several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // A URL with another scheme, such as file:, fails as a transfer error.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, appendHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    if (t.request.connectTimeoutSeconds > 0.0f) {
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.request.connectTimeoutSeconds * 1000.0f));
    }
    if (t.request.readTimeoutSeconds > 0.0f) {
        // A stall is the rate staying below one byte per second for the whole time-out.
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // The option takes whole seconds: 0.2 rounds up to 1, where truncation would give 0 and
        // switch the stall check off.
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::ceil(t.request.readTimeoutSeconds)));
    }
    if (!t.request.noProxy.empty()) {
        curl_easy_setopt(e, CURLOPT_NOPROXY, t.request.noProxy.c_str());
    }
    for (const auto& line : t.request.headers) {
        // libcurl does not copy this list, so the Transfer keeps it until the handle is done.
        t.headers = curl_slist_append(t.headers, line.c_str());
    }
    if (t.headers) {
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    }
    return true;
}

void fillOutcome(Transfer& t, CURLcode result) {
    HttpResponse& r = t.response;
    long code = 0;
    // Asked before the result is judged, so an answer cut off in its body still reports its
    // status.
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
    r.responseCode = code;
    if (result != CURLE_OK) {
        r.succeeded = false;
        curl_off_t connectMicroseconds = 0;
        curl_easy_getinfo(t.easy, CURLINFO_CONNECT_TIME_T, &connectMicroseconds);
        // A connect time above 0 means the connection was made, so the time-out is worded as a
        // stall; 2.5 s is reported as 3, the limit really set.
        if (result == CURLE_OPERATION_TIMEDOUT && connectMicroseconds > 0 && t.request.readTimeoutSeconds > 0.0f) {
            r.errorMessage = "read timed out: no data for " +
                             std::to_string(static_cast<long>(std::ceil(t.request.readTimeoutSeconds))) + " s";
        } else {
            r.errorMessage = t.error[0] != '\0' ? t.error : curl_easy_strerror(result);
        }
    } else if (code < 200 || code > 299) {
        // Redirects are not followed, so a 302 ends here as a failure too.
        r.succeeded = false;
        r.errorMessage = "HTTP status " + std::to_string(code);
    } else {
        r.succeeded = true;
    }
}

void deliver(const HttpClient::Poster& post, HttpRequest::Callback callback, HttpResponse response) {
    if (!callback || !post) {
        return;
    }
    // Callback and response move into the closure, because the Transfer they came from is
    // destroyed before the main thread gets to run it.
    post([callback = std::move(callback), response = std::move(response)] { callback(response); });
}

HttpResponse failureFor(const HttpRequest& request, const char* message) {
    HttpResponse r;
    r.url = request.url;
    r.tag = request.tag;
    r.errorMessage = message;
    return r;
}

} // namespace

struct HttpClient::Impl {
    Poster poster;
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::condition_variable answered;
    // Requests sent whose answer is not posted yet, and when the latest was sent.
    size_t inFlight = 0;
    std::chrono::steady_clock::time_point lastSend;
    std::vector<std::unique_ptr<Transfer>> incoming;
    // stopping asks the worker to leave its loop; stopped means there is no multi handle to use
    // any more, or never was one.
    bool stopping = false;
    bool stopped = false;
    std::thread worker;

    void run();
    void settled(size_t count);
    void start(std::unique_ptr<Transfer> t, std::unordered_map<CURL*, std::unique_ptr<Transfer>>& active);
};

void HttpClient::Impl::settled(size_t count) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The count is unsigned, so the subtraction is capped to keep it from wrapping below 0.
        inFlight -= std::min(inFlight, count);
    }
    answered.notify_all();
}

void HttpClient::Impl::start(std::unique_ptr<Transfer> t,
                             std::unordered_map<CURL*, std::unique_ptr<Transfer>>& active) {
    if (!configure(*t) || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
        logAt(LogLevel::Warning, "http: cannot start %s", t->request.url.c_str());
        // failureFor() reads only the url and tag, so it does not matter whether the callback has
        // been moved out already.
        deliver(t->post, std::move(t->request.callback), failureFor(t->request, "cannot start the request"));
        settled(1);
        return;
    }
    // Read the key before t is moved away; afterwards t is null.
    CURL* easy = t->easy;
    active.emplace(easy, std::move(t));
}

void HttpClient::Impl::run() {
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> fresh;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stopping) {
                break;
            }
            // Swapping keeps the lock short; starting the transfers under it would hold up send().
            fresh.swap(incoming);
        }
        for (auto& t : fresh) {
            start(std::move(t), active);
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) {
                continue;
            }
            // The message dies with the handle's removal: copy what it says first.
            CURL* easy = msg->easy_handle;
            const CURLcode result = msg->data.result;
            curl_multi_remove_handle(multi, easy);
            auto it = active.find(easy);
            if (it == active.end()) {
                continue;
            }
            // Taken out of the map before the erase, so the Transfer lives through delivery and is
            // freed at the end of this pass.
            std::unique_ptr<Transfer> t = std::move(it->second);
            active.erase(it);
            fillOutcome(*t, result);
            deliver(t->post, std::move(t->request.callback), std::move(t->response));
            // Counted only after the post, so a thread released by waitForAnswers() finds the
            // callback already queued.
            settled(1);
        }
        // A wake-up sent before this call is remembered by libcurl, so a request queued since the
        // swap does not wait out the full second.
        curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
    for (auto& [easy, t] : active) {
        curl_multi_remove_handle(multi, easy);
    }
}

HttpClient& HttpClient::getInstance() {
    // Statics die in reverse order of construction: with the Director made first, the client (and its worker,
    // which posts to the Director's scheduler) is gone before the Director at exit.
    Director::getInstance();
    auto& slot = instanceSlot();
    if (!slot) {
        slot = std::make_unique<HttpClient>();
    }
    return *slot;
}

void HttpClient::destroyInstance() {
    instanceSlot().reset();
}

HttpClient::HttpClient(Poster poster) : _impl(std::make_unique<Impl>()) {
    initCurlOnce();
    _impl->poster = std::move(poster);
    _impl->multi = curl_multi_init();
    if (!_impl->multi) {
        logAt(LogLevel::Error, "http: libcurl multi handle unavailable");
        // Marked stopped without a worker, so send() answers with a failure and shutdown() returns
        // at once.
        _impl->stopped = true;
        return;
    }
    // Started last, since the worker reads the multi handle immediately.
    _impl->worker = std::thread([impl = _impl.get()] { impl->run(); });
}

HttpClient::~HttpClient() {
    shutdown();
}

void HttpClient::send(HttpRequest request) {
    Poster post = _impl->poster ? _impl->poster : schedulerPoster();
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        if (!_impl->stopping && !_impl->stopped) {
            auto t = std::make_unique<Transfer>();
            t->response.url = request.url;
            t->response.tag = request.tag;
            t->request = std::move(request);
            t->post = std::move(post);
            _impl->incoming.push_back(std::move(t));
            ++_impl->inFlight;
            _impl->lastSend = std::chrono::steady_clock::now();
            // Called under the mutex, which shutdown() also holds while freeing the handle.
            curl_multi_wakeup(_impl->multi);
            return;
        }
    }
    // Posted after the lock is released, so a poster that calls back into this client cannot
    // deadlock.
    deliver(post, std::move(request.callback), failureFor(request, "HTTP client is shut down"));
}

void HttpClient::shutdown() {
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        if (_impl->stopped) {
            return;
        }
        _impl->stopping = true;
        curl_multi_wakeup(_impl->multi);
    }
    if (_impl->worker.joinable()) {
        // Joined without the mutex: the worker needs it in run() and settled() to reach its end.
        _impl->worker.join();
    }
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->incoming.clear();
    curl_multi_cleanup(_impl->multi);
    _impl->multi = nullptr;
    _impl->stopped = true;
    // What was in flight is dropped: nobody waits for it.
    _impl->inFlight = 0;
    _impl->answered.notify_all();
}

HttpClient* HttpClient::existingInstance() {
    return instanceSlot().get();
}

bool HttpClient::waitForAnswers(std::chrono::milliseconds budget) {
    std::unique_lock<std::mutex> lock(_impl->mutex);
    // With a budget of 100 ms and the latest send 70 ms ago, at most 30 ms are left; once the
    // deadline has passed, the count is just checked.
    const auto until = _impl->lastSend + budget;
    return _impl->answered.wait_until(lock, until, [this] { return _impl->inFlight == 0; });
}

} // namespace engine
