/*
 * Feeds HTTP answers to HttpResponseParser and checks where it ends the body, when it fails and
 * whether the connection can be reused. parse() runs an answer through two parsers, once as a
 * whole and once a byte at a time, so a result that depends on how the network splits the data
 * shows up as a mismatch. Closing the connection comes last, as it settles whether the body is
 * whole.
 */
#include "platform/http/http_response_parser.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

using State = HttpResponseParser::State;

struct Parsed {
    State state;
    int status = 0;
    QByteArray body;
    bool whole = false; // complete once the connection ended
    bool keepsConnection = false;
};

// Feeds `answer` whole and byte by byte (the two must agree), then ends the connection.
Parsed parse(const QByteArray& method, const QByteArray& answer)
{
    Parsed whole;
    HttpResponseParser once(method);
    whole.state = once.feed(answer, whole.body);
    whole.status = once.status();
    whole.keepsConnection = once.keepsConnection();
    whole.whole = once.finishAtClose();

    HttpResponseParser bytewise(method);
    QByteArray body;
    for (const char c : answer) {
        // Feeding stops at the first failure; the state and the body decoded up to then must still
        // match the single feed.
        if (bytewise.feed(QByteArrayView(&c, 1), body) == State::failed) {
            break;
        }
    }
    EXPECT_EQ(bytewise.state(), whole.state);
    EXPECT_EQ(body, whole.body);
    return whole;
}

TEST(HttpResponseParser, FramesTheBodyAsTheFieldsSay)
{
    struct Case {
        const char* name;
        QByteArray method;
        QByteArray answer;
        State state;
        QByteArray body;
        bool whole;
        bool keepsConnection;
    };
    // Without a length or chunking the body runs to the connection's end, so that case is whole
    // although its state is still `body`; a body short of its length or last chunk is not. In the
    // chunked case 5 and 1 bytes give "hello!", with the extension and the trailer left out.
    // 8000000000000000 is hexadecimal for 2^63, one more than a signed 64-bit integer holds. The
    // chunk of size 1 has delivered its "x" before a second one turns up where the line end
    // belongs, so the first stays in the body.
    const QList<Case> cases = {
        {"by length", "GET", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", State::complete, "hello", true, true},
        {"cut short of its length", "GET", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhello", State::body, "hello",
         false, false},
        {"chunked, with a trailer", "GET",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;x=1\r\nhello\r\n1\r\n!\r\n0\r\nX-T: 1\r\n\r\n",
         State::complete, "hello!", true, true},
        {"chunked but cut", "GET", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel", State::body, "hel",
         false, false},
        {"to the connection's end", "GET", "HTTP/1.1 200 OK\r\n\r\nall of it", State::body, "all of it", true, false},
        {"a head answer names a length it has not", "HEAD", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n",
         State::complete, "", true, true},
        {"no content", "DELETE", "HTTP/1.1 204 No Content\r\nContent-Length: 100\r\n\r\n", State::complete, "", true,
         true},
        {"an interim answer first", "POST",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok", State::complete, "ok",
         true, true},
        {"asked to close", "GET", "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 2\r\n\r\nok",
         State::complete, "ok", true, false},
        {"HTTP/1.0", "GET", "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok", State::complete, "ok", true, false},
        {"bare line feeds", "GET", "HTTP/1.1 200 OK\nContent-Length: 2\n\nok", State::complete, "ok", true, true},
        {"not HTTP", "GET", "SSH-2.0-OpenSSH\r\n", State::failed, "", false, false},
        {"a chunk size beyond any real body", "GET",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n8000000000000000\r\nxx", State::failed, "", false,
         false},
        {"a chunk longer than its size", "GET", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nxx\r\n",
         State::failed, "x", false, false},
        {"lengths that disagree", "GET", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nok",
         State::failed, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Parsed parsed = parse(c.method, c.answer);
        EXPECT_EQ(parsed.state, c.state);
        EXPECT_EQ(parsed.body, c.body);
        EXPECT_EQ(parsed.whole, c.whole);
        EXPECT_EQ(parsed.keepsConnection, c.keepsConnection);
    }
}

TEST(HttpResponseParser, AHeadPastItsSizeLimitFailsAsTooLarge)
{
    const HttpResponseParser::Limits limits{1024, 8};
    // The first two heads pass 1024 bytes inside a line that never ends, so the size must be
    // checked before a line is complete. The third is only 17 + 9 * 8 + 2 = 91 bytes and fails by
    // having nine fields where 8 are allowed.
    const QList<QByteArray> heads = {
        "HTTP/1.1 200 OK" + QByteArray(2000, 'x'),
        "HTTP/1.1 200 OK\r\nX-A: " + QByteArray(2000, 'a'),
        "HTTP/1.1 200 OK\r\n" + QByteArray("X-A: 1\r\n").repeated(9) + "\r\n",
    };
    for (const QByteArray& head : heads) {
        HttpResponseParser parser("GET", limits);
        QByteArray body;
        EXPECT_EQ(parser.feed(head, body), State::failed);
        EXPECT_EQ(parser.failure(), HttpResponseParser::Failure::headerTooLarge);
    }
}

} // namespace
} // namespace merovin
