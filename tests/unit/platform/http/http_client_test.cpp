/*
 * Drives HttpClient over real loopback connections and checks what the server receives, what the
 * caller gets back and how a call ends on an error, a size cap, a time limit or a cancelled scope.
 * RecordingServer stores a request before it answers, so a test can inspect it once the call
 * returns or while the answer is held back. Calls are coroutines, so a test has to spin the event
 * loop through test::runTask, QCoro::waitFor or QTest::qWaitFor to let them proceed. Streaming
 * tests share a `taken` counter between the client's handler and the server's timer, which paces
 * the chunks.
 */
#include "hostile_http_server.h"
#include "platform/async/completion.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/async/task_scope.h"
#include "platform/http/http_client.h"
#include "platform/http/loopback_server.h"
#include "platform/http/multipart_form.h"
#include "platform/json/json.h"
#include "tests/support/run_task.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QNetworkReply>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace merovin {
namespace {

using namespace std::chrono_literals;

// A loopback server that records each request and answers with `answer`.
class RecordingServer {
public:
    using Answer = std::function<QCoro::Task<HttpResponse>(const HttpRequest&)>;

    // An empty `answer` selects the default reply in handle(). The server's callback captures
    // `this`, so the object has to stay where it was built.
    explicit RecordingServer(Answer answer = {})
        : answer_(std::move(answer)), server_([this](HttpRequest request) { return handle(std::move(request)); })
    {
        EXPECT_TRUE(server_.listen());
    }

    QUrl url() const { return server_.baseUrl(); }
    const QList<HttpRequest>& requests() const { return requests_; }
    // Needs at least one recorded request. The reference points into the list and may dangle after
    // the next request is appended.
    const HttpRequest& last() const { return requests_.last(); }
    int connectionCount() const { return server_.connectionCount(); }

private:
    QCoro::Task<HttpResponse> handle(HttpRequest request)
    {
        // Recorded before the answer is computed, so a request whose answer is still held back
        // already counts; AScopeThatGoesAbortsItsRequest waits for exactly that.
        requests_.append(request);
        if (answer_) {
            co_return co_await answer_(requests_.last());
        }
        co_return HttpResponse::json(200, Json{{"ok", true}});
    }

    Answer answer_;
    QList<HttpRequest> requests_;
    // Declared last, so it is built after the members its callback uses and destroyed before them.
    LoopbackHttpServer server_;
};

// Runs the task to its end and returns a copy of the exception it throws, for the caller to
// inspect. An exception of another type passes through and fails the test in GoogleTest.
template <typename Exception>
Exception expectThrows(QCoro::Task<HttpResponse> task)
{
    try {
        test::runTask(std::move(task));
    } catch (const Exception& error) {
        return error;
    }
    ADD_FAILURE() << "no exception";
    throw std::logic_error("no exception");
}

TEST(HttpClient, SendsEachMethodWithItsJsonBody)
{
    RecordingServer server;
    HttpClient client(server.url());
    const Json body = {{"z", 1}, {"a", 2.0}, {"m", "x"}};

    // `call` is a function rather than a started task, so each request goes out in its own turn of
    // the loop and server.last() is the one just made. DELETE appears twice because its body is
    // optional.
    struct Case {
        QByteArray method;
        std::function<QCoro::Task<HttpResponse>()> call;
        bool hasBody;
    };
    const QUrl url = client.url({"docs", "d1"});
    const Case cases[] = {
        {"GET", [&] { return client.get(url); }, false},
        {"POST", [&] { return client.postJson(url, body); }, true},
        {"PUT", [&] { return client.putJson(url, body); }, true},
        {"PATCH", [&] { return client.patchJson(url, body); }, true},
        {"DELETE", [&] { return client.deleteResource(url, body); }, true},
        {"DELETE", [&] { return client.deleteResource(url); }, false},
    };
    for (const Case& c : cases) {
        const HttpResponse response = QCoro::waitFor(c.call());
        EXPECT_EQ(response.status, 200) << c.method.toStdString();
        EXPECT_EQ(response.header("cache-control"), "no-store");
        EXPECT_EQ(response.jsonBody(), Json({{"ok", true}}));
        const HttpRequest& request = server.last();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.rawPath, "/docs/d1");
        if (c.hasBody) {
            // Key order and the int/double distinction survive the wire.
            EXPECT_EQ(request.body, R"({"z":1,"a":2.0,"m":"x"})") << c.method.toStdString();
            EXPECT_EQ(mediaType(request.header("Content-Type")), "application/json");
        } else {
            EXPECT_TRUE(request.body.isEmpty()) << c.method.toStdString();
        }
    }
}

TEST(HttpClient, HeadAnswerEndsAtItsHeadersThoughItNamesABodyLength)
{
    RecordingServer server; // answers a JSON body, so the HEAD answer carries its Content-Length
    // The default answer {"ok":true} names 11 bytes that never follow a HEAD. A client waiting for
    // them would run into the 2000 ms limit and throw instead of returning the 200.
    HttpClient client(server.url(), HttpClientOptions{.timeoutMs = 2000});
    HttpCall call;
    call.method = "HEAD";
    call.url = client.url({"probe"});
    const HttpResponse response = test::runTask(client.send(call));
    EXPECT_EQ(response.status, 200);
    EXPECT_TRUE(response.body.isEmpty());
    EXPECT_EQ(server.last().method, "HEAD");
}

TEST(HttpClient, PathSegmentsReachTheServerAsSingleSegments)
{
    RecordingServer server;
    HttpClient client(QUrl(server.url().toString() + "/v1/"));
    // Each list entry has to stay one segment, so a slash inside it becomes %2F and a literal
    // percent sign becomes %25: "%41" travels as "%2541" and decodes back to "%41", not to "A".
    // "..." is no dot segment and passes as it stands, and the base's trailing slash adds no empty
    // segment.
    QCoro::waitFor(client.get(client.url({"a/b", "x?y#z", "%41", "...", "%2E%2E", "(d):b"}, {{"q", "1 2+3"}})));
    EXPECT_EQ(server.last().rawPath, "/v1/a%2Fb/x%3Fy%23z/%2541/.../%252E%252E/(d):b");
    EXPECT_EQ(server.last().pathSegments(), (QStringList{"v1", "a/b", "x?y#z", "%41", "...", "%2E%2E", "(d):b"}));
    EXPECT_EQ(server.last().queryValue("q"), "1 2+3");

    // Qt resolves dot segments even when encoded, so they are refused before anything is sent.
    for (const QString& id : {QStringLiteral(".."), QStringLiteral(".")}) {
        // Resolved as a dot segment, ".." would turn /users/../admin into /admin, a DELETE on
        // another resource.
        const auto error = expectThrows<HttpError>(client.deleteResource(client.url({"users", id, "admin"})));
        EXPECT_EQ(error.kind(), HttpError::Kind::invalidRequest);
    }
    // The one request is the GET above; neither refused call reached the server.
    EXPECT_EQ(server.requests().size(), 1);
}

TEST(HttpClient, ErrorStatusCarriesTheServersErrorText)
{
    RecordingServer server([](const HttpRequest& request) -> QCoro::Task<HttpResponse> {
        if (request.rawPath == "/string") {
            co_return HttpResponse::json(403, Json{{"error", "Not your account"}});
        }
        if (request.rawPath == "/object") {
            co_return HttpResponse::json(400, Json{{"error", {{"code", 400}, {"message", "INVALID_ARGUMENT"}}}});
        }
        co_return HttpResponse::text(502, "upstream down");
    });
    HttpClient client(server.url());

    struct Case {
        QString path;
        int status;
        QString serverMessage;
        QString message;
    };
    // The error text is read from `error` when it is a string and from `error.message` when it is
    // an object. The plain-text 502 has neither, so serverMessage() stays empty and message()
    // falls back to the status's reason phrase rather than the body "upstream down".
    const Case cases[] = {
        {"string", 403, "Not your account", "Not your account"},
        {"object", 400, "INVALID_ARGUMENT", "INVALID_ARGUMENT"},
        {"plain", 502, "", "Bad Gateway"},
    };
    for (const Case& c : cases) {
        const QUrl url = client.url({c.path});
        const HttpResponse response = QCoro::waitFor(client.get(url));
        EXPECT_EQ(response.status, c.status);
        try {
            requireSuccess(response, url);
            ADD_FAILURE() << "no error for " << c.path.toStdString();
        } catch (const HttpError& error) {
            EXPECT_EQ(error.kind(), HttpError::Kind::status);
            EXPECT_EQ(error.status(), c.status);
            EXPECT_EQ(error.serverMessage(), c.serverMessage);
            EXPECT_EQ(error.message(), c.message);
            EXPECT_EQ(error.body(), response.body);
            EXPECT_EQ(error.url(), url);
        }
    }
}

TEST(HttpClient, CallOverItsTimeLimitThrowsATimeOut)
{
    RecordingServer server([](const HttpRequest&) -> QCoro::Task<HttpResponse> {
        co_await QCoro::sleepFor(1500ms);
        co_return HttpResponse::empty(204);
    });
    HttpClient client(server.url(), HttpClientOptions{.timeoutMs = 100});
    const auto error = expectThrows<HttpTimeoutError>(client.get(client.url({"slow"})));
    EXPECT_EQ(error.timeoutMs(), 100);
    EXPECT_EQ(error.url(), client.url({"slow"}));

    HttpCall call;
    call.url = client.url({"slow"});
    // The call's own limit replaces the client's 100 ms. It is caught here as TimeoutError, so
    // code that handles the general type also sees an HTTP time-out.
    call.timeoutMs = 50;
    EXPECT_EQ(expectThrows<TimeoutError>(client.send(call)).timeoutMs(), 50);
}

// A body of 64 KiB chunks that never ends; `written` counts what went out until the client left.
HttpResponse endlessBody(std::shared_ptr<qint64> written)
{
    HttpResponse response;
    response.headers.set("Content-Type", "image/png");
    response.stream = [written](std::shared_ptr<HttpResponseStream> stream) {
        // The timer has no parent and frees itself on the first tick after the client has left.
        // Its callback owns a share of the stream, so the stream lives at least as long as the
        // timer does.
        auto timer = new QTimer();
        timer->setInterval(1);
        QObject::connect(timer, &QTimer::timeout, timer, [stream, written, timer] {
            if (!stream->isOpen()) {
                timer->deleteLater();
                return;
            }
            const QByteArray chunk(64 * 1024, 'x');
            if (stream->write(chunk)) {
                *written += chunk.size();
            }
        });
        timer->start();
    };
    return response;
}

TEST(HttpClient, AnswersBeyondTheirCapEndInAClearErrorWithNoMoreThanTheCapHeld)
{
    constexpr qint64 cap = 256 * 1024;
    auto written = std::make_shared<qint64>(0);
    RecordingServer server([written](const HttpRequest& request) -> QCoro::Task<HttpResponse> {
        const QStringList path = request.pathSegments();
        if (path.contains("endless")) {
            co_return endlessBody(written);
        }
        if (path.contains("announced")) {
            co_return HttpResponse::text(200, QByteArray(cap + 1, 'a'));
        }
        if (path.contains("redirect")) {
            // The redirect never reaches an end: /redirect has one segment and leads to
            // /redirect/1/again, whose three segments lead to /redirect/3/again, which leads to
            // itself.
            HttpResponse again = HttpResponse::empty(302);
            again.headers.set("Location", "/redirect/" + QByteArray::number(request.pathSegments().size()) + "/again");
            co_return again;
        }
        co_return HttpResponse::text(200, QByteArray(cap, 'a'));
    });
    HttpClient client(server.url(), HttpClientOptions{.timeoutMs = 5000, .maxBodyBytes = cap});

    struct Case {
        const char* path;
        std::optional<qint64> callCap;
        HttpError::Kind kind;
    };
    // The cap is 262144 bytes. The first row uses the client's cap and the second the call's own
    // 65536; "announced" is one byte over the client's cap, and "exact" fits that cap but not the
    // call's 131072. A redirect loop is a network error, as no body was too large.
    for (const Case& row :
         {Case{"endless", std::nullopt, HttpError::Kind::tooLarge}, Case{"endless", cap / 4, HttpError::Kind::tooLarge},
          Case{"announced", std::nullopt, HttpError::Kind::tooLarge}, Case{"exact", cap / 2, HttpError::Kind::tooLarge},
          Case{"redirect", std::nullopt, HttpError::Kind::network}}) {
        SCOPED_TRACE(row.path);
        HttpCall call;
        call.url = client.url({row.path});
        call.maxBodyBytes = row.callCap;
        const auto error = expectThrows<HttpError>(client.send(call));
        EXPECT_EQ(error.kind(), row.kind);
        EXPECT_EQ(error.failureCode().value, row.kind == HttpError::Kind::tooLarge ? "too-large" : "network");
    }
    // The endless bodies were abandoned, not read on: what went out is the cap and what the sockets buffer.
    EXPECT_LT(*written, 32 * 1024 * 1024);
    // The redirects stop near the call's limit of 5, not far beyond (the toolkit may send a request again on a
    // connection the server closed).
    const auto redirects = std::count_if(server.requests().cbegin(), server.requests().cend(),
                                         [](const HttpRequest& r) { return r.pathSegments().contains("redirect"); });
    EXPECT_LE(redirects, 12);

    // At the cap the answer is whole.
    const HttpResponse exact = test::runTask(client.get(client.url({"exact"})));
    // The cap is inclusive: 262144 bytes pass here, while one byte more failed above.
    EXPECT_EQ(exact.body.size(), cap);
}

// A capped call holds little more than its cap whatever the framing of an endless answer, and leaves the
// connection at once rather than reading on.
TEST(HttpClient, AnEndlessAnswerOfAnyFramingStopsAtItsCap)
{
    using Answer = test::HostileHttpServer::Answer;
    constexpr qint64 cap = 8 * 1024 * 1024;
    struct Case {
        Answer answer;
        HttpError::Kind kind;
    };
    // 2^63 is one more than a signed 64-bit integer can hold, and the huge chunk is expected to
    // fail as a broken answer (network) rather than as a body over its cap. The endless 1 MiB
    // chunks are well formed and end at the cap as tooLarge.
    for (const Case& row :
         {Case{Answer::endlessChunks, HttpError::Kind::tooLarge}, Case{Answer::hugeChunk, HttpError::Kind::network}}) {
        SCOPED_TRACE(static_cast<int>(row.answer));
        test::HostileHttpServer server(row.answer);
        HttpClient client(server.url(), HttpClientOptions{.timeoutMs = 20000});
        HttpCall call;
        call.url = server.url();
        call.maxBodyBytes = cap;
        const qint64 before = test::residentBytes();
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_EQ(expectThrows<HttpError>(client.send(call)).kind(), row.kind);
        // Well under the 20 s time limit, which shows that the answer's framing or size ended the
        // call and not the clock.
        EXPECT_LT(elapsed.elapsed(), 5000);
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 0; }, 3000)) << "read on";
        EXPECT_LT(server.written(), cap + 24 * 1024 * 1024);
        EXPECT_LT(test::residentBytes() - before, cap + 32 * 1024 * 1024);
    }
}

// An answer whose status line, a header field or the header block never ends is refused at the header's size
// limit, within the time limit, and its connection is closed rather than read on.
TEST(HttpClient, AHeadThatNeverEndsEndsTheCallAtItsSizeLimit)
{
    using Answer = test::HostileHttpServer::Answer;
    // None of these answers reaches a body, so tooLarge has to come from the limit on the head and
    // not from a body cap.
    for (const Answer answer : {Answer::endlessStatusLine, Answer::endlessHeaderLine, Answer::endlessHeaderBlock}) {
        SCOPED_TRACE(static_cast<int>(answer));
        test::HostileHttpServer server(answer);
        HttpClient client(server.url(), HttpClientOptions{.timeoutMs = 5000});
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_EQ(expectThrows<HttpError>(client.get(server.url())).kind(), HttpError::Kind::tooLarge);
        EXPECT_LT(elapsed.elapsed(), 2000);
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 0; }, 3000)) << "read on";
        EXPECT_LT(server.written(), 16 * 1024 * 1024);
    }
}

TEST(HttpClient, NetworkFailureThrowsWithoutStatus)
{
    quint16 closedPort = 0;
    {
        // Listening once yields a port the system considers free; leaving the block destroys the
        // probe and closes the port, so the connection below finds nobody listening.
        LoopbackHttpServer probe([](HttpRequest) -> QCoro::Task<HttpResponse> { co_return HttpResponse::empty(200); });
        ASSERT_TRUE(probe.listen());
        closedPort = probe.port();
    }
    HttpClient client(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort)));
    const auto error = expectThrows<HttpError>(client.get(client.url({"x"})));
    EXPECT_EQ(error.kind(), HttpError::Kind::network);
    EXPECT_EQ(error.status(), 0);
    EXPECT_FALSE(error.message().isEmpty());
}

TEST(HttpClient, MultipartBodyAsTheServerParsesIt)
{
    RecordingServer server;
    HttpClient client(server.url());
    // All 256 byte values, NUL and line ends included, followed by a line that looks like a
    // boundary: the parser must find the real delimiter and keep the rest as data.
    QByteArray binary;
    for (int i = 0; i < 256; ++i) {
        binary.append(static_cast<char>(i));
    }
    binary += "\r\n--not-the-boundary\r\n";
    // Each part gives name, data, file name and content type. "blob" leaves out the type and is
    // expected back as application/octet-stream, while "title" has neither file name nor type and
    // stays a plain field.
    const QList<MultipartPart> parts = {
        {"title", "Summer \"card\"", {}, {}},
        {"file", binary, "logo 1.png", "image/png"},
        {"blob", "abc", "data.bin", {}},
    };
    const HttpResponse response =
        QCoro::waitFor(client.postMultipart(client.url({"upload"}), parts, {{"Authorization", "Bearer t"}}));
    EXPECT_EQ(response.status, 200);
    const HttpRequest& request = server.last();
    EXPECT_EQ(request.header("Authorization"), "Bearer t");
    const auto parsed = parseMultipartFormData(request.header("Content-Type"), request.body);
    ASSERT_TRUE(parsed.has_value()) << request.header("Content-Type").toStdString();
    ASSERT_EQ(parsed->size(), 3);
    EXPECT_EQ((*parsed)[0].name, "title");
    EXPECT_EQ((*parsed)[0].data, "Summer \"card\"");
    EXPECT_TRUE((*parsed)[0].fileName.isEmpty());
    EXPECT_EQ((*parsed)[1].name, "file");
    EXPECT_EQ((*parsed)[1].fileName, "logo 1.png");
    EXPECT_EQ((*parsed)[1].contentType, "image/png");
    EXPECT_EQ((*parsed)[1].data, binary);
    EXPECT_EQ((*parsed)[2].contentType, "application/octet-stream");
    EXPECT_EQ((*parsed)[2].data, "abc");
}

TEST(HttpClient, FormBodyIsUrlEncoded)
{
    RecordingServer server;
    HttpClient client(server.url());
    QCoro::waitFor(client.postForm(client.url({"token"}), {{"grant_type", "refresh_token"}, {"v", "a b&c"}}));
    EXPECT_EQ(mediaType(server.last().header("Content-Type")), "application/x-www-form-urlencoded");
    EXPECT_EQ(decodeQueryItems(server.last().body), (QueryItems{{"grant_type", "refresh_token"}, {"v", "a b&c"}}));
}

TEST(HttpClient, CarriesLargeBodiesBothWays)
{
    RecordingServer server([](const HttpRequest& request) -> QCoro::Task<HttpResponse> {
        co_return HttpResponse::text(200, request.body, "application/octet-stream");
    });
    HttpClient client(server.url());
    Json items = Json::array();
    // The 60000 items make about 2.38 million bytes of compact JSON (40 bytes with the comma for
    // each five-digit id), above the 2097152 checked below.
    for (int i = 0; i < 60000; ++i) {
        items.push_back({{"id", i}, {"name", "item number " + std::to_string(i)}});
    }
    const Json body = {{"items", items}};
    const HttpResponse response = QCoro::waitFor(client.postJson(client.url({"bulk"}), body));
    EXPECT_GT(response.body.size(), 2 * 1024 * 1024);
    EXPECT_EQ(response.jsonBody(), body);
}

// Streams `chunks`, each only after the client has taken the one before.
HttpResponse pacedStream(QStringList chunks, std::shared_ptr<int> taken, QByteArray contentType)
{
    HttpResponse response;
    response.headers.set("Content-Type", contentType);
    response.stream = [chunks, taken](std::shared_ptr<HttpResponseStream> stream) {
        // Index of the chunk to send next. It is shared because the timer's callback is a const
        // lambda that still has to advance it.
        auto next = std::make_shared<int>(0);
        auto timer = new QTimer();
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, timer, [stream, chunks, taken, next, timer] {
            if (!stream->isOpen() || *next == chunks.size()) {
                stream->finish();
                timer->deleteLater();
                return;
            }
            // Chunk n goes out once `taken` has reached n: the first at 0, the second at 1. A
            // count of at least the number of chunks opens the gate for all.
            if (*taken >= *next) {
                stream->write(chunks[(*next)++].toUtf8());
            }
        });
        timer->start();
    };
    return response;
}

TEST(HttpClient, StreamsTheBodyAsItArrives)
{
    auto taken = std::make_shared<int>(0);
    const QStringList chunks = {"first ", "second ", "third"};
    RecordingServer server([taken, chunks](const HttpRequest&) -> QCoro::Task<HttpResponse> {
        co_return pacedStream(chunks, taken, "text/plain");
    });
    HttpClient client(server.url(), HttpClientOptions{.timeoutMs = 2000});
    QList<QByteArray> received;
    HttpCall call;
    call.url = client.url({"stream"});
    const HttpResponse response = QCoro::waitFor(client.stream(call, [&](const QByteArray& chunk) {
        // A space count over everything received stays right if the network splits a chunk: "first
        // " gives 1 and releases "second ", after which 2 releases "third".
        received.append(chunk);
        // One space ends each chunk but the last: the server sends the next only once this one is in.
        *taken = static_cast<int>(received.join().count(' '));
    }));
    EXPECT_EQ(response.status, 200);
    EXPECT_TRUE(response.body.isEmpty());
    EXPECT_GE(received.size(), 3);
    EXPECT_EQ(received.join(), "first second third");
}

// A stream with an error status is treated as a plain response: the handler is not called and the
// body is kept, so the server's error text can still be read. On success the body goes to the
// handler and response.body stays empty.
TEST(HttpClient, StreamWithErrorStatusKeepsTheBody)
{
    RecordingServer server([](const HttpRequest&) -> QCoro::Task<HttpResponse> {
        co_return HttpResponse::json(401, Json{{"error", "Sign in again"}});
    });
    HttpClient client(server.url());
    int chunks = 0;
    HttpCall call;
    call.url = client.url({"stream"});
    const HttpResponse response = QCoro::waitFor(client.stream(call, [&](const QByteArray&) { ++chunks; }));
    EXPECT_EQ(response.status, 401);
    EXPECT_EQ(chunks, 0);
    EXPECT_EQ(serverErrorMessage(response.body), "Sign in again");
}

TEST(HttpClient, DecodesServerSentEventsSplitAcrossChunks)
{
    auto taken = std::make_shared<int>(0);
    // The breaks fall inside a CRLF pair, inside the JSON of the second frame and between the two
    // line feeds that end it. The first frame uses CRLF and the second bare LF.
    const QStringList chunks = {"data: {\"type\":\"step\"}\r", "\n\r\ndata: {\"type\":", "\"result\"}\n", "\n"};
    // The 100 set in this handler lets the chunks go out at 5 ms intervals without waiting for the
    // client.
    RecordingServer server([taken, chunks](const HttpRequest&) -> QCoro::Task<HttpResponse> {
        *taken = 100;
        co_return pacedStream(chunks, taken, "text/event-stream");
    });
    HttpClient client(server.url());
    QStringList frames;
    const HttpResponse response =
        QCoro::waitFor(client.events(jsonCall("POST", client.url({"draft"}), Json{{"url", "x"}}),
                                     [&](const QString& data) { frames.append(data); }));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(server.last().header("Accept"), "text/event-stream");
    EXPECT_EQ(frames, (QStringList{"{\"type\":\"step\"}", "{\"type\":\"result\"}"}));
}

// Sends each chunk once the client has taken the frames of the one before, then ends or cuts the body.
HttpResponse gatedEvents(QList<QByteArray> chunks, std::shared_ptr<int> taken, bool cut)
{
    // Takes raw bytes where pacedStream takes text, as a malformed UTF-8 byte would not survive
    // the conversion from QString.
    HttpResponse response;
    response.headers.set("Content-Type", "text/event-stream");
    response.stream = [chunks, taken, cut](std::shared_ptr<HttpResponseStream> stream) {
        auto next = std::make_shared<int>(0);
        auto timer = new QTimer();
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, timer, [stream, chunks, taken, next, timer, cut] {
            if (!stream->isOpen() || *next == chunks.size()) {
                if (!cut || !cutResponseStream(*stream)) {
                    stream->finish();
                }
                timer->deleteLater();
                return;
            }
            if (*taken >= *next) {
                stream->write(chunks[(*next)++]);
            }
        });
        timer->start();
    };
    return response;
}

// Frames before a malformed chunk arrive; none of that chunk's own frames do, and the call ends with the
// decoding error at once. A body cut after some frames ends with a network error once those are handed on.
TEST(HttpClient, EventStreamsStopAtAMalformedChunkOrACut)
{
    struct Case {
        const char* name;
        QList<QByteArray> chunks;
        bool cut;
        HttpError::Kind kind;
    };
    // 0xFF never occurs in UTF-8, so it spoils the second chunk, and the valid frame "b" in it is
    // dropped too. With only "a" taken, the count stays at 1 and chunk "c" is never sent, so the
    // error cannot depend on more data arriving. The last row's frame is over the limit and has no
    // blank line to end it.
    const QList<Case> cases = {
        {"malformed byte", {"data: a\n\n", "data: b\n\ndata: \xFF\n\n", "data: c\n\n"}, false, HttpError::Kind::decode},
        {"cut", {"data: a\n\n", "data: b\n\n"}, true, HttpError::Kind::network},
        {"frame without an end",
         {"data: a\n\n", "data: " + QByteArray(HttpClient::kMaxEventFrameChars + 1, 'x')},
         false,
         HttpError::Kind::tooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto taken = std::make_shared<int>(0);
        RecordingServer server([taken, c](const HttpRequest&) -> QCoro::Task<HttpResponse> {
            co_return gatedEvents(c.chunks, taken, c.cut);
        });
        HttpClient client(server.url(), HttpClientOptions{.timeoutMs = 5000});
        QStringList frames;
        const HttpError error = expectThrows<HttpError>(
            client.events(jsonCall("POST", client.url({"draft"}), Json::object()), [&](const QString& data) {
                frames.append(data);
                *taken = static_cast<int>(frames.size());
            }));
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(frames, c.cut ? QStringList({"a", "b"}) : QStringList({"a"}));
    }
}

TEST(HttpClient, ExceptionFromTheChunkHandlerAbortsTheCall)
{
    auto taken = std::make_shared<int>(100);
    RecordingServer server([taken](const HttpRequest&) -> QCoro::Task<HttpResponse> {
        co_return pacedStream({"a", "b", "c"}, taken, "text/plain");
    });
    HttpClient client(server.url());
    HttpCall call;
    call.url = client.url({"stream"});
    // The handler's own exception type comes out of the call, not wrapped in an HttpError.
    EXPECT_THROW(test::runTask(client.stream(call, [](const QByteArray&) { throw std::runtime_error("stop"); })),
                 std::runtime_error);
}

// Notes every network reply destroyed while one of its own queued calls is being delivered: the reply's code is
// still running then and touches freed memory once the deletion returns.
class ReplyDestroyedInItsOwnCall : public QObject {
public:
    // A filter on the application object sees events before their target does, whichever object of
    // the main thread they are for.
    ReplyDestroyedInItsOwnCall() { QCoreApplication::instance()->installEventFilter(this); }
    ~ReplyDestroyedInItsOwnCall() override { QCoreApplication::instance()->removeEventFilter(this); }

    int count() const { return count_; }

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (event->type() != QEvent::MetaCall || qobject_cast<QNetworkReply*>(target) == nullptr) {
            return false;
        }
        const QPointer<QObject> alive(target);
        // Delivering the event here allows a look at the target afterwards: the QPointer is null
        // if the target was destroyed on the way. Returning true then keeps Qt from delivering it
        // a second time.
        target->event(event);
        if (alive.isNull()) {
            ++count_;
        }
        return true;
    }

private:
    int count_ = 0;
};

// A call that ends inside the reply's own abort (the time limit since the last data, or the chunk handler
// throwing) may release the last client holding the network manager there; the reply still outlives that call.
TEST(HttpClient, AStreamAbortedByItselfOutlivesTheClientReleasedAsItEnds)
{
    struct Case {
        const char* name;
        bool handlerThrows;
    };
    for (const Case& c : {Case{"over the time limit", false}, Case{"the chunk handler throws", true}}) {
        SCOPED_TRACE(c.name);
        auto taken = std::make_shared<int>(0);
        // The first chunk and then nothing: the next waits for a take that never comes.
        RecordingServer server([taken](const HttpRequest&) -> QCoro::Task<HttpResponse> {
            co_return pacedStream({"first ", "never"}, taken, "text/plain");
        });
        // The client's time limit runs on this clock, so it can expire only at advance() below,
        // however slow the test run is.
        FakeClock clock;
        ReplyDestroyedInItsOwnCall watch;
        int chunks = 0;
        // A coroutine with no captures: its arguments are copied into the coroutine frame, while
        // captures would live in the lambda object. The client is a local of that frame and is
        // released when the exception leaves it.
        const auto owning = [](QUrl url, Clock* clock, bool handlerThrows, int* chunks) -> QCoro::Task<> {
            // The only client: it goes when the call ends.
            auto client = std::make_unique<HttpClient>(url, HttpClientOptions{.timeoutMs = 1000, .clock = clock});
            HttpCall call;
            call.url = client->url({"stream"});
            QCoro::Task<HttpResponse> streaming = client->stream(call, [handlerThrows, chunks](const QByteArray&) {
                // Counted before the throw, because the wait below needs to see the first chunk in
                // both cases.
                ++*chunks;
                if (handlerThrows) {
                    throw std::runtime_error("stop");
                }
            });
            co_await std::move(streaming);
        };
        QCoro::Task<> running = owning(server.url(), &clock, c.handlerThrows, &chunks);
        ASSERT_TRUE(QTest::qWaitFor([&] { return chunks == 1; }, 5000));
        // Exactly the client's 1000 ms limit, which ends the first case. In the second the
        // handler's exception is what ends the call.
        clock.advance(1000);
        if (c.handlerThrows) {
            EXPECT_THROW(test::runTask(std::move(running)), std::runtime_error);
        } else {
            EXPECT_THROW(test::runTask(std::move(running)), HttpTimeoutError);
        }
        EXPECT_EQ(watch.count(), 0);
    }
}

// A call belongs to the scope current when it starts: when that scope goes while the server holds its answer, the
// request is aborted at once (the server sees the connection closed) and the call ends with TaskCancelled; a
// call started in a cancelled scope sends nothing.
TEST(HttpClient, AScopeThatGoesAbortsItsRequest)
{
    // Completed only after the loop, so in both rounds no answer arrives while the scope goes.
    Completion<void> held;
    RecordingServer server([held](const HttpRequest&) -> QCoro::Task<HttpResponse> {
        co_await held.wait();
        co_return HttpResponse::empty(204);
    });
    HttpClient client(server.url());
    const QUrl url = client.url({"held"});
    // The first round releases the scope while the server holds the answer, the second inside the
    // task before client.get is called. `sent` is taken anew each round, since the request of the
    // first one stays recorded.
    for (const bool beforeSending : {false, true}) {
        SCOPED_TRACE(beforeSending ? "cancelled before sending" : "cancelled while waiting");
        const qsizetype sent = server.requests().size();
        auto scope = std::make_unique<TaskScope>(QStringLiteral("Page"));
        bool cancelled = false;
        bool thenRan = false;
        scope->start(
            [&]() -> QCoro::Task<HttpResponse> {
                if (beforeSending) {
                    scope.reset();
                }
                try {
                    HttpResponse response = co_await client.get(url);
                    co_return response;
                } catch (const TaskCancelled&) {
                    // The flag proves that the coroutine itself got the cancellation; the rethrow
                    // passes it on instead of returning a response.
                    cancelled = true;
                    throw;
                }
            },
            [&](const HttpResponse&) { thenRan = true; });
        if (!beforeSending) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == sent + 1; }, 5000));
            EXPECT_EQ(server.connectionCount(), 1);
            EXPECT_FALSE(cancelled);
            scope.reset();
        }
        // Checked without spinning the event loop first: the cancellation has to arrive within
        // scope.reset() itself, or within start() in the second round.
        EXPECT_TRUE(cancelled);
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.connectionCount() == 0; }, 5000));
        EXPECT_EQ(server.requests().size(), sent + (beforeSending ? 0 : 1));
        EXPECT_FALSE(thenRan);
    }
    held.complete();
}

} // namespace
} // namespace merovin
