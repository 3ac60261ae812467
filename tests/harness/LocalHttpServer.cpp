/*
 * Runs a small Python web server as a child process on the loopback address and steers it through
 * files. The constructor writes the script to a temporary folder, starts it with its output on a
 * pipe and reads the port from there; on failure it stores a reason and returns before the port is
 * set. Put() and Remove() change the served files, while the rule setters rewrite rules.json,
 * which the server reads again for each request. Requested paths come back through requests.log.
 * The destructor stops the child and deletes the folder.
 */
#include "harness/LocalHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "harness/Harness.h"

// The spawn calls take the environment as an argument; passing this one gives the children the
// same variables as the test program.
extern char** environ;

namespace testing_harness {
namespace {

// The server itself. Paths are resolved inside the root only; rules and the
// request log live in a control folder beside it.
constexpr const char* ServerScript = R"PY(
import http.server, json, os, socket, ssl, sys, threading, time, urllib.parse

root = os.path.realpath(sys.argv[1])
control = sys.argv[2]
parent = os.getppid()
rules_path = os.path.join(control, "rules.json")
log_path = os.path.join(control, "requests.log")
log_lock = threading.Lock()
CHUNK = 64 * 1024


def rules():
    try:
        with open(rules_path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, status, body, content_type="application/octet-stream"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def send_generated(self, size, chunked):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if chunked:
            self.send_header("Transfer-Encoding", "chunked")
        else:
            self.send_header("Content-Length", str(size))
        self.end_headers()
        left = size
        while left > 0:
            n = min(CHUNK, left)
            piece = b"x" * n
            if chunked:
                self.wfile.write(b"%x\r\n" % n + piece + b"\r\n")
            else:
                self.wfile.write(piece)
            left -= n
        if chunked:
            self.wfile.write(b"0\r\n\r\n")

    def do_GET(self):
        with log_lock:
            with open(log_path, "a", encoding="utf-8") as f:
                f.write(self.path + "\n")
        url = urllib.parse.urlsplit(self.path)
        path = urllib.parse.unquote(url.path)
        rule = rules().get(path, {})
        if rule.get("delay"):
            time.sleep(rule["delay"])
        if rule.get("location"):
            self.send_response(rule.get("status") or 302)
            self.send_header("Location", rule["location"])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if rule.get("status"):
            self.send_body(rule["status"], rule.get("body", "").encode("utf-8"), "text/plain")
            return
        if path.startswith("/__bytes/"):
            try:
                size = int(path[len("/__bytes/"):])
            except ValueError:
                self.send_body(400, b"bad size", "text/plain")
                return
            self.send_generated(size, "chunked=1" in url.query.split("&"))
            return
        full = os.path.realpath(os.path.join(root, path.lstrip("/")))
        if not full.startswith(root + os.sep) or not os.path.isfile(full):
            self.send_body(404, b"not found", "text/plain")
            return
        with open(full, "rb") as f:
            data = f.read()
        if rule.get("drop"):
            # Promise the whole file, send half of it, hang up.
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[: len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        self.send_body(200, data)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # clients that hang up early (time-outs, size limits) are expected


def watch_parent():
    while True:
        time.sleep(0.5)
        if os.getppid() != parent:
            os._exit(0)


server = Server(("127.0.0.1", 0), Handler)
if len(sys.argv) > 4:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[3], sys.argv[4])
    server.socket = context.wrap_socket(server.socket, server_side=True)
threading.Thread(target=watch_parent, daemon=True).start()
print(server.server_address[1], flush=True)
server.serve_forever()
)PY";

// Returns an empty string when the folder cannot be made, which the constructor takes as its first
// reason to give up.
std::string MakeTempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "alphabet-http-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const char* made = mkdtemp(buf.data());
    return made ? made : "";
}

// Strips leading slashes because joining a path with an absolute one drops the left side:
// "/a/b.txt" has to become a/b.txt under the root, not a file at the top of the disk.
std::filesystem::path Inside(const std::string& root, std::string_view relative) {
    std::string r(relative);
    while (!r.empty() && r.front() == '/') r.erase(r.begin());
    return std::filesystem::path(root) / r;
}

// Runs a command (no shell) with its output discarded; true when it exits with 0.
bool RunQuietly(std::vector<std::string> args) {
    // These actions are carried out in the child only, so the test program's own output is not
    // touched.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // argv points into the strings of args, which must stay unchanged until the spawn call
    // returns. The list has to end with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    // Waiting also collects the child, so no finished process is left behind.
    if (waitpid(pid, &status, 0) != pid) return false;
    // A command ended by a signal counts as a failure, as does any exit code other than 0.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// Makes a self-signed certificate for the host that Url() uses, valid for one day. The subject is
// given so openssl asks no questions, and -nodes leaves the key without a passphrase so the server
// can load it unattended.
bool LocalHttpServer::MakeCertificate(const std::string& cert, const std::string& key) {
    return RunQuietly({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj",
                       "/CN=127.0.0.1", "-days", "1", "-keyout", key, "-out", cert});
}

// Each step that fails sets _reason and returns, leaving whatever was made so far to the
// destructor, which checks for both the folder and the process.
LocalHttpServer::LocalHttpServer(bool tls) : _tls(tls) {
    _dir = MakeTempDir();
    if (_dir.empty()) {
        _reason = "cannot create a temporary folder for the HTTP server";
        return;
    }
    _root = _dir + "/www";
    std::filesystem::create_directories(_root);
    const std::string script = _dir + "/server.py";
    {
        // The inner block closes the stream, so the script is completely written before python3
        // opens it.
        std::ofstream out(script);
        out << ServerScript;
    }
    WriteRules();

    int fds[2];
    if (pipe(fds) != 0) {
        _reason = "cannot create a pipe for the HTTP server";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe. Both original descriptors are
    // then closed there, so that output is the child's only hold on the pipe.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    const std::string control = _dir;
    // The order matches the script's sys.argv: root is 1 and control is 2. With TLS the
    // certificate and key follow as 3 and 4, and the script turns on TLS when it sees more than
    // four entries. The -u switch keeps output unbuffered.
    std::vector<std::string> args = {"python3", "-u", script, _root, control};
    if (_tls) {
        const std::string cert = _dir + "/cert.pem";
        const std::string key = _dir + "/key.pem";
        if (!MakeCertificate(cert, key)) {
            // Nothing has been spawned yet, so both pipe ends and the actions have to be released
            // here.
            close(fds[0]);
            close(fds[1]);
            posix_spawn_file_actions_destroy(&actions);
            _reason = "the https test server needs the openssl command (Debian package openssl)";
            return;
        }
        args.push_back(cert);
        args.push_back(key);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end. Otherwise a child that dies early would never cause
    // an end of file on the read end, and the loop below would wait for its full deadline.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        _reason = "the local HTTP server needs python3 (Debian package python3)";
        return;
    }
    // Stored before the port is known, so the destructor also stops a child that never reports
    // one.
    _pid = pid;

    // The server prints its port once it listens.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        // Waits at most 100 ms at a time so the deadline is checked regularly. A time-out or an
        // interrupted call just goes round again.
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[64];
        ssize_t n = read(fds[0], buf, sizeof buf);
        // Zero means that the child closed its output, usually by exiting; no port can follow.
        if (n <= 0) break;
        line.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    int port = 0;
    try {
        // Parsing stops at the newline, so "40123\n" gives 40123. Empty or non-numeric text throws
        // and ends up as port 0, which is reported as a failed start.
        port = std::stoi(line);
    } catch (...) {
        port = 0;
    }
    if (port <= 0) {
        _reason = "the local HTTP server (python3) did not start";
        return;
    }
    _port = port;
}

LocalHttpServer::~LocalHttpServer() {
    if (_pid > 0) {
        // The child is stopped and waited for before its folder is removed, so it cannot write to
        // the log during the removal.
        kill(_pid, SIGTERM);
        int status = 0;
        waitpid(_pid, &status, 0);
    }
    if (!_dir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
}

// The path is appended as it is, so it has to begin with a slash. The result is only useful once
// the server has started and the port is known.
std::string LocalHttpServer::Url(std::string_view path) const {
    return std::string(_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port) +
           std::string(path);
}

void LocalHttpServer::Put(std::string_view relativePath, std::string_view content) {
    Put(relativePath, std::vector<uint8_t>(content.begin(), content.end()));
}

// Creates missing parent folders and replaces an existing file. The server reads the file on each
// request, so new content is served from the next one on.
void LocalHttpServer::Put(std::string_view relativePath, const std::vector<uint8_t>& content) {
    auto path = Inside(_root, relativePath);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(content.data()),
              static_cast<std::streamsize>(content.size()));
    // The stream is also in a failed state when the file could not be opened, so both cases fail
    // the test.
    if (!out) ADD_FAILURE() << "cannot write " << path;
}

// Removing a file that does not exist is no error, because the code is ignored.
void LocalHttpServer::Remove(std::string_view relativePath) {
    std::error_code ec;
    std::filesystem::remove(Inside(_root, relativePath), ec);
}

// Keeps one rule per path, so settings for the same path add up, such as a delay and a status. The
// server looks rules up by the decoded path without its query, so pass it in that form. Use the
// returned reference before adding another rule, which may move the stored ones.
LocalHttpServer::Rule& LocalHttpServer::RuleFor(std::string_view path) {
    for (Rule& r : _rules)
        if (r.path == path) return r;
    _rules.push_back({});
    _rules.back().path = std::string(path);
    return _rules.back();
}

// A status rule answers before any file is looked up, so the path need not exist. If the path also
// has a redirect, the redirect is sent with this status and the body is left out.
void LocalHttpServer::SetStatus(std::string_view path, int status, std::string_view body) {
    Rule& r = RuleFor(path);
    r.status = status;
    r.body = std::string(body);
    WriteRules();
}

// The server checks for a location before it looks at a plain status. A status of 0 is not written
// to the rules, and the server then uses 302.
void LocalHttpServer::SetRedirect(std::string_view path, std::string_view location, int status) {
    Rule& r = RuleFor(path);
    r.status = status;
    r.location = std::string(location);
    WriteRules();
}

// The server sleeps before it answers, whatever the answer is. Each request has its own thread
// there, so requests for other paths are not held up.
void LocalHttpServer::SetDelay(std::string_view path, double seconds) {
    RuleFor(path).delay = seconds;
    WriteRules();
}

// The server announces the full length but sends only half: for a 10-byte file, 5 bytes arrive
// before the connection closes. This needs an existing file and no status or redirect on the path,
// since those are answered earlier.
void LocalHttpServer::SetDropMidway(std::string_view path) {
    RuleFor(path).drop = true;
    WriteRules();
}

// Writes an empty rule set, so paths go back to plain file serving. Served files and the request
// log are kept.
void LocalHttpServer::ClearRules() {
    _rules.clear();
    WriteRules();
}

void LocalHttpServer::WriteRules() const {
    // Without a folder there is no server to tell, so the rules stay in memory only.
    if (_dir.empty()) return;
    nlohmann::json rules = nlohmann::json::object();
    for (const Rule& r : _rules) {
        nlohmann::json rule = nlohmann::json::object();
        // Only fields that differ from their defaults are written; the script treats a missing key
        // as not set.
        if (r.status) rule["status"] = r.status;
        if (!r.body.empty()) rule["body"] = r.body;
        if (r.delay > 0) rule["delay"] = r.delay;
        if (r.drop) rule["drop"] = true;
        if (!r.location.empty()) rule["location"] = r.location;
        rules[r.path] = rule;
    }
    // Written beside and renamed, so the server never reads half a file.
    const std::string tmp = _dir + "/rules.json.tmp";
    {
        // The block closes the stream, which flushes the text to disk before the rename makes it
        // visible.
        std::ofstream out(tmp, std::ios::trunc);
        out << rules.dump();
    }
    std::error_code ec;
    std::filesystem::rename(tmp, _dir + "/rules.json", ec);
    if (ec) ADD_FAILURE() << "cannot write the HTTP server's rules: " << ec.message();
}

// Gives the request targets in the order logged, one per line, still encoded and with their query.
// Before the first request there is no log file, and the list is empty.
std::vector<std::string> LocalHttpServer::Requests() const {
    std::vector<std::string> out;
    std::ifstream in(_dir + "/requests.log");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

void LocalHttpServer::ClearRequests() {
    // Opening with trunc is enough to empty the file. The server opens the log anew for each
    // request, so later entries start at the top.
    std::ofstream out(_dir + "/requests.log", std::ios::trunc);
}

// Finds a port on which a connection attempt is refused, for tests of a server that is down.
// Returns 0 when no socket could be made or bound.
int LocalHttpServer::UnusedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system to pick a free one, which getsockname() then reads back.
    addr.sin_port = 0;
    int port = 0;
    socklen_t len = sizeof addr;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(fd);  // bound but never listening, and closed: connections are refused
    return port;
}

// For waits on real network traffic, where game time alone would run out too soon. Each round runs
// one frame of 1/60 s and sleeps about 1 ms, so a real second can cover up to about 1000 frames,
// or 16 s of game time. Keep that in mind for time-outs measured in game time.
bool RunUntilRealtime(Harness& harness, const std::function<bool()>& predicate,
                      double realSeconds) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(realSeconds));
    while (std::chrono::steady_clock::now() < deadline) {
        if (predicate()) return true;
        harness.Step();
        // The pause gives the server process and network threads a chance to work between frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One last check, for a predicate that came true in the final frame.
    return predicate();
}

}  // namespace testing_harness
