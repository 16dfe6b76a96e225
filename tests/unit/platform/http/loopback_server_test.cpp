/*
 * Runs a real loopback HTTP server inside the test process and talks to it over TCP with
 * hand-written request bytes, so that status codes, framing and connection closing are checked as
 * they appear on the wire. One test feeds the request parser directly instead. Most exchanges go
 * through rawExchange, which returns the undecoded answer once the peer closes. Waits go through
 * QCoro::waitFor, whose nested event loop lets server and client make progress in turn. The idle,
 * header deadline and displacement tests replace the clock, and must let the server act on a
 * socket before they advance the time.
 */
#include "platform/async/fakes/fake_clock.h"
#include "platform/http/http_request_parser.h"
#include "platform/http/loopback_server.h"

#include "platform/json/json.h"
#include "raw_http_exchange.h"

#include <QCoroAbstractSocket>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace merovin {
namespace {

using test::connectLoopback;
using test::rawExchange;
using test::rawStatus;
using test::readUntilClosed;

// Reflects what the server made of the request, so a test can check parsing from the answer alone.
// A missing q is reported as an empty string, and the body as its decoded length.
QCoro::Task<HttpResponse> echoHandler(HttpRequest request)
{
    Json body = Json::object();
    body["method"] = request.method.toStdString();
    body["segments"] = Json::array();
    for (const QString& segment : request.pathSegments()) {
        body["segments"].push_back(segment.toStdString());
    }
    body["q"] = request.queryValue(QStringLiteral("q")).value_or(QString()).toStdString();
    body["size"] = request.body.size();
    co_return HttpResponse::json(200, body);
}

// Asks for Connection: close so that readUntilClosed ends as soon as the answer is out, not after
// its quiet time. The path goes in verbatim, so callers do their own percent-encoding.
QByteArray get(const QByteArray& path, const QByteArray& host)
{
    return "GET " + path + " HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n";
}

// Call it after listen() has succeeded: the Host value carries the port the server is bound to.
QByteArray hostOf(const LoopbackHttpServer& server)
{
    return "127.0.0.1:" + QByteArray::number(server.port());
}

TEST(LoopbackHttpServer, AnswersWithNoStoreAndDecodedSegments)
{
    LoopbackHttpServer server(echoHandler);
    ASSERT_TRUE(server.listen());
    ASSERT_NE(server.port(), 0);
    // Segments are split before they are decoded: %2F becomes a slash inside the first segment,
    // "a/b", and %2E%2E becomes a literal ".." that removes nothing. In the query, + is a space
    // and %26 is an ampersand that does not start a new parameter, giving "x y&z".
    const QByteArray raw = QCoro::waitFor(rawExchange(server.port(), get("/a%2Fb/%2E%2E?q=x+y%26z", hostOf(server))));
    EXPECT_EQ(rawStatus(raw), 200) << raw.toStdString();
    EXPECT_TRUE(raw.contains("\r\nCache-Control: no-store\r\n")) << raw.toStdString();
    // The 4 skips the blank line that ends the head. With no blank line indexOf gives -1, the text
    // is cut at 3, and the parse check below reports the raw answer.
    const qsizetype bodyStart = raw.indexOf("\r\n\r\n") + 4;
    const auto body = parseJson(raw.mid(bodyStart));
    ASSERT_TRUE(body.has_value()) << raw.toStdString();
    EXPECT_EQ((*body)["segments"], Json::array({"a/b", ".."}));
    EXPECT_EQ((*body)["q"], "x y&z");
}

TEST(LoopbackHttpServer, HostCheckAcceptsOnlyTheConfiguredNamesWithThePort)
{
    LoopbackHttpServer server(echoHandler);
    ASSERT_TRUE(server.listen());
    const QByteArray port = QByteArray::number(server.port());
    struct Case {
        QByteArray host;
        int status;
    };
    const Case cases[] = {
        {"127.0.0.1:" + port, 200},  {"LOCALHOST:" + port, 200},    {"127.0.0.1", 400},
        {"127.0.0.1:1" + port, 400}, {"evil.example:" + port, 400}, {"", 400},
    };
    for (const Case& c : cases) {
        const QByteArray raw = QCoro::waitFor(rawExchange(server.port(), get("/", c.host)));
        EXPECT_EQ(rawStatus(raw), c.status) << c.host.toStdString();
        EXPECT_TRUE(raw.contains("Cache-Control: no-store")) << c.host.toStdString();
    }
    // Leaves the Host field out altogether, unlike the empty value in the table; both give 400.
    const QByteArray noHost = QCoro::waitFor(rawExchange(server.port(), "GET / HTTP/1.1\r\n\r\n"));
    EXPECT_EQ(rawStatus(noHost), 400);
}

TEST(LoopbackHttpServer, HostRejectionStatusAndNamesAreConfigurable)
{
    LoopbackServerOptions options;
    // Replaces the default names, so localhost, which the previous test sees accepted, is now
    // turned away although its port is right.
    options.acceptedHostNames = {"127.0.0.1"};
    options.hostRejectionStatus = 404;
    // The callback receives the configured status, here 404, and supplies the whole answer, so the
    // refusal can look like an ordinary missing page.
    options.rejectionResponse = [](int status) { return HttpResponse::text(status, "<p>Not found</p>", "text/html"); };
    LoopbackHttpServer server(echoHandler, options);
    ASSERT_TRUE(server.listen());
    const QByteArray raw =
        QCoro::waitFor(rawExchange(server.port(), get("/", "localhost:" + QByteArray::number(server.port()))));
    EXPECT_EQ(rawStatus(raw), 404);
    EXPECT_TRUE(raw.endsWith("<p>Not found</p>"));
}

TEST(LoopbackHttpServer, RefusesOversizeRequestsWith413)
{
    LoopbackServerOptions options;
    options.maxRequestBytes = 1024;
    LoopbackHttpServer server(echoHandler, options);
    ASSERT_TRUE(server.listen());
    const QByteArray host = hostOf(server);

    // Declared too large: refused before the body is read.
    const QByteArray declared =
        "POST /x HTTP/1.1\r\nHost: " + host + "\r\nContent-Length: 5000\r\n\r\n" + QByteArray(5000, 'a');
    EXPECT_EQ(rawStatus(QCoro::waitFor(rawExchange(server.port(), declared))), 413);

    // Header fields alone beyond the cap.
    const QByteArray fields = "GET / HTTP/1.1\r\nHost: " + host + "\r\nX-Pad: " + QByteArray(2000, 'b') + "\r\n\r\n";
    EXPECT_EQ(rawStatus(QCoro::waitFor(rawExchange(server.port(), fields))), 413);

    // Just under the cap passes.
    const QByteArray head = "POST /x HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\nContent-Length: ";
    // Leaves 4 bytes for the blank line and 4 for the digits of the length. With a five-digit port
    // the head is 76 bytes, so room is 1024 - 76 - 8 = 940. That number takes 3 digits, and the
    // request comes to 76 + 3 + 4 + 940 = 1023 bytes, one below the cap.
    const qsizetype room = 1024 - head.size() - 4 - 4;
    const QByteArray fits = head + QByteArray::number(room) + "\r\n\r\n" + QByteArray(room, 'c');
    ASSERT_LE(fits.size(), 1024);
    EXPECT_EQ(rawStatus(QCoro::waitFor(rawExchange(server.port(), fits))), 200);
}

TEST(LoopbackHttpServer, RefusesMalformedRequests)
{
    LoopbackHttpServer server(echoHandler);
    ASSERT_TRUE(server.listen());
    const QByteArray host = hostOf(server);
    struct Case {
        QByteArray request;
        int status;
    };
    // An unsupported version gives 505. Chunked must be the last transfer coding: after gzip the
    // framing is valid but the coding is not supported (501), before gzip the body has no usable
    // end (400). Chunked is also refused next to a Content-Length, where two lengths would
    // compete, and in HTTP/1.0. In the last two cases "zz" is no hexadecimal size, and a chunk
    // declared as 2 bytes has a "c" where its line end belongs.
    const Case cases[] = {
        {"GET http://127.0.0.1/ HTTP/1.1\r\nHost: " + host + "\r\n\r\n", 400},
        {"GET / HTTP/2.0\r\nHost: " + host + "\r\n\r\n", 505},
        {"GET / HTTP/1.1\r\nHost: " + host + "\r\nHost: " + host + "\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nHost : " + host + "\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nHost: " + host + "\r\nContent-Length: 1x\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nHost: " + host + "\r\nTransfer-Encoding: gzip\r\n\r\n", 501},
        {"POST / HTTP/1.1\r\nHost: " + host + "\r\nTransfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n", 501},
        {"POST / HTTP/1.1\r\nHost: " + host + "\r\nTransfer-Encoding: chunked, gzip\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nHost: " + host + "\r\nTransfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n0\r\n\r\n",
         400},
        {"POST / HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nHost: " + host + "\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nab\r\n0\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nHost: " + host + "\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n0\r\n\r\n", 400},
    };
    for (const Case& c : cases) {
        // A new connection for each case keeps a refusal from affecting the request after it.
        EXPECT_EQ(rawStatus(QCoro::waitFor(rawExchange(server.port(), c.request))), c.status)
            << c.request.toStdString();
    }
}

// A chunked body is decoded (extensions and trailer fields dropped) under the Content-Length body's size
// limit, and the next pipelined request follows it.
TEST(LoopbackHttpServer, ReadsChunkedBodiesUnderTheSameSizeLimit)
{
    LoopbackServerOptions options;
    options.maxRequestBytes = 1024;
    LoopbackHttpServer server(echoHandler, options);
    ASSERT_TRUE(server.listen());
    const QByteArray head = "POST /c HTTP/1.1\r\nHost: " + hostOf(server) + "\r\nTransfer-Encoding: chunked\r\n";
    // The chunks hold 5 and, in hexadecimal, A = 10 bytes, so the handler sees a size of 15. The
    // trailer field has to be consumed up to its blank line, or the parser would take it for the
    // start of the GET that follows.
    const QByteArray pipelined = head + "\r\n5;name=x\r\nhello\r\nA\r\n0123456789\r\n0\r\nX-Sum: 1\r\n\r\n" +
                                 "GET /after HTTP/1.1\r\nHost: " + hostOf(server) + "\r\nConnection: close\r\n\r\n";
    const QByteArray raw = QCoro::waitFor(rawExchange(server.port(), pipelined));
    EXPECT_EQ(raw.count("HTTP/1.1 200 OK"), 2) << raw.toStdString();
    EXPECT_TRUE(raw.contains("\"size\":15")) << raw.toStdString();
    EXPECT_TRUE(raw.contains("\"after\"")) << raw.toStdString();

    // 400 is hexadecimal for 1024, so the chunk data fills the whole limit and the head puts the
    // request over it.
    const QByteArray large = head + "Connection: close\r\n\r\n400\r\n" + QByteArray(0x400, 'a') + "\r\n0\r\n\r\n";
    EXPECT_EQ(rawStatus(QCoro::waitFor(rawExchange(server.port(), large))), 413);
    // Each chunk carries 1 byte of data in 15 bytes on the wire: 10 for size and extension, 2 for
    // the line end, 1 of data and 2 more for its line end. The 400 chunks decode to only 400 bytes
    // but take 6000, so the limit has to count framing as well as data.
    QByteArray framing = head + "Connection: close\r\n\r\n";
    for (int i = 0; i < 400; ++i) {
        framing += "1;" + QByteArray(8, 'e') + "\r\nx\r\n";
    }
    EXPECT_EQ(rawStatus(QCoro::waitFor(rawExchange(server.port(), framing + "0\r\n\r\n"))), 413)
        << "framing without end";
}

// The parser takes a chunked body however its bytes are cut.
TEST(HttpRequestParser, DecodesAChunkedBodyFedOneByteAtATime)
{
    // Also covers a coding name in mixed case and a space after a chunk size. The second request
    // shows that the parser starts afresh after a chunked body.
    const QByteArray wire = "PUT /x HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: Chunked\r\n\r\n"
                            "3\r\nabc\r\n1 \r\nd\r\n0\r\n\r\n"
                            "GET /y HTTP/1.1\r\nHost: h\r\n\r\n";
    HttpRequestParser parser(HttpRequestParser::Limits{});
    QList<HttpRequest> requests;
    for (const char byte : wire) {
        // A request is complete on its last byte, and takeRequest has to empty the parser before
        // the next byte is fed. Checking the state after each byte makes a failure stop the test
        // at the byte that caused it.
        if (parser.feed(QByteArrayView(&byte, 1)) == HttpRequestParser::State::complete) {
            requests.append(parser.takeRequest());
        }
        ASSERT_NE(parser.state(), HttpRequestParser::State::failed) << parser.errorStatus();
    }
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].body, "abcd");
    EXPECT_EQ(requests[1].target, "/y");
    EXPECT_TRUE(requests[1].body.isEmpty());
}

TEST(LoopbackHttpServer, RefusesEveryBindAddressButLoopback)
{
    LoopbackHttpServer server(echoHandler);
    EXPECT_FALSE(server.listen(QHostAddress(QHostAddress::Any), 0));
    EXPECT_FALSE(server.listen(QHostAddress(QHostAddress::AnyIPv6), 0));
    EXPECT_FALSE(server.listen(QHostAddress(QStringLiteral("0.0.0.0")), 0));
    EXPECT_FALSE(server.listen(QHostAddress(QHostAddress::LocalHostIPv6), 0));
    EXPECT_FALSE(server.lastErrorWasSocketError());
    EXPECT_FALSE(server.isListening());
    EXPECT_TRUE(server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
}

TEST(LoopbackHttpServer, TakesTheFirstFreePortOfAList)
{
    LoopbackHttpServer first(echoHandler);
    ASSERT_TRUE(first.listen());
    // Listens and stops again just to learn a port number that is free for the next server.
    LoopbackHttpServer probe(echoHandler);
    ASSERT_TRUE(probe.listen());
    const quint16 freePort = probe.port();
    probe.stop();

    LoopbackHttpServer second(echoHandler);
    // The first port is held by another server, so listen has to go on to the next entry and not
    // give up.
    ASSERT_TRUE(second.listen(QList<quint16>{first.port(), freePort}));
    EXPECT_EQ(second.port(), freePort);

    LoopbackHttpServer third(echoHandler);
    // Both ports are in use now. The list is exhausted, and the failure counts as a socket error,
    // in contrast to a refused address.
    EXPECT_FALSE(third.listen(QList<quint16>{first.port(), second.port()}));
    EXPECT_TRUE(third.lastErrorWasSocketError());
}

TEST(LoopbackHttpServer, ServesKeptAliveAndPipelinedRequestsInOrder)
{
    LoopbackHttpServer server(echoHandler);
    ASSERT_TRUE(server.listen());
    const QByteArray host = hostOf(server);
    // All three go out in one write. Only the last asks for the connection to be closed, so the
    // exchange ends after the third answer, and the 3 body bytes of the second must not be read as
    // part of the third request.
    const QByteArray requests = "GET /one HTTP/1.1\r\nHost: " + host + "\r\n\r\n" +
                                "POST /two HTTP/1.1\r\nHost: " + host + "\r\nContent-Length: 3\r\n\r\nabc" +
                                "GET /three HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n";
    const QByteArray raw = QCoro::waitFor(rawExchange(server.port(), requests));
    EXPECT_EQ(raw.count("HTTP/1.1 200 OK"), 3) << raw.toStdString();
    const qsizetype one = raw.indexOf("\"one\"");
    const qsizetype two = raw.indexOf("\"two\"");
    const qsizetype three = raw.indexOf("\"three\"");
    EXPECT_TRUE(one >= 0 && one < two && two < three);
    EXPECT_TRUE(raw.contains("\"size\":3"));
}

// Holds the body back until an interim answer has arrived and joins the two phases with "|", so
// the caller can see what came before the body was sent. If nothing comes within 1000 ms the body
// is sent anyway, and the result then starts with the bar. A failed connection gives an empty
// result.
QCoro::Task<QByteArray> sendAfterContinue(quint16 port, QByteArray head, QByteArray body)
{
    QTcpSocket socket;
    if (!connectLoopback(socket, port)) {
        co_return QByteArray();
    }
    socket.write(head);
    QByteArray interim;
    while (!interim.contains("\r\n\r\n") && socket.state() == QAbstractSocket::ConnectedState) {
        if (!co_await qCoro(socket).waitForReadyRead(1000)) {
            break;
        }
        interim += socket.readAll();
    }
    socket.write(body);
    co_return interim + "|" + co_await readUntilClosed(socket);
}

TEST(LoopbackHttpServer, AnswersExpectContinueBeforeTheBody)
{
    LoopbackHttpServer server(echoHandler);
    ASSERT_TRUE(server.listen());
    const QByteArray head = "PUT /up HTTP/1.1\r\nHost: " + hostOf(server) +
                            "\r\nExpect: 100-continue\r\nContent-Length: 4\r\nConnection: close\r\n\r\n";
    const QByteArray raw = QCoro::waitFor(sendAfterContinue(server.port(), head, "abcd"));
    // The bar directly after the interim head proves that the server sent 100 Continue, and
    // nothing more, while it was still waiting for the 4 bytes.
    EXPECT_TRUE(raw.startsWith("HTTP/1.1 100 Continue\r\n\r\n|HTTP/1.1 200 OK\r\n")) << raw.toStdString();
    EXPECT_TRUE(raw.contains("\"size\":4"));
}

TEST(LoopbackHttpServer, ServesConnectionsConcurrently)
{
    // The first request waits until the second has been answered.
    bool secondAnswered = false;
    LoopbackHttpServer server([&secondAnswered](HttpRequest request) -> QCoro::Task<HttpResponse> {
        if (request.rawPath == "/slow") {
            // Gives up after 100 rounds of 10 ms, about a second, so a server that handles one
            // connection at a time yields "alone" and a failed check, not a hang.
            for (int i = 0; i < 100 && !secondAnswered; ++i) {
                co_await QCoro::sleepFor(std::chrono::milliseconds(10));
            }
            co_return HttpResponse::text(200, secondAnswered ? "after" : "alone");
        }
        secondAnswered = true;
        co_return HttpResponse::text(200, "fast");
    });
    ASSERT_TRUE(server.listen());
    // QCoro tasks start at once and run to their first suspension, so both requests are written
    // before either is awaited. Awaiting the fast one first is thus no help to it: the slow
    // handler is already due to run.
    auto slow = rawExchange(server.port(), get("/slow", hostOf(server)));
    auto fast = rawExchange(server.port(), get("/fast", hostOf(server)));
    EXPECT_TRUE(QCoro::waitFor(fast).endsWith("fast"));
    EXPECT_TRUE(QCoro::waitFor(slow).endsWith("after"));
}

TEST(LoopbackHttpServer, HandlerExceptionGives500)
{
    LoopbackHttpServer server([](HttpRequest) -> QCoro::Task<HttpResponse> {
        throw std::runtime_error("boom");
        // Not reached, but the co_return makes this lambda a coroutine. Without it the exception
        // would leave the call itself and not surface when the task is awaited.
        co_return HttpResponse::empty(200);
    });
    ASSERT_TRUE(server.listen());
    EXPECT_EQ(rawStatus(QCoro::waitFor(rawExchange(server.port(), get("/", hostOf(server))))), 500);
}

TEST(LoopbackHttpServer, IncompleteRequestTimesOutWith408)
{
    LoopbackServerOptions options;
    options.requestTimeoutMs = 50;
    LoopbackHttpServer server(echoHandler, options);
    ASSERT_TRUE(server.listen());
    // Promises 10 body bytes and sends 3. The head is complete, so what runs out is the 50 ms for
    // the request as a whole, measured here in real time.
    const QByteArray partial = "POST / HTTP/1.1\r\nHost: " + hostOf(server) + "\r\nContent-Length: 10\r\n\r\nabc";
    EXPECT_EQ(rawStatus(QCoro::waitFor(rawExchange(server.port(), partial))), 408);
}

TEST(LoopbackHttpServer, StopClosesTheListenerAndOpenConnections)
{
    bool handlerEntered = false;
    LoopbackHttpServer server([&handlerEntered](HttpRequest) -> QCoro::Task<HttpResponse> {
        handlerEntered = true;
        co_await QCoro::sleepFor(std::chrono::milliseconds(300));
        co_return HttpResponse::text(200, "late");
    });
    ASSERT_TRUE(server.listen());
    const quint16 port = server.port();
    // The handler sleeps for 300 ms and stop() comes after 50, so the connection is cut while its
    // answer is pending. The quiet time of 3000 ms is well beyond both, so an empty result does
    // not come from the client giving up early.
    auto pending = rawExchange(port, get("/", hostOf(server)), 3000);
    QTimer::singleShot(50, &server, [&server] { server.stop(); });
    const QByteArray raw = QCoro::waitFor(pending);
    EXPECT_TRUE(handlerEntered);
    EXPECT_TRUE(raw.isEmpty()) << raw.toStdString();
    EXPECT_FALSE(server.isListening());
    // Nothing listens any more, so connecting fails and rawExchange returns an empty array.
    EXPECT_TRUE(QCoro::waitFor(rawExchange(port, get("/", "127.0.0.1:" + QByteArray::number(port)))).isEmpty());
    // The port is free again.
    LoopbackHttpServer again(echoHandler);
    EXPECT_TRUE(again.listen(port));
    // Let the abandoned handler finish against a dropped connection.
    QCoro::waitFor(QCoro::sleepFor(std::chrono::milliseconds(350)));
}

// A finished stream ends with the last chunk; a cut one stops after what was written, with no last chunk,
// and the server closes the connection in both cases.
TEST(LoopbackHttpServer, StreamsAChunkedBodyThatEndsOrIsCut)
{
    struct Case {
        const char* name;
        bool cut;
        QByteArray ending;
    };
    // Each event is 9 bytes with its two newlines, hence the chunk size 9. The cut ending starts
    // with the blank line of the head, so it pins the entire body: two chunks and no closing 0
    // chunk.
    const QList<Case> cases = {
        {"finished", false, "9\r\ndata: 1\n\n\r\n9\r\ndata: 2\n\n\r\n0\r\n\r\n"},
        {"cut", true, "\r\n\r\n9\r\ndata: 1\n\n\r\n9\r\ndata: 2\n\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool cut = c.cut;
        LoopbackHttpServer server([cut](HttpRequest) -> QCoro::Task<HttpResponse> {
            HttpResponse response;
            response.headers.set("Content-Type", "text/event-stream");
            response.stream = [cut](std::shared_ptr<HttpResponseStream> stream) {
                stream->write("data: 1\n\n");
                // The lambda's copy of the shared pointer keeps the stream alive after the
                // callback has returned. The second write thus happens when the handler is long
                // done.
                QTimer::singleShot(20, [stream, cut] {
                    stream->write("data: 2\n\n");
                    // If the cut is not carried out, the stream is finished normally. The
                    // connection still ends, and the 0 chunk makes the check on the ending fail.
                    if (!cut || !cutResponseStream(*stream)) {
                        stream->finish();
                    }
                });
            };
            co_return response;
        });
        ASSERT_TRUE(server.listen());
        QTcpSocket socket;
        ASSERT_TRUE(connectLoopback(socket, server.port()));
        socket.write(get("/", hostOf(server)));
        const QByteArray raw = QCoro::waitFor(readUntilClosed(socket, 5000));
        // Separates a close by the server from readUntilClosed merely running out of quiet time.
        EXPECT_NE(socket.state(), QAbstractSocket::ConnectedState);
        EXPECT_TRUE(raw.contains("Transfer-Encoding: chunked"));
        EXPECT_TRUE(raw.endsWith(c.ending)) << raw.toStdString();
    }
}

// Waits briefly for the server to act on `socket`; true while it is still connected.
bool stillOpenAfterAWhile(QTcpSocket& socket)
{
    QCoro::waitFor(qCoro(socket).waitForDisconnected(150));
    return socket.state() == QAbstractSocket::ConnectedState;
}

// Reads and drops whatever arrives until the peer closes. A test that needs the answer must call
// readUntilClosed itself.
bool closedByServer(QTcpSocket& socket)
{
    QCoro::waitFor(readUntilClosed(socket, 2000));
    return socket.state() != QAbstractSocket::ConnectedState;
}

TEST(LoopbackHttpServer, ClosesConnectionsIdleForTheIdleTime)
{
    FakeClock clock;
    // Declared before the server so that it is destroyed after it; the server runs under the fake
    // clock for its whole life.
    const ScopedClockOverride useClock(clock);
    LoopbackServerOptions options;
    options.idleTimeoutMs = 1000;
    LoopbackHttpServer server(echoHandler, options);
    ASSERT_TRUE(server.listen());

    QTcpSocket silent;
    QTcpSocket served;
    ASSERT_TRUE(connectLoopback(silent, server.port()));
    ASSERT_TRUE(connectLoopback(served, server.port()));
    // Lets the server accept both connections at fake time 0. Advancing earlier would start their
    // idle time late.
    ASSERT_TRUE(stillOpenAfterAWhile(served));
    clock.advance(600);
    // The answer starts the idle time of its connection anew.
    served.write("GET /one HTTP/1.1\r\nHost: " + hostOf(server) + "\r\n\r\n");
    ASSERT_TRUE(QCoro::waitFor(qCoro(served).waitForReadyRead(2000)));
    EXPECT_TRUE(served.readAll().startsWith("HTTP/1.1 200 OK"));

    // The clock now stands at 1000. The silent connection has been idle for the full 1000 ms, the
    // served one for just 400, counted from its answer at 600.
    clock.advance(400);
    EXPECT_TRUE(closedByServer(silent));
    EXPECT_TRUE(stillOpenAfterAWhile(served));
    // Brings the served connection to 999 ms idle, still open; the single millisecond after it
    // reaches the limit and closes it.
    clock.advance(599);
    EXPECT_TRUE(stillOpenAfterAWhile(served));
    clock.advance(1);
    EXPECT_TRUE(closedByServer(served));
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST(LoopbackHttpServer, IdleTimeNeverCutsARequestUnderWay)
{
    FakeClock clock;
    const ScopedClockOverride useClock(clock);
    LoopbackServerOptions options;
    options.idleTimeoutMs = 1000;
    bool release = false;
    LoopbackHttpServer server(
        [&release](HttpRequest) -> QCoro::Task<HttpResponse> {
            // Polls in real time, so the request stays under way however far the fake clock is
            // advanced.
            while (!release) {
                co_await QCoro::sleepFor(std::chrono::milliseconds(5));
            }
            co_return HttpResponse::text(200, "done");
        },
        options);
    ASSERT_TRUE(server.listen());
    QTcpSocket socket;
    ASSERT_TRUE(connectLoopback(socket, server.port()));
    socket.write("GET / HTTP/1.1\r\nHost: " + hostOf(server) + "\r\n\r\n");
    ASSERT_TRUE(stillOpenAfterAWhile(socket));
    // Five times the idle limit passes while the handler is running, and the connection must still
    // deliver its answer.
    clock.advance(5000);
    ASSERT_TRUE(stillOpenAfterAWhile(socket));
    release = true;
    ASSERT_TRUE(QCoro::waitFor(qCoro(socket).waitForReadyRead(2000)));
    EXPECT_TRUE(socket.readAll().endsWith("done"));
}

TEST(LoopbackHttpServer, CapsConnectionsByDisplacingTheLongestIdleOne)
{
    FakeClock clock;
    const ScopedClockOverride useClock(clock);
    LoopbackServerOptions options;
    options.maxConnections = 2;
    LoopbackHttpServer server(echoHandler, options);
    ASSERT_TRUE(server.listen());

    QTcpSocket oldest;
    QTcpSocket newer;
    ASSERT_TRUE(connectLoopback(oldest, server.port()));
    ASSERT_TRUE(stillOpenAfterAWhile(oldest));
    // Gives the two connections different ages, 0 and 10, so that which one has been idle longest
    // is certain. The wait before it has the first accepted at time 0.
    clock.advance(10);
    ASSERT_TRUE(connectLoopback(newer, server.port()));
    ASSERT_TRUE(stillOpenAfterAWhile(newer));
    EXPECT_EQ(server.connectionCount(), 2);

    // The third connection gets in although the cap is 2: the server makes room by closing the
    // oldest idle one and leaves the newer alone.
    const QByteArray raw = QCoro::waitFor(rawExchange(server.port(), get("/third", hostOf(server))));
    EXPECT_EQ(rawStatus(raw), 200) << raw.toStdString();
    EXPECT_TRUE(closedByServer(oldest));
    EXPECT_TRUE(stillOpenAfterAWhile(newer));
}

TEST(LoopbackHttpServer, AHeaderThatNeverEndsIsRefusedAtItsDeadlineButABodyMayTakeLonger)
{
    FakeClock clock;
    const ScopedClockOverride useClock(clock);
    LoopbackServerOptions options;
    options.headerTimeoutMs = 2000;
    LoopbackHttpServer server(echoHandler, options);
    ASSERT_TRUE(server.listen());

    QTcpSocket dribbling;
    QTcpSocket slowBody;
    ASSERT_TRUE(connectLoopback(dribbling, server.port()));
    ASSERT_TRUE(connectLoopback(slowBody, server.port()));
    // One connection stops in the middle of a header field. The other has a complete header and
    // lacks 2 of its 4 body bytes, so the header deadline no longer applies to it.
    dribbling.write("GET / HTTP/1.1\r\nHost: " + hostOf(server) + "\r\nX-A: a");
    slowBody.write("POST / HTTP/1.1\r\nHost: " + hostOf(server) + "\r\nContent-Length: 4\r\n\r\nab");
    ASSERT_TRUE(stillOpenAfterAWhile(dribbling));
    clock.advance(1000);
    // More header bytes at time 1000 must not extend the deadline. It counts from the start, so
    // the refusal comes at 2000, only 1000 ms after these bytes.
    dribbling.write("aaaa");
    ASSERT_TRUE(stillOpenAfterAWhile(dribbling));
    clock.advance(1000);
    const QByteArray refused = QCoro::waitFor(readUntilClosed(dribbling, 2000));
    EXPECT_EQ(rawStatus(refused), 408) << refused.toStdString();

    EXPECT_TRUE(stillOpenAfterAWhile(slowBody));
    slowBody.write("cd");
    ASSERT_TRUE(QCoro::waitFor(qCoro(slowBody).waitForReadyRead(2000)));
    EXPECT_TRUE(slowBody.readAll().startsWith("HTTP/1.1 200 OK"));
}

TEST(LoopbackHttpServer, AFullListenerDisplacesTheOldestUnfinishedHeaderForANewClient)
{
    FakeClock clock;
    const ScopedClockOverride useClock(clock);
    LoopbackServerOptions options;
    options.maxConnections = 3;
    LoopbackHttpServer server(echoHandler, options);
    ASSERT_TRUE(server.listen());

    // QTcpSocket can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QTcpSocket>> holders;
    for (int i = 0; i < 3; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        ASSERT_TRUE(connectLoopback(*socket, server.port()));
        // Stops inside the Host field. Such a connection has sent data but has no request for the
        // handler yet, so it may be displaced. The three arrive at fake times 0, 10 and 20, which
        // makes the first the oldest.
        socket->write("GET /held HTTP/1.1\r\nHost: ");
        ASSERT_TRUE(stillOpenAfterAWhile(*socket));
        clock.advance(10);
        holders.push_back(std::move(socket));
    }
    EXPECT_EQ(server.connectionCount(), 3);

    const QByteArray raw = QCoro::waitFor(rawExchange(server.port(), get("/new", hostOf(server))));
    EXPECT_EQ(rawStatus(raw), 200) << raw.toStdString();
    EXPECT_TRUE(closedByServer(*holders[0]));
    EXPECT_TRUE(stillOpenAfterAWhile(*holders[1]));
    EXPECT_TRUE(stillOpenAfterAWhile(*holders[2]));
}

TEST(LoopbackHttpServer, RefusesAConnectionBeyondTheCapWhenAllAreBusy)
{
    LoopbackServerOptions options;
    options.maxConnections = 2;
    bool release = false;
    LoopbackHttpServer server(
        [&release](HttpRequest) -> QCoro::Task<HttpResponse> {
            while (!release) {
                co_await QCoro::sleepFor(std::chrono::milliseconds(5));
            }
            co_return HttpResponse::text(200, "done");
        },
        options);
    ASSERT_TRUE(server.listen());
    QTcpSocket first;
    QTcpSocket second;
    for (QTcpSocket* socket : {&first, &second}) {
        ASSERT_TRUE(connectLoopback(*socket, server.port()));
        socket->write(get("/", hostOf(server)));
        // Waits until the server has taken the request, so that both places are held by running
        // handlers when the third client comes.
        ASSERT_TRUE(stillOpenAfterAWhile(*socket));
    }

    QTcpSocket third;
    ASSERT_TRUE(connectLoopback(third, server.port()));
    third.write(get("/", hostOf(server)));
    EXPECT_TRUE(closedByServer(third));
    EXPECT_TRUE(third.readAll().isEmpty());

    // The refused client must not have disturbed the others; both still get their answers once the
    // handlers may go on.
    release = true;
    for (QTcpSocket* socket : {&first, &second}) {
        EXPECT_TRUE(QCoro::waitFor(readUntilClosed(*socket, 2000)).endsWith("done"));
    }
}

// Times kept-alive requests on one connection, each until its whole body is in; the times in ms.
QCoro::Task<std::vector<double>> timeKeptAliveAnswers(quint16 port, QByteArray request, int count)
{
    std::vector<double> times;
    QTcpSocket socket;
    if (!connectLoopback(socket, port)) {
        co_return times;
    }
    // Turns off Nagle's algorithm on the client side, so a delay that shows up does not come from
    // the request being held back.
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    for (int i = 0; i < count; ++i) {
        QElapsedTimer timer;
        timer.start();
        socket.write(request);
        QByteArray answer;
        qsizetype expected = -1;
        while (expected < 0 || answer.size() < expected) {
            // Waits only with an empty buffer: bytes that are already there would not announce
            // themselves again.
            if (socket.bytesAvailable() == 0) {
                const bool ready = co_await qCoro(socket).waitForReadyRead(2000);
                if (!ready) {
                    co_return times;
                }
            }
            answer += socket.readAll();
            const qsizetype headEnd = answer.indexOf("\r\n\r\n");
            const qsizetype lengthAt = answer.indexOf("Content-Length: ");
            // Fixes the total once the head is in. The field must lie before the blank line, so
            // matching text in a body does not count. With the blank line at 100 and a length of
            // 5120, expected is 100 + 4 + 5120 = 5224. The 16 is the length of "Content-Length: ".
            if (expected < 0 && headEnd >= 0 && lengthAt >= 0 && lengthAt < headEnd) {
                const qsizetype lengthEnd = answer.indexOf("\r\n", lengthAt);
                expected = headEnd + 4 + answer.mid(lengthAt + 16, lengthEnd - lengthAt - 16).toLongLong();
            }
        }
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    co_return times;
}

TEST(LoopbackHttpServer, LargeAnswersArriveWithoutWaitingForTheDelayedAck)
{
    // Head and body written apart leave the body to Nagle's algorithm until the peer's delayed ACK (~40 ms).
    // The median of several answers on a kept-alive connection, so that a loaded machine does not fail it.
    for (const qsizetype size : {qsizetype(5 * 1024), qsizetype(64 * 1024)}) {
        // The handler captures this by reference; being declared before the server, it outlives
        // it.
        const QByteArray body(size, 'x');
        LoopbackHttpServer server(
            [&body](HttpRequest) -> QCoro::Task<HttpResponse> { co_return HttpResponse::text(200, body); });
        ASSERT_TRUE(server.listen());
        const QByteArray request = "GET /big HTTP/1.1\r\nHost: " + hostOf(server) + "\r\n\r\n";
        std::vector<double> times = QCoro::waitFor(timeKeptAliveAnswers(server.port(), request, 9));
        ASSERT_EQ(times.size(), 9u) << size;
        std::sort(times.begin(), times.end());
        // Index 9 / 2 = 4 is the fifth of nine sorted times, so up to four slow answers are
        // tolerated. The limit of 5 ms lies far below the delay of about 40 ms it has to detect.
        EXPECT_LT(times[times.size() / 2], 5.0) << size << " bytes: median " << times[times.size() / 2] << " ms";
    }
}

} // namespace
} // namespace merovin
