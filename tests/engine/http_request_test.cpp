// HTTP GET against a real server on 127.0.0.1: bodies, error statuses,
// refused connections and schemes, time-outs, size limits, cancelling.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/net/Http.h"
#include "engine/net/HttpRequest.h"
#include "harness/Harness.h"
#include "harness/LocalHttpServer.h"

using namespace engine;
using testing_harness::HarnessTest;
using testing_harness::LocalHttpServer;

namespace {

// Runs GET requests through the engine's own frames against a small local server. A test fills the
// server with paths, gets a request handle back at once, and lets Finish run frames until the
// handle is done; only then are status, error text and body worth checking. The fixture owns the
// server, so it outlives the handles, which are locals of the test body.
class HttpRequestTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        // A module that is already registered is kept, and the pointer is read back from the
        // engine, so both cases end with the same lookup.
        if (!Engine::GetModule<Http>()) Engine::AddModule(std::make_unique<Http>());
        http = Engine::GetModule<Http>();
    }
    // Starts the server; the test is skipped when python3 is missing.
    LocalHttpServer& Server(bool tls = false) {
        // A second call in one test destroys the first server, which leaves the reference from the
        // first call dangling.
        _server = std::make_unique<LocalHttpServer>(tls);
        return *_server;
    }
    // Returns false when the real-time limit passes first, so callers wrap it in ASSERT_TRUE. The
    // limit counts real seconds because the server answers in real time, whatever the engine's
    // clock does.
    bool Finish(const HttpRequest& request, double realSeconds = 10) {
        return testing_harness::RunUntilRealtime(
            harness(), [&] { return request.IsDone(); }, realSeconds);
    }

    Http* http = nullptr;

private:
    std::unique_ptr<LocalHttpServer> _server;
};

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave only the helper and the test would run on without a server.
#define REQUIRE_SERVER(server) \
    if (!(server).available()) GTEST_SKIP() << (server).unavailableReason()

TEST_F(HttpRequestTest, OkResponseDeliversTheWholeBody) {
    auto& server = Server();
    REQUIRE_SERVER(server);
    // The zero bytes in the middle and at the end would shorten the body if it were handled as a C
    // string, and the 0x0d 0x0a pair would show a line-end conversion.
    std::vector<uint8_t> binary = {0x89, 'P', 'N', 'G', 0, 0, 0x0d, 0x0a, 0xff, 0};
    server.Put("versionInfo/app.txt", "1.4.2\n");
    server.Put("icons/a.png", binary);

    HttpRequest text = HttpRequest::Get(server.Url("/versionInfo/app.txt"));
    EXPECT_FALSE(text.IsDone()) << "completes on a later frame";
    // An empty error does not mean success: a request still under way has one too, so IsDone comes
    // first.
    EXPECT_EQ(text.error(), "");
    ASSERT_TRUE(Finish(text));
    EXPECT_TRUE(text.succeeded());
    EXPECT_EQ(text.status(), 200);
    EXPECT_EQ(text.error(), "");
    EXPECT_EQ(text.text(), "1.4.2\n");

    HttpRequest bytes = HttpRequest::Get(server.Url("/icons/a.png"));
    ASSERT_TRUE(Finish(bytes));
    EXPECT_TRUE(bytes.succeeded());
    EXPECT_EQ(bytes.bytes(), binary);
    // The order is fixed because the second request starts only after the first has finished.
    EXPECT_EQ(server.Requests(),
              (std::vector<std::string>{"/versionInfo/app.txt", "/icons/a.png"}));
    EXPECT_EQ(http->activeRequests(), 0);
}

TEST_F(HttpRequestTest, ErrorStatusesFailWithTheStatusInTheText) {
    auto& server = Server();
    REQUIRE_SERVER(server);
    server.SetStatus("/broken.json", 500, "server trouble");
    server.SetStatus("/gone.json", 410);
    struct Case {
        const char* path;
        long status;
    };
    // The first path was never put on the server, so its 404 is the server's own answer. The 500
    // has a body, yet the error stays exactly "HTTP 500".
    for (const Case& c :
         {Case{"/missing.json", 404}, Case{"/broken.json", 500}, Case{"/gone.json", 410}}) {
        SCOPED_TRACE(c.path);
        HttpRequest r = HttpRequest::Get(server.Url(c.path));
        ASSERT_TRUE(Finish(r));
        EXPECT_FALSE(r.succeeded());
        EXPECT_EQ(r.status(), c.status);
        EXPECT_EQ(r.error(), "HTTP " + std::to_string(c.status));
    }
}

TEST_F(HttpRequestTest, RedirectsAreFollowedOnlyToHttp) {
    auto& server = Server();
    REQUIRE_SERVER(server);
    server.Put("new/place.txt", "moved here");
    server.SetRedirect("/old.txt", server.Url("/new/place.txt"));
    // Following this redirect would read a local file. The empty body checked below shows that
    // none of it reached the caller.
    server.SetRedirect("/sneaky.txt", "file:///etc/hostname");

    HttpRequest moved = HttpRequest::Get(server.Url("/old.txt"));
    ASSERT_TRUE(Finish(moved));
    EXPECT_TRUE(moved.succeeded()) << moved.error();
    EXPECT_EQ(moved.text(), "moved here");

    HttpRequest sneaky = HttpRequest::Get(server.Url("/sneaky.txt"));
    ASSERT_TRUE(Finish(sneaky));
    EXPECT_FALSE(sneaky.succeeded());
    EXPECT_NE(sneaky.error(), "");
    EXPECT_TRUE(sneaky.bytes().empty());
}

TEST_F(HttpRequestTest, RefusedConnectionFailsWithoutAStatus) {
    int port = LocalHttpServer::UnusedPort();
    ASSERT_GT(port, 0);
    HttpRequest r = HttpRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/x.json");
    ASSERT_TRUE(Finish(r));
    EXPECT_FALSE(r.succeeded());
    // Status 0 means that no HTTP answer arrived, which tells this failure apart from a 404 or
    // 500.
    EXPECT_EQ(r.status(), 0);
    EXPECT_NE(r.error().find("connect"), std::string::npos) << r.error();
    EXPECT_TRUE(r.bytes().empty());
}

TEST_F(HttpRequestTest, SlowServerHitsTheTimeOutWhileFramesGoOn) {
    auto& server = Server();
    REQUIRE_SERVER(server);
    server.Put("slow.txt", "finally");
    // The three times depend on each other: the request gives up after 0.3 s, Finish waits up to 4
    // s and the reply takes 5 s. Finish can therefore succeed only through the time-out; a wait
    // longer than 5 s would let the reply end the request too.
    server.SetDelay("/slow.txt", 5);
    HttpOptions options;
    options.timeoutSeconds = 0.3f;
    HttpRequest r = HttpRequest::Get(server.Url("/slow.txt"), options);
    const long firstFrame = Time::frameCount();
    ASSERT_TRUE(Finish(r, 4)) << "the time-out ends the request long before the reply";
    // A Get or a frame that blocked on the socket would use up the 0.3 s in a handful of frames.
    EXPECT_GT(Time::frameCount() - firstFrame, 10) << "frames ran while the request waited";
    EXPECT_FALSE(r.succeeded());
    EXPECT_NE(r.error().find("Timeout"), std::string::npos) << r.error();
    EXPECT_TRUE(r.bytes().empty());
}

TEST_F(HttpRequestTest, BodiesOverTheLimitFailWithNoBody) {
    auto& server = Server();
    REQUIRE_SERVER(server);
    struct Case {
        const char* label;
        std::string path;
        bool ok;
    };
    // 1 << 20 is 1048576, the number spelled out in the expected error text below, so the two must
    // change together.
    const size_t limit = 1 << 20;
    // A declared length can be refused from the header, while a chunked body has none and shows
    // its size only as bytes arrive. The limit itself is allowed: 1048576 bytes pass and 1048577
    // fail.
    const std::vector<Case> cases = {
        {"declared length over the limit", "/__bytes/" + std::to_string(2 * limit), false},
        {"chunked body over the limit", "/__bytes/" + std::to_string(2 * limit) + "?chunked=1",
         false},
        {"one byte over, chunked", "/__bytes/" + std::to_string(limit + 1) + "?chunked=1", false},
        {"exactly the limit", "/__bytes/" + std::to_string(limit), true},
    };
    HttpOptions options;
    options.maxBytes = limit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HttpRequest r = HttpRequest::Get(server.Url(c.path), options);
        ASSERT_TRUE(Finish(r));
        EXPECT_EQ(r.succeeded(), c.ok) << r.error();
        if (c.ok) {
            EXPECT_EQ(r.bytes().size(), limit);
        } else {
            EXPECT_NE(r.error().find("larger than the limit of 1048576 bytes"), std::string::npos)
                << r.error();
            // What arrived before the limit was hit is dropped, so a caller can't mistake a
            // cut-off body for a whole one.
            EXPECT_TRUE(r.bytes().empty());
            EXPECT_EQ(r.text(), "");
        }
    }
}

TEST_F(HttpRequestTest, OtherSchemesAndMalformedUrlsFailAtOnce) {
    auto& server = Server();
    REQUIRE_SERVER(server);
    server.Put("secret.txt", "no");
    struct Case {
        std::string url;
        const char* fragment;
    };
    const std::vector<Case> cases = {
        {"file://" + server.root() + "/secret.txt", "'file'"},
        {"FILE:///etc/hostname", "'file'"},
        {"ftp://127.0.0.1:" + std::to_string(server.port()) + "/secret.txt", "'ftp'"},
        {"gopher://127.0.0.1/", "'gopher'"},
        {"javascript:alert(1)", "not a valid URL"},
        {"", "not a valid URL"},
        {"127.0.0.1/secret.txt", "not a valid URL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        HttpRequest r = HttpRequest::Get(c.url);
        EXPECT_TRUE(r.IsDone()) << "refused before any frame";
        EXPECT_FALSE(r.succeeded());
        EXPECT_NE(r.error().find(c.fragment), std::string::npos) << r.error();
    }
    // Gives a request that was wrongly started some frames to reach the server before its log is
    // checked.
    RunFor(0.1f);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpRequestTest, SelfSignedCertificateIsRefused) {
    auto& server = Server(/*tls=*/true);
    REQUIRE_SERVER(server);
    server.Put("hello.txt", "hello");
    HttpRequest r = HttpRequest::Get(server.Url("/hello.txt"));
    ASSERT_TRUE(Finish(r));
    EXPECT_FALSE(r.succeeded());
    EXPECT_NE(r.error().find("certificate"), std::string::npos) << r.error();
    EXPECT_TRUE(r.bytes().empty());
}

TEST_F(HttpRequestTest, AbortAndDroppedHandlesCancelTheTransfer) {
    auto& server = Server();
    REQUIRE_SERVER(server);
    server.Put("slow.txt", "late");
    // The long delay keeps both transfers open, so only cancelling can bring the active count down
    // to 0 within this test.
    server.SetDelay("/slow.txt", 5);

    HttpRequest aborted = HttpRequest::Get(server.Url("/slow.txt"));
    HttpRequest copy = aborted;
    Step();
    EXPECT_EQ(http->activeRequests(), 1);
    aborted.Abort();
    EXPECT_TRUE(copy.IsDone()) << "copies share the request";
    EXPECT_EQ(copy.error(), "aborted");
    // Abort takes effect at once, with no frame in between. A dropped handle differs: its transfer
    // still counts until the next Step, as the checks below show.
    EXPECT_EQ(http->activeRequests(), 0);

    { HttpRequest dropped = HttpRequest::Get(server.Url("/slow.txt")); }
    EXPECT_EQ(http->activeRequests(), 1);
    Step();
    EXPECT_EQ(http->activeRequests(), 0) << "a request nobody holds is cancelled";
}

TEST_F(HttpRequestTest, EmptyHandleIsDoneWithAnError) {
    // A handle without a request reads as finished and failed, so code that waits for IsDone does
    // not wait forever.
    HttpRequest none;
    EXPECT_TRUE(none.IsDone());
    EXPECT_FALSE(none.succeeded());
    EXPECT_EQ(none.error(), "no request");
}

TEST(HttpUrlEncodeForm, EncodesLikeAnHtmlForm) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Encoding goes byte by byte with upper-case hex digits. In "100% + more" the percent sign
    // becomes %25, each space a plus and the real plus %2B, giving "100%25+%2B+more". The two
    // bytes of an accented letter become two escapes, %C3%A9.
    for (const Case& c : {
             Case{"", ""},
             Case{"abc XYZ 019", "abc+XYZ+019"},
             Case{"-_.*", "-_.*"},
             Case{"~!'()", "%7E%21%27%28%29"},
             Case{"a&b=c/d?e#f", "a%26b%3Dc%2Fd%3Fe%23f"},
             Case{"100% + more", "100%25+%2B+more"},
             Case{"line\nbreak\t", "line%0Abreak%09"},
             Case{"\xc3\xa9t\xc3\xa9 \xf0\x9f\xa6\x95", "%C3%A9t%C3%A9+%F0%9F%A6%95"},
         }) {
        EXPECT_EQ(Http::UrlEncodeForm(c.in), c.out) << c.in;
    }
}

}  // namespace
