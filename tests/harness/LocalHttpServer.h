// A real HTTP server on 127.0.0.1 for tests: serves files from a temporary
// folder, and on request answers a path with an error status, waits before
// answering, or sends a generated body of any size. Every request is logged
// so that a test can check what was fetched and in which order.
//
//     LocalHttpServer server;
//     if (!server.available()) GTEST_SKIP() << server.unavailableReason();
//     server.Put("versionInfo/app.txt", "3");
//     server.SetStatus("/Json/app.json", 404);
//     auto request = engine::HttpRequest::Get(server.Url("/versionInfo/app.txt"));
//     ASSERT_TRUE(testing_harness::RunUntilRealtime(harness(), [&] { return request.IsDone(); }));
//
// Built-in paths: "/__bytes/N" answers N bytes of 'x' with a Content-Length,
// "/__bytes/N?chunked=1" the same without one (chunked transfer).
// The server runs python3 (Debian package python3) in a child process that
// ends with the object, or when the test process dies.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_harness {

class Harness;

/// One local HTTP server process for the duration of a test.
class LocalHttpServer {
public:
    /// Starts the server on a free port; see available(). With tls it speaks
    /// https with a fresh self-signed certificate (which clients that verify
    /// peers must refuse); that needs the openssl command (Debian package openssl).
    explicit LocalHttpServer(bool tls = false);
    /// Stops the server and removes its files.
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    /// True when the server runs; otherwise unavailableReason() says why.
    bool available() const { return _port > 0; }
    /// Why the server could not start (names the missing package).
    const std::string& unavailableReason() const { return _reason; }
    /// The port it listens on (0 when unavailable).
    int port() const { return _port; }
    /// "http://127.0.0.1:<port>" (https with tls) followed by the path (which
    /// should begin with "/").
    std::string Url(std::string_view path) const;
    /// The folder whose files are served (path "/a/b.txt" is <root>/a/b.txt).
    const std::string& root() const { return _root; }

    /// Serves text or bytes at a path relative to the root (folders are made).
    void Put(std::string_view relativePath, std::string_view content);
    void Put(std::string_view relativePath, const std::vector<uint8_t>& content);
    /// Stops serving a file (absent afterwards: 404).
    void Remove(std::string_view relativePath);
    /// Answers the path (query excluded, e.g. "/a.json") with this status and body.
    void SetStatus(std::string_view path, int status, std::string_view body = {});
    /// Answers the path with a redirect (status 3xx) to `location`.
    void SetRedirect(std::string_view path, std::string_view location, int status = 302);
    /// Waits this many seconds before answering the path.
    void SetDelay(std::string_view path, double seconds);
    /// Answers the file at the path with its full length announced, sends
    /// half of it and drops the connection.
    void SetDropMidway(std::string_view path);
    /// Forgets every SetStatus, SetDelay and SetDropMidway.
    void ClearRules();

    /// The paths requested so far (query included), oldest first.
    std::vector<std::string> Requests() const;
    /// Forgets the requests seen so far.
    void ClearRequests();

    /// A local port on which nothing listens (for refused connections).
    static int UnusedPort();

private:
    void WriteRules() const;
    bool MakeCertificate(const std::string& cert, const std::string& key);

    struct Rule {
        std::string path;
        int status = 0;  // 0: serve normally
        std::string body;
        double delay = 0;
        std::string location;
        bool drop = false;
    };
    Rule& RuleFor(std::string_view path);
    std::string _dir;   // temporary folder of this server
    std::string _root;  // served files
    std::string _reason;
    std::vector<Rule> _rules;
    pid_t _pid = -1;
    int _port = 0;
    bool _tls = false;
};

/// Runs frames until the predicate holds or `realSeconds` of wall-clock time
/// have passed (network replies come in real time, not game time); true when
/// it held.
bool RunUntilRealtime(Harness& harness, const std::function<bool()>& predicate,
                      double realSeconds = 10);

}  // namespace testing_harness
