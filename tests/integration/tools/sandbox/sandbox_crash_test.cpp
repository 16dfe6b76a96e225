/*
 * Checks what the sandbox's storage looks like after it was killed in the middle of uploads, and
 * how it starts on a ruined database. Requests are written by hand onto plain sockets, one
 * connection per request, so a server that vanishes halfway shows up as a short or empty answer.
 * In the first test three writers overwrite one object until a timer kills the process; after the
 * restart the stored bytes must fit their own metadata. The second test replaces the database file
 * while the process is stopped and looks at the exit code and the error output.
 */
#include "platform/json/json.h"
#include "tests/support/sandbox_process.h"

#include <QCoroAbstractSocket>
#include <QCoroTimer>
#include <QCryptographicHash>
#include <QFile>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>
#include <vector>

namespace merovin {
namespace {

// One request on its own connection; the raw answer, empty when the server went away.
QCoro::Task<QByteArray> exchange(quint16 port, QByteArray request)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    // This wait blocks for at most two seconds. The empty answer of a failed connect becomes
    // status 0 in statusOf().
    if (!socket.waitForConnected(2000)) {
        co_return QByteArray();
    }
    socket.write(request);
    QByteArray answer;
    while (socket.state() == QAbstractSocket::ConnectedState) {
        // The end of the answer is the server closing the connection, which request() asks for
        // with "Connection: close". The wait also ends after ten seconds, so a silent server
        // cannot hang the test.
        const bool ready = co_await qCoro(socket).waitForReadyRead(10000);
        answer += socket.readAll();
        if (!ready) {
            break;
        }
    }
    // Picks up bytes that were still buffered when the connection closed.
    answer += socket.readAll();
    co_return answer;
}

QByteArray request(quint16 port, const QByteArray& method, const QByteArray& target, const QByteArray& idToken,
                   const QByteArray& body = {}, const QByteArray& contentType = "application/json")
{
    QByteArray head = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                      "\r\nConnection: close\r\n";
    if (!idToken.isEmpty()) {
        head += "Authorization: Bearer " + idToken + "\r\n";
    }
    // A POST without a body still states a Content-Length of 0, so the server knows that nothing
    // follows.
    if (!body.isEmpty() || method == "POST") {
        head += "Content-Type: " + contentType + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    }
    return head + "\r\n" + body;
}

int statusOf(const QByteArray& raw)
{
    // "HTTP/1.1 " is nine characters long, so the three digits start at index 9.
    return raw.startsWith("HTTP/1.1 ") ? raw.mid(9, 3).toInt() : 0;
}

QByteArray bodyOf(const QByteArray& raw)
{
    // Needs a complete header block, so callers check the status first. The rest is taken as it
    // is, without decoding any transfer encoding.
    return raw.mid(raw.indexOf("\r\n\r\n") + 4);
}

// The size must be a multiple of 4, because the buffer starts uninitialised and is filled in whole
// 32-bit words.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

class SandboxCrashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsEmpty("MEROVIN_TEST_BACKEND_URL")) {
            GTEST_SKIP() << "runs against the sandbox process only";
        }
        ASSERT_TRUE(sandbox_.start()) << sandbox_.errorString().toStdString();
        port_ = static_cast<quint16>(QUrl(sandbox_.baseUrl()).port());
        const QByteArray signUp =
            "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=" + sandbox_.apiKey().toLatin1();
        const QByteArray answer = QCoro::waitFor(exchange(port_, request(port_, "POST", signUp, {}, "{}")));
        ASSERT_EQ(statusOf(answer), 200) << answer.toStdString();
        idToken_ = QByteArray::fromStdString(parseJson(bodyOf(answer)).value_or(Json::object()).value("idToken", ""));
    }

    test::SandboxProcess sandbox_;
    // Read once in SetUp and used again after restart(), as is the token, so both have to survive
    // the kill.
    quint16 port_ = 0;
    QByteArray idToken_;
};

// The pointers refer to locals of the test, which must wait for this coroutine before they go. A
// plain bool is enough, as the timer and the writers run on the same thread.
QCoro::Task<> overwriteUntilStopped(quint16 port, QByteArray idToken, const bool* stopped, int* completed)
{
    while (!*stopped) {
        // Between 4 and 262,144 bytes. A new length and content per upload let a mix of two
        // uploads show in the size or the digest.
        const QByteArray bytes = randomBytes(4 * (1 + QRandomGenerator::global()->bounded(64 * 1024)));
        const QByteArray answer =
            co_await exchange(port, request(port, "POST", "/v0/b/bucket/o?uploadType=media&name=crash%2Fphoto", idToken,
                                            bytes, "image/png"));
        *completed += statusOf(answer) == 200 ? 1 : 0;
    }
}

TEST_F(SandboxCrashTest, AfterKillDuringOverwritesTheBytesMatchTheirSizeAndDigest)
{
    constexpr int kRounds = 12;
    int completed = 0;
    int checked = 0;
    for (int round = 0; round < kRounds; ++round) {
        bool stopped = false;
        std::vector<QCoro::Task<>> writers;
        for (int i = 0; i < 3; ++i) {
            writers.push_back(overwriteUntilStopped(port_, idToken_, &stopped, &completed));
        }
        // Fires 80 to 329 ms later, at a different point of the uploads from round to round. It
        // can only run while the event loop turns, which the waitFor() calls below see to.
        QTimer::singleShot(80 + QRandomGenerator::global()->bounded(250), [this, &stopped] {
            sandbox_.kill();
            stopped = true;
        });
        // All writers must have ended before the round does, since they hold pointers to
        // `stopped`.
        for (auto& writer : writers) {
            QCoro::waitFor(std::move(writer));
        }
        ASSERT_TRUE(sandbox_.restart()) << sandbox_.errorString().toStdString();

        const QByteArray object = "/v0/b/bucket/o/crash%2Fphoto";
        const QByteArray metadata = QCoro::waitFor(exchange(port_, request(port_, "GET", object, idToken_)));
        // Legitimate when the kill came before any upload was stored; the round then has nothing
        // to compare.
        if (statusOf(metadata) == 404) {
            continue;
        }
        ASSERT_EQ(statusOf(metadata), 200) << metadata.toStdString();
        const QByteArray media =
            QCoro::waitFor(exchange(port_, request(port_, "GET", object + "?alt=media", idToken_)));
        ASSERT_EQ(statusOf(media), 200) << media.left(300).toStdString();
        const Json fields = parseJson(bodyOf(metadata)).value_or(Json::object());
        const QByteArray bytes = bodyOf(media);
        EXPECT_EQ(fields.value("size", ""), std::to_string(bytes.size())) << "round " << round;
        // The metadata holds the raw MD5 digest in Base64, not in hex. New metadata beside old
        // bytes would fail here even if the lengths happened to match.
        EXPECT_EQ(fields.value("md5Hash", ""),
                  QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toBase64().toStdString())
            << "round " << round;
        ++checked;
    }
    // At least 13 uploads must have been answered, and at least one round compared, or the test
    // would pass without having tested anything.
    EXPECT_GT(completed, kRounds) << "too few overwrites reached the sandbox to test anything";
    EXPECT_GT(checked, 0);
}

TEST_F(SandboxCrashTest, ADamagedDatabaseStopsTheStartWithOneLine)
{
    // The process must let go of the file before it is replaced.
    sandbox_.stop();
    QFile file(sandbox_.dataDirectory() + QStringLiteral("/sandbox.sqlite"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Emptied first, so that nothing of the real database is left behind the shorter text.
    file.resize(0);
    file.write(QByteArray("not a database at all, just text that took its place\n").repeated(100));
    file.close();

    EXPECT_FALSE(sandbox_.restart());
    EXPECT_EQ(sandbox_.lastExitCode(), 3);
    const QByteArray lines = sandbox_.standardError().trimmed();
    EXPECT_TRUE(lines.startsWith("sandbox: the database ")) << lines.toStdString();
    // trimmed() has removed the final line break, so any break still found means a second line.
    EXPECT_EQ(lines.count('\n'), 0) << lines.toStdString();
}

} // namespace
} // namespace merovin
