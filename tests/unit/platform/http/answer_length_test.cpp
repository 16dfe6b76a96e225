#include "platform/http/answer_length.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

TEST(AnswerLength, OnlyAnAnswerWithFewerBytesThanItsPlainLengthIsShort)
{
    struct Case {
        const char* name;
        QByteArray method;
        int status;
        HttpHeaders headers;
        qint64 received;
        bool isShort;
    };
    const QList<Case> cases = {
        {"whole", "GET", 200, {{"Content-Length", "100"}}, 100, false},
        {"cut", "GET", 200, {{"Content-Length", "100"}}, 50, true},
        {"cut error answer", "POST", 500, {{"content-length", " 100 "}}, 0, true},
        {"longer than named", "GET", 200, {{"Content-Length", "10"}}, 50, false},
        {"no length", "GET", 200, {}, 0, false},
        {"unreadable length", "GET", 200, {{"Content-Length", "many"}}, 0, false},
        {"head", "HEAD", 200, {{"Content-Length", "100"}}, 0, false},
        {"no content", "DELETE", 204, {{"Content-Length", "100"}}, 0, false},
        {"not modified", "GET", 304, {{"Content-Length", "100"}}, 0, false},
        {"decoded body", "GET", 200, {{"Content-Length", "100"}, {"Content-Encoding", "gzip"}}, 40, false},
        {"identity coding", "GET", 200, {{"Content-Length", "100"}, {"Content-Encoding", "identity"}}, 40, true},
        {"chunked", "GET", 200, {{"Content-Length", "100"}, {"Transfer-Encoding", "chunked"}}, 40, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(answerIsShort(c.method, c.status, c.headers, c.received), c.isShort) << c.name;
    }
}

} // namespace
} // namespace merovin
