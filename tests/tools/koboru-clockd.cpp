// koboru-clockd: a clock server for end-to-end runs of the game. It listens on 127.0.0.1 on an ephemeral port,
// writes the port number to a file, and answers every request with 200 and a Date header: a fixed date, or the
// current time. With --hang it takes every request and never answers (a clock server that hangs) until its time
// is up. It exits after a number of requests or seconds, so a run that forgets it cannot leave it behind.
//
//   koboru-clockd --port-file FILE [--date "Fri, 25 Dec 2026 10:00:00 GMT" | --hang] [--max-requests N]
//                 [--max-seconds S]

#include "LoopbackHttpServer.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace {

constexpr int kDefaultMaxRequests = 200;
constexpr int kDefaultMaxSeconds = 600;
constexpr int kUsageError = 2;

struct Options {
    std::string portFile;
    std::string date;
    int maxRequests = kDefaultMaxRequests;
    int maxSeconds = kDefaultMaxSeconds;
    bool hang = false;
};

int usage() {
    std::fprintf(stderr, "usage: koboru-clockd --port-file FILE [--date \"Fri, 25 Dec 2026 10:00:00 GMT\" | --hang] "
                         "[--max-requests N] [--max-seconds S]\n");
    return kUsageError;
}

bool positive(std::string_view text, int& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && out > 0;
}

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (name == "--hang") {
            options.hang = true;
            continue;
        }
        if (i + 1 >= argc) {
            return false;
        }
        const char* value = argv[++i];
        if (name == "--port-file") {
            options.portFile = value;
        } else if (name == "--date") {
            options.date = value;
        } else if (name == "--max-requests") {
            if (!positive(value, options.maxRequests)) {
                return false;
            }
        } else if (name == "--max-seconds") {
            if (!positive(value, options.maxSeconds)) {
                return false;
            }
        } else {
            return false;
        }
    }
    return !options.portFile.empty();
}

// The current time in the form of an HTTP Date header (the C locale's English names).
std::string httpDateNow() {
    const std::time_t now = std::time(nullptr);
    std::tm fields{};
    gmtime_r(&now, &fields);
    char text[64];
    const size_t length = std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &fields);
    return std::string(text, length);
}

// Written beside the target and renamed over it, so a reader never sees half a number.
bool writePortFile(const std::string& path, int port) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << port << "\n";
        if (!out) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        return usage();
    }
    const std::string fixedDate = options.date;
    const bool hang = options.hang;
    koboru_test::LoopbackHttpServer* serving = nullptr;
    koboru_test::LoopbackHttpServer server(
        [&fixedDate, hang, &serving](const std::string&) {
            if (hang) {
                // Held until the server stops: its time or its requests are up.
                serving->waitForStop();
                return std::string();
            }
            const std::string date = fixedDate.empty() ? httpDateNow() : fixedDate;
            return koboru_test::LoopbackHttpServer::answer(200, "OK", {"Date: " + date}, "koboru-clockd\n");
        },
        {options.maxRequests, std::chrono::seconds(options.maxSeconds)});
    serving = &server;
    if (server.port() == 0) {
        std::fprintf(stderr, "koboru-clockd: cannot listen on 127.0.0.1\n");
        return 1;
    }
    if (!writePortFile(options.portFile, server.port())) {
        std::fprintf(stderr, "koboru-clockd: cannot write %s\n", options.portFile.c_str());
        return 1;
    }
    std::printf("koboru-clockd: serving on 127.0.0.1:%d\n", server.port());
    std::fflush(stdout);
    server.waitUntilDone();
    return 0;
}
